#include "tools/course/core/manifest.h"

#include <algorithm>

#include "frameindex/reader/index_format.h"
#include "tools/course/core/entry_rules.h"
#include "tools/course/core/name_display.h"
#include "tools/course/core/reachability.h"
#include "tools/course/core/windows1252.h"

namespace zq::course {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

int digit_value(char c, int base) {
    int digit = 99;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

class Checker {
public:
    explicit Checker(Manifest& manifest) : manifest_(manifest) {}

    void line(int number, std::string_view text) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const std::string_view content = trim(text);
        if (content.empty() || content.front() == '#') return;

        const std::size_t tab = text.find('\t');
        if (tab == std::string_view::npos) {
            problem(number, "no tab between name and value: write NAME<TAB>VALUE");
            return;
        }
        std::string_view value_text = text.substr(tab + 1);
        const std::size_t comment = value_text.find('#');
        if (comment != std::string_view::npos) value_text = value_text.substr(0, comment);
        value_text = trim(value_text);

        ManifestEntry entry;
        entry.line = number;
        bool usable = name(number, text.substr(0, tab), entry.name);
        if (value_text.empty()) {
            problem(number, "no frame value after the tab: write a decimal or 0x hex number");
            usable = false;
        } else if (!parse_frame_value(value_text, entry.value)) {
            problem(number, "frame value \"" + printable(value_text) +
                                "\" is not a 32-bit decimal or 0x hex number");
            usable = false;
        }
        if (usable && entry.value == -1) {
            note(number, quoted_name(entry.name) +
                             " gets the frame value -1, which the player cannot tell from "
                             "\"not found\"");
        }
        manifest_.entries.push_back(std::move(entry));
        usable_.push_back(usable);
    }

    void whole_index() {
        EntryList list;
        std::vector<int> line_of_entry;
        for (std::size_t i = 0; i < manifest_.entries.size(); ++i) {
            ManifestEntry& entry = manifest_.entries[i];
            if (static_cast<int>(i) == frameindex::max_entries) {
                problem(entry.line,
                        "entry " + std::to_string(i + 1) + " is over the index's limit of " +
                            std::to_string(frameindex::max_entries) +
                            " entries (and so is every later one): split the frames or drop some");
            }
            if (!usable_[i]) continue;
            const int earlier = list.earlier(entry.name);
            if (earlier >= 0) {
                problem(entry.line,
                        quoted_name(entry.name) + " already stands on line " +
                            std::to_string(line_of_entry[static_cast<std::size_t>(earlier)]) +
                            ", and the module only ever returns the first: remove one");
                continue;
            }
            if (!list.has_room()) continue;
            const int start_slot = list.start_slot(entry.name);
            entry.placement = list.add(entry.name);
            line_of_entry.push_back(entry.line);
            if (!entry.placement.placed()) {
                problem(entry.line,
                        quoted_name(entry.name) + " finds no free slot within " +
                            std::to_string(frameindex::max_probes) +
                            " probes of the name table (from slot " + std::to_string(start_slot) +
                            "), so no lookup reaches it: rename it, move it earlier or drop "
                            "other frames");
            }
        }
        std::stable_sort(
            manifest_.problems.begin(), manifest_.problems.end(),
            [](const ManifestMessage& a, const ManifestMessage& b) { return a.line < b.line; });
    }

private:
    // Converts and checks one name; false when it cannot go into an index.
    bool name(int number, std::string_view utf8, std::string& latin1) {
        Windows1252Conversion converted = utf8_to_windows1252(utf8);
        if (!converted.ok()) {
            // Bytes that are not UTF-8 mean the file was saved in another
            // encoding; a character with no byte is the name's own fault.
            const char* remedy = converted.error == TextError::invalid_utf8
                                     ? "; save the manifest as UTF-8"
                                     : "; replace the character with one of Windows-1252";
            problem(number, "in the name: " + describe(converted) + remedy);
            return false;
        }
        latin1 = std::move(converted.text);
        if (!latin1.empty() && trim(latin1).empty()) {
            problem(number, "the name before the tab is only spaces");
            return false;
        }
        if (!latin1.empty() && (is_blank(latin1.front()) || is_blank(latin1.back()))) {
            // The player never asks for a name with spaces around it.
            problem(number, quoted_name(latin1) + " " +
                                (is_blank(latin1.front()) ? "begins" : "ends") +
                                " with a space, which no query holds: store it as " +
                                quoted_name(std::string(trim(latin1))));
            return false;
        }
        if (latin1.find('\0') != std::string::npos) {
            problem(number, "name holds a NUL byte, which would end it: remove it");
            return false;
        }
        const NameVerdict verdict = check_name(latin1);
        switch (verdict.rule) {
            case NameRule::fits:
                break;
            case NameRule::empty:
                problem(number, "the name before the tab is empty");
                break;
            case NameRule::too_long:
                problem(number, quoted_name(latin1) + " is " + std::to_string(latin1.size()) +
                                    " bytes long; the index holds names of at most " +
                                    std::to_string(frameindex::max_name_length) + ": shorten it");
                break;
            case NameRule::scramble_key:
                problem(number, quoted_name(latin1) + " holds the byte 0x9D (U+009D) at byte " +
                                    std::to_string(verdict.key_at) +
                                    ", the index's scramble key, where the module would cut the "
                                    "name short: remove it");
                break;
            case NameRule::unreachable: {
                const auto instead = lookup_name(latin1);
                problem(number, "no query can ever find " + quoted_name(latin1) + ": " +
                                    describe(verdict.reachability) +
                                    (instead ? "; store it as " + quoted_name(*instead) +
                                                   ", the name looked up for the query " +
                                                   quoted_name(latin1)
                                             : std::string()));
                break;
            }
        }
        return verdict.rule == NameRule::fits;
    }

    void problem(int line, std::string text) {
        manifest_.problems.push_back({line, std::move(text)});
    }
    void note(int line, std::string text) { manifest_.notes.push_back({line, std::move(text)}); }

    Manifest& manifest_;
    std::vector<bool> usable_;
};

}  // namespace

bool parse_frame_value(std::string_view text, std::int32_t& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = digit_value(c, base);
        if (digit < 0) return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > 0xFFFFFFFFu) return false;
    }
    if (base == 16 && !negative) {
        // The 32-bit pattern: 0x80000000 and above are the negative values.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return true;
    }
    if (negative) {
        if (magnitude > 0x80000000u) return false;
        value = static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
        return true;
    }
    if (magnitude > 0x7FFFFFFFu) return false;
    value = static_cast<std::int32_t>(magnitude);
    return true;
}

namespace {

// UTF-16 text, with or without a byte order mark: ASCII characters come
// with a zero byte beside them, which UTF-8 text never holds.
bool looks_like_utf16(std::string_view text) {
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return true;
    const std::string_view start = text.substr(0, 64);
    std::size_t zeros = 0;
    for (const char c : start) zeros += c == '\0' ? 1 : 0;
    return start.size() >= 4 && zeros * 4 >= start.size();
}

}  // namespace

Manifest parse_manifest(std::string_view text) {
    Manifest manifest;
    if (looks_like_utf16(text)) {
        manifest.problems.push_back({1, "the file is UTF-16; save it as UTF-8"});
        return manifest;
    }
    // Editors on Windows often begin UTF-8 files with a byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Checker checker(manifest);
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        checker.line(number, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++number;
    }
    checker.whole_index();
    return manifest;
}

}  // namespace zq::course
