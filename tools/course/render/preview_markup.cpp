/*
 * Builds the small text pieces the preview's markup is made of: escaped text, fixed-point numbers,
 * separated lists, section ids, title elements and SVG animate elements. The two animate builders
 * give times as fractions of one pass of `total` seconds, with six decimals, and repeat
 * indefinitely so the drawing loops with the pass.
 */
#include "tools/course/render/preview_markup.h"

#include <cstdio>

#include "tools/course/core/windows1252.h"
#include "tools/host/module_client.h"

namespace zq::course {

std::string xml_text(const std::string& text) {
    std::string out;
    // The text is converted to UTF-8 before escaping, so multi-byte sequences pass through
    // untouched and only the four ASCII characters are replaced.
    for (const char c : windows1252_to_utf8(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string decimal(double value, int places) {
    char text[32];
    // Fixed-point with `places` decimals: decimal(0.25, 3) gives "0.250", and decimal(2.6, 0)
    // gives "3".
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string number(int value) {
    return std::to_string(value);
}

void add_to(std::string& list, const std::string& item, const char* separator) {
    if (!list.empty()) list += separator;
    list += item;
}

std::string anchor(const AnimationPreview& a) {
    std::string id("a");
    id += number(a.index);
    return id;
}

// The course's titles are Spanish; the title animation's is not a course
// title and carries no key.
std::string title_element(const std::string& tag, const AnimationPreview& a,
                          const std::string& attributes) {
    const bool spanish = !host::title_key(a.title.c_str()).empty();
    // An empty title gets a placeholder such as "animation 7 (no title)", so the element never
    // comes out empty.
    const std::string text =
        a.title.empty() ? "animation " + number(a.index) + " (no title)" : xml_text(a.title);
    // `attributes` goes in as given right after the tag name, so it must begin with a space, as in
    // " class=\"x\"".
    return "<" + tag + attributes + (spanish ? " lang=\"es\"" : "") + ">" + text + "</" + tag + ">";
}

namespace {

std::string seconds(double value) {
    return decimal(value, 3) + "s";
}

}  // namespace

std::string shown_between(double start, double end, double total) {
    if (start <= 0.0 && end >= total) return "";
    // Example: start 1, end 2, total 4 gives values hidden;visible;hidden at keyTimes
    // 0;0.250000;0.500000. Starting at zero drops the first hidden, and ending at the pass's end
    // drops the last one.
    std::string values = "hidden;visible;hidden";
    std::string times = "0;" + decimal(start / total, 6) + ";" + decimal(end / total, 6);
    if (start <= 0.0) {
        values = "visible;hidden";
        times = "0;" + decimal(end / total, 6);
    } else if (end >= total) {
        values = "hidden;visible";
        times = "0;" + decimal(start / total, 6);
    }
    return "<animate attributeName=\"visibility\" calcMode=\"discrete\" dur=\"" + seconds(total) +
           "\" repeatCount=\"indefinite\" values=\"" + values + "\" keyTimes=\"" + times + "\"/>";
}

std::string stepped(const std::string& attribute, const std::vector<int>& values,
                    const Storyboard& board) {
    std::string list, times;
    for (std::size_t i = 0; i < values.size(); ++i) {
        add_to(list, number(values[i]), ";");
        // One keyTime per value, from that step's start over the pass, so board.starts must hold
        // at least as many entries as `values`.
        add_to(times, decimal(board.starts[i] / board.total, 6), ";");
    }
    return "<animate attributeName=\"" + attribute + "\" calcMode=\"discrete\" dur=\"" +
           seconds(board.total) + "\" repeatCount=\"indefinite\" values=\"" + list +
           "\" keyTimes=\"" + times + "\"/>";
}

}  // namespace zq::course
