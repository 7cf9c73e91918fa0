/*
 * Writes the golden catalogue listing and reads it back. Writer asks the exports through the
 * module_client runs in a fixed order and hands each finished part to the sink. Titles come first
 * because their counts decide how many page runs and animations are asked for. Searches, the help
 * keys, and last the title keys gathered from titles and hits follow. The other functions parse a
 * listing: its help keys, each animation's first pass, and a line-by-line comparison with a
 * module's answers.
 */
#include "tools/host/catalogue_listing.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "tools/host/module_client.h"

namespace zq::host {
namespace {

// Written at the top of every listing, and compare_listings compares these lines too, so any
// change here changes every golden listing.
const char header[] =
    "# Every answer of the catalogue queries, asked through the module's exports.\n"
    "# Regenerate after a deliberate content change:\n"
    "#   cmake --build build/native --target update-golden\n"
    "# Texts stand in double quotes as the module hands them out (Windows Latin-1),\n"
    "# each byte outside printable ASCII written as \\xHH, a backslash as \\\\ and\n"
    "# a double quote as \\\".\n"
    "#\n"
    "# title KIND INDEX \"TITLE\" \"FILE\"   DLLGetTitle; 'title KIND N: 0' is the first\n"
    "#                                   index refused.\n"
    "# pages KIND INDEX: N, cursor C: FILE ...   DLLGetANM page run from cursor 0 until\n"
    "#                                   it answers 0, the files it delivered, the cursor\n"
    "#                                   it left.\n"
    "# anm INDEX step N cursor C: \"FILE\" X Y DELAY   each delivery of DLLGetANM with\n"
    "#                                   kind 1 from cursor 0, C the cursor after it;\n"
    "#                                   'anm INDEX end, cursor C' the call answering 0.\n"
    "# group G hit N: kind K index I \"TITLE\" \"FILE\"   DLLGetNextTPC, a whole search.\n"
    "# help \"KEY\" N                       DLLGetContextHelp of each help table key.\n"
    "# titlekey \"KEY\" N                   DLLGetContextHelp of each distinct title key of\n"
    "#                                   the catalogue, in the order met above.\n";

// A null text gives the bare word null, so it stays distinct from an empty "". Text is read
// through bounded_text, so at most longest_text bytes. For example the byte 0xE9 gives \xE9, and a
// double quote gives \".
std::string quoted(const char* module_text) {
    if (module_text == nullptr) return "null";
    std::string out = "\"";
    for (const char c : bounded_text(module_text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\' || byte == '"') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte > 0x7E) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out + "\"";
}

// The text between the quotes of a quoted() text at `at`, unescaped.
std::string unquoted(std::string_view text, std::size_t at) {
    std::string out;
    // `at` is the opening quote, and reading stops at the first unescaped quote. A backslash as
    // the last character is kept as it is.
    for (std::size_t i = at + 1; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
        } else if (text[i + 1] == 'x' && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += text[++i];
        }
    }
    return out;
}

// Writes the listing a part at a time to a sink, so that a caller can
// compare it as it comes.
class Writer {
public:
    // Holds references only, so api and sink must outlive the Writer.
    Writer(const ModuleExports& api, const ListingSink& sink) : api_(api), sink_(sink) {}

    // The order is needed: titles() fills counts_, which page_runs() and animations() loop over,
    // and title_keys_ is complete only after every title and search.
    void write(const std::vector<std::string>& help_keys) {
        out_ << header;
        for (const int kind : {KIND_ANIMATION, KIND_TOPIC_PAGE, KIND_EXAMPLE_PAGE}) titles(kind);
        for (const int kind : {KIND_TOPIC_PAGE, KIND_EXAMPLE_PAGE}) page_runs(kind);
        animations();
        for (int group = 0; group < ZQ_ANM_TOPIC_GROUP_COUNT; ++group) search(group);
        for (const std::string& key : help_keys) {
            out_ << "help " << quoted(key.c_str()) << ' ' << api_.get_context_help(key.c_str())
                 << '\n';
            flush();
        }
        for (const std::string& key : title_keys_) {
            out_ << "titlekey " << quoted(key.c_str()) << ' ' << api_.get_context_help(key.c_str())
                 << '\n';
            flush();
        }
    }

private:
    // Hands the buffered text to the sink and empties the stream, so each part reaches the sink
    // once and as whole lines.
    void flush() {
        sink_(out_.str());
        out_.str({});
    }

    // A run the bounds ended: a line no listing of a sound module holds.
    template <typename Item>
    void note_cut(const Run<Item>& run, const char* unit) {
        // Only a run the bounds ended gets a line, reporting how many items were read.
        if (run.cut != Cutoff::none)
            out_ << "cut " << describe(run.cut, run.items.size(), unit) << '\n';
    }

    void note_title(const char* title) {
        const std::string key = title_key(title);
        // Titles without a "[key]" give an empty key and are skipped. The set drops repeats, and
        // the vector keeps first-met order.
        if (!key.empty() && seen_keys_.insert(key).second) title_keys_.push_back(key);
    }

    // The closing line gives items.size(), the first index refused when the run was not cut, and
    // that count bounds the later runs of this kind.
    void titles(int kind) {
        const Run<Entry> run = host::titles(api_, kind);
        for (const Entry& entry : run.items) {
            out_ << "title " << kind << ' ' << entry.index << ' ' << quoted(entry.title) << ' '
                 << quoted(entry.file) << '\n';
            note_title(entry.title);
        }
        note_cut(run, "titles");
        out_ << "title " << kind << ' ' << run.items.size() << ": 0\n";
        counts_[kind] = static_cast<int>(run.items.size());
        flush();
    }

    void page_runs(int kind) {
        for (int index = 0; index < counts_[kind]; ++index) {
            const Run<Delivery> run = page_run(api_, kind, index);
            out_ << "pages " << kind << ' ' << index << ": " << run.items.size() << ", cursor "
                 << run.end_cursor << ':';
            for (const Delivery& page : run.items) {
                // A null file is written as (null), unquoted. The position and delay are shown
                // only when one of them is nonzero.
                out_ << ' ' << (page.file != nullptr ? page.file : "(null)");
                if (page.x != 0 || page.y != 0 || page.delay != 0) {
                    out_ << '(' << page.x << ',' << page.y << ',' << page.delay << ')';
                }
            }
            out_ << '\n';
            note_cut(run, "pages");
            flush();
        }
    }

    void animations() {
        for (int index = 0; index < counts_[KIND_ANIMATION]; ++index) {
            const Run<Delivery> run = animation_steps(api_, index);
            int step = 0;
            // Steps are numbered from 1. A step's title is written only when the module gave one.
            for (const Delivery& d : run.items) {
                out_ << "anm " << index << " step " << ++step << " cursor " << d.cursor << ": "
                     << quoted(d.file) << ' ' << d.x << ' ' << d.y << ' ' << d.delay;
                if (d.title != nullptr) out_ << " title " << quoted(d.title);
                out_ << '\n';
            }
            note_cut(run, "steps");
            out_ << "anm " << index << " end, cursor " << run.end_cursor << '\n';
            flush();
        }
    }

    void search(int group) {
        const Run<Entry> run = topic_group(api_, group);
        int hits = 0;
        // Hits are numbered from 1, and their titles feed the title keys asked last.
        for (const Entry& hit : run.items) {
            out_ << "group " << group << " hit " << ++hits << ": kind " << hit.kind << " index "
                 << hit.index << ' ' << quoted(hit.title) << ' ' << quoted(hit.file) << '\n';
            note_title(hit.title);
        }
        note_cut(run, "hits");
        out_ << "group " << group << " end, " << hits << " hits\n";
        flush();
    }

    const ModuleExports& api_;
    const ListingSink& sink_;
    std::ostringstream out_;
    // Indexed by kind, four slots, zero until titles() runs, so an unlisted kind yields no runs.
    int counts_[4] = {};
    std::set<std::string> seen_keys_;
    std::vector<std::string> title_keys_;
};

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) {
        // A trailing '\r' is dropped so CRLF and LF listings compare equal. A final newline adds
        // no empty line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

void catalogue_listing(const ModuleExports& api, const std::vector<std::string>& help_keys,
                       const ListingSink& sink) {
    // A fresh Writer per listing, since it keeps counts and title keys across its parts.
    Writer(api, sink).write(help_keys);
}

std::string catalogue_listing(const ModuleExports& api, const std::vector<std::string>& help_keys) {
    std::string listing;
    catalogue_listing(api, help_keys, [&listing](std::string_view part) { listing += part; });
    return listing;
}

std::vector<std::string> help_keys_of_listing(std::string_view listing) {
    std::vector<std::string> keys;
    for (const std::string& line : lines_of(listing)) {
        // Help lines start "help \"", so the opening quote is at position 5.
        if (line.rfind("help \"", 0) == 0) keys.push_back(unquoted(line, 5));
    }
    return keys;
}

std::string compare_listings(const std::string& name, std::string_view listing,
                             std::string_view answers) {
    const auto want = lines_of(listing);
    const auto got = lines_of(answers);
    // `first` is the length of the common prefix, so the report names line first + 1.
    std::size_t first = 0;
    while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
    if (first == want.size() && first == got.size()) return {};
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        differing += i >= want.size() || i >= got.size() || want[i] != got[i];
    }
    std::string report =
        name + ":" + std::to_string(first + 1) + ": the module's answers differ from the listing\n";
    // Up to three listing lines before the first difference and up to three module lines after it.
    const std::size_t from = first >= 3 ? first - 3 : 0;
    for (std::size_t i = from; i < first; ++i) report += "    " + want[i] + "\n";
    report += "  listing: " + (first < want.size() ? want[first] : "(end of listing)") + "\n";
    report += "  module:  " + (first < got.size() ? got[first] : "(end of answers)") + "\n";
    for (std::size_t i = first + 1; i < std::min(first + 4, got.size()); ++i) {
        report += "    " + got[i] + "\n";
    }
    // Further changes, while the two still line up: a few lines of each part
    // ("anm 14", "help", "title 2", ...), so that one repeated step does not
    // hide a change elsewhere.
    if (want.size() == got.size()) {
        std::map<std::string, int> shown_of_part;
        for (std::size_t i = first + 1; i < want.size(); ++i) {
            if (want[i] == got[i]) continue;
            std::istringstream words(want[i]);
            std::string word, part;
            words >> part >> word;
            // "anm 14 step ..." groups as "anm 14". Help and titlekey lines group by their first
            // word alone, since their second word is the quoted key. At most three lines are shown
            // per group.
            if (part != "help" && part != "titlekey") part += ' ' + word;
            if (++shown_of_part[part] > 3) continue;
            report += name + ":" + std::to_string(i + 1) + ":\n  listing: " + want[i] +
                      "\n  module:  " + got[i] + "\n";
        }
    }
    return report + std::to_string(differing) + " of " + std::to_string(want.size()) +
           " lines differ (positions shift after a missing or extra line)\n";
}

std::map<int, std::vector<ListedStep>> listed_first_passes(std::string_view listing) {
    std::map<int, std::vector<ListedStep>> passes;
    // The map's default of 0 marks an animation with no step read yet.
    std::map<int, int> last_cursor;  // per animation; -1 once its first pass ended
    std::istringstream lines{std::string(listing)};
    std::string line;
    while (std::getline(lines, line)) {
        int index = 0, step = 0, cursor = 0, consumed = 0;
        // %n is not counted in sscanf's result, so consumed stays 0 unless the whole pattern
        // matched. Lines whose file is null, with no opening quote, are skipped.
        if (std::sscanf(line.c_str(), "anm %d step %d cursor %d: %n", &index, &step, &cursor,
                        &consumed) != 3 ||
            consumed == 0 || line[static_cast<std::size_t>(consumed)] != '"')
            continue;
        int& previous = last_cursor[index];
        if (previous < 0) continue;
        // A cursor not above the previous one means the animation started over, so its first pass
        // has ended and its later steps are ignored.
        if (cursor <= previous) {
            previous = -1;
            continue;
        }
        // The first delivery is the background and is left out. For cursors 1, 2, 3, 1, the steps
        // at 2 and 3 are kept.
        const bool background = previous == 0;
        previous = cursor;
        if (background) continue;
        ListedStep listed;
        listed.file = unquoted(line, static_cast<std::size_t>(consumed));
        // The numbers follow the closing quote.
        std::size_t close = static_cast<std::size_t>(consumed) + 1;
        while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2u : 1u;
        // The scan skips two bytes at each backslash so an escaped quote does not end the file
        // name. A line without its three numbers is dropped, though its cursor has already been
        // recorded.
        if (close >= line.size() || std::sscanf(line.c_str() + close + 1, "%d %d %d", &listed.x,
                                                &listed.y, &listed.delay) != 3)
            continue;
        passes[index].push_back(listed);
    }
    return passes;
}

}  // namespace zq::host
