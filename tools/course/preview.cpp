// The animation preview: the module's answers drawn on the player's stage.
//
// Each picture is a labelled box at the position the step gives (its top
// left corner); consecutive steps are joined by the path the eye follows,
// solid for a small move and dashed for a jump of more than 12 px. An
// orange box and the status line play the first pass in time, over and over,
// by SVG animation (no script), so any browser shows the motion. A renderer
// without animation shows the first step.
#include "tools/course/preview.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include "tools/course/course_module.h"
#include "tools/course/files.h"
#include "tools/course/output.h"
#include "tools/course/windows1252.h"

namespace zq::course {
namespace {

// The stage's size in pixels. The background rect and the lower bar (y 452 = 480 - 28) repeat
// these numbers as literals, so change both together.
constexpr int stage_width = 640;
constexpr int stage_height = 480;
// Each picture is drawn as a box of this size. Lines join box centres, so the integer halves (18
// and 10) are added to a step's top left corner.
constexpr int box_width = 36;
constexpr int box_height = 20;
// Measured between top left corners. For example, (0,0) to (9,9) is about 12.73 px, so it draws
// dashed, while (0,0) to (12,0) stays solid.
constexpr double jump_distance = 12.0;

// Converts to UTF-8 first and escapes afterwards. Bytes of multi-byte UTF-8 sequences are all 0x80
// or above, so only the four single-byte specials can match.
std::string xml_text(const std::string& latin1) {
    std::string out;
    for (const char c : windows1252_to_utf8(latin1)) {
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

// Fixed-point text with `places` decimals. For example, decimal(0.5, 3) is "0.500".
std::string decimal(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string number(int value) {
    return std::to_string(value);
}

// "01" for the course's pictures "Q3Dttt01.CMP", the whole stem otherwise.
std::string picture_label(const std::string& file) {
    // Cuts at the first dot. With no dot, find gives npos and substr keeps the whole name.
    const std::string stem = file.substr(0, file.find('.'));
    // Only an 8-character stem starting with "Q3D" is shortened to its last two characters. For
    // example, "Q3Dabc01.CMP" gives "01" and "intro.CMP" gives "intro".
    if (stem.size() == 8 && stem.rfind("Q3D", 0) == 0) return stem.substr(6);
    return stem;
}

// Makes an element visible from `start` to `end` seconds of each pass of
// `total` seconds, and hidden otherwise.
std::string shown_between(double start, double end, double total) {
    // A step lasting the whole pass gets no animation and keeps its static visibility.
    if (start <= 0.0 && end >= total) return "";
    // Middle case: hidden from 0, visible at start/total, hidden again at end/total. Start 0.2,
    // end 0.5, total 1.0 gives keyTimes "0;0.20000;0.50000".
    std::string values = "hidden;visible;hidden";
    std::string times = "0;" + decimal(start / total, 5) + ";" + decimal(end / total, 5);
    // A step opening the pass starts visible, so its only change is the hide. A step closing the
    // pass never hides again. In discrete mode each value holds until the next key time.
    if (start <= 0.0) {
        values = "visible;hidden";
        times = "0;" + decimal(end / total, 5);
    } else if (end >= total) {
        values = "hidden;visible";
        times = "0;" + decimal(start / total, 5);
    }
    return "<animate attributeName=\"visibility\" calcMode=\"discrete\" dur=\"" +
           decimal(total, 3) + "s\" repeatCount=\"indefinite\" values=\"" + values +
           "\" keyTimes=\"" + times + "\"/>";
}

std::string svg_element(const AnimationPreview& a) {
    const auto& steps = a.steps;
    double total = 0.0;
    // A pass lasts the sum of its steps' preview times. Delays 4 and 9 give 0.5 + 1.0 = 1.5 s.
    for (const PreviewStep& s : steps) total += preview_seconds(s.delay);
    // Without a module title the animation is named by its index, for example "animation 3".
    const std::string title = a.title.empty() ? "animation " + number(a.index) : xml_text(a.title);

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(stage_width) +
                      "\" height=\"" + number(stage_height) + "\" viewBox=\"0 0 " +
                      number(stage_width) + " " + number(stage_height) +
                      "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    svg += "<title>" + title + "</title>\n";
    svg += "<rect width=\"640\" height=\"480\" fill=\"#f4f1ea\"/>\n";
    // Where an image's top left corner may stand.
    svg +=
        "<rect x=\"0\" y=\"33\" width=\"588\" height=\"345\" fill=\"none\" stroke=\"#cbbfa6\" "
        "stroke-dasharray=\"4 4\"/>\n";
    // The top bar: the title on the left and, right-aligned at x 632, the background's file.
    svg += "<rect width=\"640\" height=\"28\" fill=\"#34495e\"/>\n";
    svg += "<text x=\"8\" y=\"19\" font-size=\"13\" fill=\"#ffffff\">" + title + "</text>\n";
    svg +=
        "<text x=\"632\" y=\"19\" font-size=\"11\" fill=\"#d5dde6\" text-anchor=\"end\">"
        "background " +
        xml_text(a.background) + "</text>\n";

    // Every picture at every position it takes.
    std::set<std::tuple<std::string, int, int>> drawn;
    for (const PreviewStep& s : steps) {
        // The (file, x, y) set keeps a picture returning to the same place from drawing a second
        // box. The same file at another place gets its own box.
        if (!drawn.insert({s.file, s.x, s.y}).second) continue;
        svg += "<g><title>" + xml_text(s.file) + " at " + number(s.x) + ", " + number(s.y) +
               "</title><rect x=\"" + number(s.x) + "\" y=\"" + number(s.y) + "\" width=\"" +
               number(box_width) + "\" height=\"" + number(box_height) +
               "\" fill=\"#d6e4f0\" stroke=\"#4a78a8\"/><text x=\"" + number(s.x + 2) + "\" y=\"" +
               number(s.y + 9) + "\" font-size=\"8\" fill=\"#1f3b5a\">" +
               xml_text(picture_label(s.file)) + "</text></g>\n";
    }
    // The paths between consecutive steps, from box centre to box centre.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const PreviewStep& from = steps[i - 1];
        const PreviewStep& to = steps[i];
        // A step that stays put draws no line. Otherwise the straight distance between corners
        // picks a dashed jump or a solid move.
        if (from.x == to.x && from.y == to.y) continue;
        const bool jump = std::hypot(to.x - from.x, to.y - from.y) > jump_distance;
        svg += "<line x1=\"" + number(from.x + box_width / 2) + "\" y1=\"" +
               number(from.y + box_height / 2) + "\" x2=\"" + number(to.x + box_width / 2) +
               "\" y2=\"" + number(to.y + box_height / 2) + "\" " +
               (jump ? "stroke=\"#c4a27a\" stroke-width=\"1\" stroke-dasharray=\"3 3\""
                     : "stroke=\"#6f94bb\" stroke-width=\"2\"") +
               "/>\n";
    }
    // The first pass in time: the step on show and the status line.
    svg += "<rect y=\"452\" width=\"640\" height=\"28\" fill=\"#34495e\"/>\n";
    // The status bar's right side: step count, pass time to one decimal and the player's pass
    // count. The singular "pass" is used only for exactly 1.
    svg += "<text x=\"632\" y=\"470\" font-size=\"11\" fill=\"#d5dde6\" text-anchor=\"end\">" +
           number(static_cast<int>(steps.size())) + " steps, " + decimal(total, 1) +
           " s a pass here; played " + number(a.passes) + (a.passes == 1 ? " pass" : " passes") +
           "</text>\n";
    // `start` accumulates along the pass, so each step shows from the sum of the earlier steps'
    // times until that sum plus its own.
    double start = 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const PreviewStep& s = steps[i];
        const double end = start + preview_seconds(s.delay);
        // Only step 1 is visible statically, so a renderer ignoring SVG animation shows the first
        // step. The animate child switches visibility over time.
        const std::string visibility = i == 0 ? "visible" : "hidden";
        // The orange box and its status text carry the same timing element, so they switch
        // together.
        const std::string timing = shown_between(start, end, total);
        svg += "<rect x=\"" + number(s.x) + "\" y=\"" + number(s.y) + "\" width=\"" +
               number(box_width) + "\" height=\"" + number(box_height) +
               "\" fill=\"#f39c34\" stroke=\"#a65300\" stroke-width=\"2\" visibility=\"" +
               visibility + "\">" + timing + "</rect>\n";
        svg += "<text x=\"8\" y=\"470\" font-size=\"12\" fill=\"#ffffff\" visibility=\"" +
               visibility + "\">step " + number(static_cast<int>(i) + 1) + " of " +
               number(static_cast<int>(steps.size())) + ": " + xml_text(s.file) + " at " +
               number(s.x) + ", " + number(s.y) + ", delay " + number(s.delay) + timing +
               "</text>\n";
        start = end;
    }
    return svg + "</svg>\n";
}

// What the module answers about animation `index`; false when it has none.
bool ask_module(const host::ModuleExports& api, int index, AnimationPreview& preview) {
    // Exactly 1 from get_title means the animation exists. A null title pointer leaves the title
    // empty.
    const char* title = nullptr;
    const char* file = nullptr;
    if (api.get_title(KIND_ANIMATION, index, &title, &file) != 1) return false;
    preview.index = index;
    preview.title = title != nullptr ? title : "";
    // From the module's playback, steps marked pass 0 set the background (the last one wins) and
    // steps marked pass 1 form the previewed pass.
    const Playback playback = play(api, index);
    preview.passes = playback.passes;
    for (const PlayedStep& step : playback.steps) {
        if (step.pass == 0) preview.background = step.file;
        if (step.pass == 1) preview.steps.push_back({step.file, step.x, step.y, step.delay});
    }
    return true;
}

}  // namespace

// Delay d shows for (d + 1) tenths: 4 gives 0.5 s. A negative delay shows for 0.1 s. So no step
// lasts zero, and a pass with steps has a positive total for shown_between to divide by.
double preview_seconds(int delay) {
    return (delay < 0 ? 1 : delay + 1) / 10.0;
}

std::string preview_svg(const AnimationPreview& animation) {
    // Prefixes the XML declaration to the same element that the HTML page inlines.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg_element(animation);
}

std::string preview_html(const std::vector<AnimationPreview>& animations) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Animations of the course</title>\n<style>\n"
        "body { font-family: sans-serif; background: #e4e0d7; margin: 16px; }\n"
        "nav a { margin-right: 8px; font-size: 13px; }\n"
        "section { display: inline-block; margin: 8px; vertical-align: top; }\n"
        "h2 { font-size: 14px; margin: 4px 0; }\n"
        "</style>\n</head>\n<body>\n<h1>Animations of the course</h1>\n"
        "<p>Each stage shows the first pass of an animation as the module hands it out: "
        "a box for each picture, the path from one step to the next (dashed where it "
        "jumps), and the orange box playing the steps, a step of delay d shown for "
        "(d + 1) tenths of a second.</p>\n<nav>";
    // Each link targets the section id "a" + index given by the loop below.
    for (const AnimationPreview& a : animations)
        html += "<a href=\"#a" + number(a.index) + "\">" + number(a.index) + "</a>";
    html += "</nav>\n";
    for (const AnimationPreview& a : animations) {
        html += "<section id=\"a" + number(a.index) + "\">\n<h2>" + number(a.index) + ": " +
                (a.title.empty() ? std::string("(no title)") : xml_text(a.title)) + "</h2>\n" +
                svg_element(a) + "</section>\n";
    }
    return html + "</body>\n</html>\n";
}

int preview_command(const Invocation& invocation) {
    const bool all = invocation.all;
    // Exactly one of --all and a positional N is required: --all with arguments, or neither, is a
    // usage error.
    if (all == !invocation.arguments.empty()) {
        throw UsageError(all ? "give an animation N or --all, not both"
                             : "name an animation N, or --all for every animation");
    }
    // The output is checked before the module is loaded. The message suggests .html for --all and
    // .svg otherwise.
    const std::string& output = checked_output(
        invocation, {module_input(invocation)},
        std::string("say where to write the preview with -o FILE") + (all ? ".html" : ".svg"));
    // N must lie in 0 to ZQ_ANM_ANIMATION_COUNT - 1. With --all the index stays 0 and is not used.
    const int index =
        all ? 0 : parse_number(invocation.arguments[0], 0, ZQ_ANM_ANIMATION_COUNT - 1, "N");
    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return exit_problems;
    std::string error;
    const int answer = module->initialise("", error);
    // Initialisation needs both an empty error and an answer of 1. When only the answer is wrong,
    // the message quotes it.
    if (!error.empty() || answer != 1) {
        report_error("cannot initialise the module: " +
                     (error.empty() ? "DLLInitANM answered " + number(answer) : error));
        return exit_problems;
    }
    std::string document;
    std::string what;
    if (all) {
        std::vector<AnimationPreview> animations;
        // Asks indices from 0 upward and stops at the first the module does not know, or at
        // enumeration_limit. A gap in the numbering therefore ends the list.
        for (int i = 0; i < enumeration_limit; ++i) {
            AnimationPreview preview;
            if (!ask_module(module->api(), i, preview)) break;
            animations.push_back(std::move(preview));
        }
        // An empty list means index 0 already failed, hence "at once" in the message.
        if (animations.empty()) {
            report_error("the module lists no animation (DLLGetTitle kind 1 answered 0 at once)");
            return exit_problems;
        }
        document = preview_html(animations);
        what = number(static_cast<int>(animations.size())) + " animations";
    } else {
        AnimationPreview preview;
        if (!ask_module(module->api(), index, preview)) {
            report_error("the module has no animation " + number(index) +
                         " (DLLGetTitle kind 1 answered 0)");
            return exit_problems;
        }
        document = preview_svg(preview);
        what = "animation " + number(index) + ", " +
               number(static_cast<int>(preview.steps.size())) + " steps a pass";
    }
    // The document is already UTF-8 text and is written byte for byte.
    error = write_output(
        output, {reinterpret_cast<const unsigned char*>(document.data()), document.size()});
    if (!error.empty()) {
        report_error("cannot write " + shown_output(output) + ": " + error);
        return exit_problems;
    }
    // Reported only after a successful write.
    print_beside(output, "wrote " + shown_output(output) + ": " + what + "\n");
    return exit_ok;
}

}  // namespace zq::course
