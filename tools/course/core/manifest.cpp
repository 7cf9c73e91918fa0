/*
 * Checks a manifest of NAME<TAB>VALUE lines and collects the entries an index would be built from.
 * scan_manifest rejects UTF-16, strips a UTF-8 byte order mark and hands each line, numbered from
 * 1, to a Checker. The Checker converts the name to Windows-1252, applies check_name and parses
 * the value with parse_frame_value. It replays the entries in an EntryList to catch duplicates,
 * the entry limit and names left without a slot. Every message is counted in the scan, but only
 * the first `wanted` reach the listener; parse_manifest asks for all of them and files them as
 * problems and notes.
 */
#include "tools/course/core/manifest.h"

#include <cstdint>
#include <type_traits>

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

// Gives -1 for anything that is not a digit of base: 'a' in base 10 is 10, which is not below 10,
// so -1; non-digits start at 99 and always fail.
int digit_value(char c, int base) {
    int digit = 99;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

class Checker {
public:
    Checker(ManifestScan& scan, const ManifestListener& listener, std::size_t wanted)
        : scan_(scan), listener_(listener), wanted_(wanted) {}

    void line(int number, std::string_view text) {
        // Lines are split at LF only; a CRLF file leaves a CR, which is dropped here so it reaches
        // neither the name nor the value.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const std::string_view content = trim(text);
        // A blank line, or one whose first non-blank character is #, is skipped and does not count
        // as a frame line.
        if (content.empty() || content.front() == '#') return;

        // The tab is searched for in the untrimmed line, so spaces before a name stay part of it
        // and get their own message.
        const std::size_t tab = text.find('\t');
        if (tab == std::string_view::npos) {
            problem(number, "no tab between name and value: write NAME<TAB>VALUE");
            return;
        }
        std::string_view value_text = text.substr(tab + 1);
        // Comments are cut only from the value, at its first #; a # inside the name stays in the
        // name.
        const std::size_t comment = value_text.find('#');
        if (comment != std::string_view::npos) value_text = value_text.substr(0, comment);
        value_text = trim(value_text);

        ManifestEntry entry;
        entry.line = number;
        // The name is checked before the value, so its messages come first for the line, and a bad
        // name still lets the value be checked.
        bool usable = name(number, text.substr(0, tab), entry.name);
        if (value_text.empty()) {
            problem(number, "no frame value after the tab: write a decimal or 0x hex number");
            usable = false;
        } else if (!parse_frame_value(value_text, entry.value)) {
            problem(number, [&] {
                return "frame value \"" + printable(value_text) +
                       "\" is not a 32-bit decimal or 0x hex number";
            });
            usable = false;
        }
        if (usable && entry.value == -1) {
            note(number, [&] {
                return quoted_name(entry.name) +
                       " gets the frame value -1, which the player cannot tell from "
                       "\"not found\"";
            });
        }
        // in_index runs before frame_lines_ is counted up, so it sees the number of frame lines
        // before this one.
        in_index(entry, usable);
        // Past the limit an entry can only be refused: none is kept, so
        // that a manifest of any length takes the same memory.
        if (frame_lines_++ < frameindex::max_entries) scan_.entries.push_back(std::move(entry));
    }

private:
    // What the entry meets in the index among the entries before it: the
    // entry limit, an earlier entry of the same name, the name table.
    void in_index(ManifestEntry& entry, bool usable) {
        // True only for the first line past the limit: frame_lines_ counts earlier lines with a
        // tab, usable or not, so with a limit of N only frame line N+1 gets this message.
        if (frame_lines_ == frameindex::max_entries) {
            problem(entry.line, [&] {
                return "entry " + std::to_string(frame_lines_ + 1) +
                       " is over the index's limit of " + std::to_string(frameindex::max_entries) +
                       " entries (and so is every later one): split the frames or drop some";
            });
        }
        if (!usable) return;
        // earlier gives an entry number in list_; line_of_entry_ turns it back into a manifest
        // line, because both grow together in the add below.
        const int earlier = list_.earlier(entry.name);
        if (earlier >= 0) {
            problem(entry.line, [&] {
                return quoted_name(entry.name) + " already stands on line " +
                       std::to_string(line_of_entry_[static_cast<std::size_t>(earlier)]) +
                       ", and the module only ever returns the first: remove one";
            });
            // The duplicate is not added, so it takes no slot in the planned table.
            return;
        }
        // Once the list is full no placement is made, and the entry keeps the placement it was
        // made with.
        if (!list_.has_room()) return;
        const int start_slot = list_.start_slot(entry.name);
        // With the default stays, an unplaced name still takes an entry number, which keeps
        // line_of_entry_ in step with list_.
        entry.placement = list_.add(entry.name);
        line_of_entry_.push_back(entry.line);
        if (!entry.placement.placed()) {
            problem(entry.line, [&] {
                return quoted_name(entry.name) + " finds no free slot within " +
                       std::to_string(frameindex::max_probes) +
                       " probes of the name table (from slot " + std::to_string(start_slot) +
                       "), so no lookup reaches it: rename it, move it earlier or drop "
                       "other frames";
            });
        }
    }

    // Converts and checks one name; false when it cannot go into an index.
    bool name(int number, std::string_view utf8, std::string& latin1) {
        Windows1252Conversion converted = utf8_to_windows1252(utf8);
        if (!converted.ok()) {
            // Bytes that are not UTF-8 mean the file was saved in another
            // encoding; a character with no byte is the name's own fault.
            const char* remedy = converted.error == TextError::invalid_utf8
                                     ? "; save the manifest as UTF-8"
                                     : "; replace the character with one of Windows-1252";
            problem(number, [&] { return "in the name: " + describe(converted) + remedy; });
            return false;
        }
        latin1 = std::move(converted.text);
        if (!latin1.empty() && trim(latin1).empty()) {
            problem(number, "the name before the tab is only spaces");
            return false;
        }
        if (!latin1.empty() && (is_blank(latin1.front()) || is_blank(latin1.back()))) {
            // The player never asks for a name with spaces around it.
            problem(number, [&] {
                return quoted_name(latin1) + " " + (is_blank(latin1.front()) ? "begins" : "ends") +
                       " with a space, which no query holds: store it as " +
                       quoted_name(std::string(trim(latin1)));
            });
            return false;
        }
        if (latin1.find('\0') != std::string::npos) {
            problem(number, "name holds a NUL byte, which would end it: remove it");
            return false;
        }
        // NUL bytes and spaces are handled above; check_name decides the rest, and only fits makes
        // the name usable.
        const NameVerdict verdict = check_name(latin1);
        switch (verdict.rule) {
            case NameRule::fits:
                break;
            case NameRule::empty:
                problem(number, "the name before the tab is empty");
                break;
            case NameRule::too_long:
                problem(number, [&] {
                    return quoted_name(latin1) + " is " + std::to_string(latin1.size()) +
                           " bytes long; the index holds names of at most " +
                           std::to_string(frameindex::max_name_length) + ": shorten it";
                });
                break;
            case NameRule::scramble_key:
                problem(number, [&] {
                    return quoted_name(latin1) + " holds the byte 0x9D (U+009D) at byte " +
                           std::to_string(verdict.key_at) +
                           ", the index's scramble key, where the module would cut the "
                           "name short: remove it";
                });
                break;
            case NameRule::unreachable: {
                const auto instead = lookup_name(latin1);
                problem(number, [&] {
                    return "no query can ever find " + quoted_name(latin1) + ": " +
                           describe(verdict.reachability) +
                           (instead
                                ? "; store it as " + quoted_name(*instead) +
                                      ", the name looked up for the query " + quoted_name(latin1)
                                : std::string());
                });
                break;
            }
        }
        return verdict.rule == NameRule::fits;
    }

    // `text` is the message, or what makes it: messages past the wanted
    // ones are only counted, and a million of them costs no text.
    template <typename Text>
    void problem(int line, const Text& text) {
        message(ManifestMessage::problem, line, text);
    }
    template <typename Text>
    void note(int line, const Text& text) {
        message(ManifestMessage::note, line, text);
    }
    template <typename Text>
    void message(ManifestMessage::Kind kind, int line, const Text& text) {
        // The totals grow for every message, passed on or not, so the scan's counts stay exact
        // even when wanted is small.
        ++(kind == ManifestMessage::problem ? scan_.problems : scan_.notes);
        if (passed_on_ == wanted_) return;
        ++passed_on_;
        // Plain strings are copied; callables are called only once the message is passed on.
        if constexpr (std::is_invocable_v<Text>) {
            listener_(kind, {line, text()});
        } else {
            listener_(kind, {line, std::string(text)});
        }
    }

    ManifestScan& scan_;
    const ManifestListener& listener_;
    std::size_t wanted_;
    std::size_t passed_on_ = 0;
    EntryList list_;
    std::vector<int> line_of_entry_;  // of each entry in list_
    // Lines with a tab seen so far, usable or not; it keeps counting past the limit.
    int frame_lines_ = 0;
};

}  // namespace

bool parse_frame_value(std::string_view text, std::int32_t& value) {
    bool negative = false;
    // One sign is allowed, before any 0x prefix, so "-0x1" parses as -1.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // At least one digit must follow the prefix: "0x" on its own stays base 10 and fails on the x.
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
        // Checked after each digit, so the 64-bit magnitude cannot overflow: before the check it
        // is at most 0xFFFFFFFF times 16 plus 15.
        if (magnitude > 0xFFFFFFFFu) return false;
    }
    // For example, "0xFFFFFFFF" is accepted as -1, while the decimal "4294967295" is refused
    // below.
    if (base == 16 && !negative) {
        // The 32-bit pattern: 0x80000000 and above are the negative values.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return true;
    }
    if (negative) {
        // 0x80000000 is the one magnitude allowed only with a minus: "-2147483648" parses, but
        // "2147483648" does not.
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
    // At least a quarter of up to 64 opening bytes must be zero, and a text under 4 bytes never
    // qualifies here; 4 bytes holding 2 zeros do.
    return start.size() >= 4 && zeros * 4 >= start.size();
}

}  // namespace

ManifestScan scan_manifest(std::string_view text, const ManifestListener& listener,
                           std::size_t wanted) {
    ManifestScan scan;
    if (looks_like_utf16(text)) {
        ++scan.problems;
        if (wanted > 0)
            listener(ManifestMessage::problem, {1, "the file is UTF-16; save it as UTF-8"});
        return scan;
    }
    // Editors on Windows often begin UTF-8 files with a byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Checker checker(scan, listener, wanted);
    int number = 1;
    // A final newline leaves nothing after it, so no empty last line is checked; a last line
    // without a newline is still checked.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        checker.line(number, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++number;
    }
    return scan;
}

Manifest parse_manifest(std::string_view text) {
    Manifest manifest;
    // SIZE_MAX passes every message on; the listener files each one by kind, and the scan's
    // entries are kept once it returns.
    manifest.entries =
        scan_manifest(
            text,
            [&manifest](ManifestMessage::Kind kind, ManifestMessage message) {
                (kind == ManifestMessage::problem ? manifest.problems : manifest.notes)
                    .push_back(std::move(message));
            },
            SIZE_MAX)
            .entries;
    return manifest;
}

}  // namespace zq::course
