// A second, deliberately plain reading of the index file format, the name
// table, frame name rewriting and the help key rules, written apart from the
// module's code. The fuzz targets compare every answer of the module with it:
// a crash is not the only fault worth finding, a wrong answer or a failure
// reported as success is one too.
#ifndef ZQ_ANM_FUZZ_REFERENCE_MODEL_H
#define ZQ_ANM_FUZZ_REFERENCE_MODEL_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frameindex/reader/index_format.h"
#include "frameindex/reader/index_reader.h"
#include "queries/help_keys.h"
#include "testing/source_path.h"

namespace zq::fuzz::reference {

struct Entry {
    std::string name;
    std::int32_t value;
    std::size_t offset = 0;  // of the entry's name length field, in a file read
    int stored_length = 0;   // the name length field, in a file read
};

// What reading a file must give: the entries, or the first problem in
// reading order with its entry and the offset of the field at fault.
struct Index {
    frameindex::IndexProblem problem = frameindex::IndexProblem::none;
    int entry = -1;
    long offset = 0;
    int value = 0;
    std::int16_t count = 0;
    std::vector<Entry> entries;
    std::size_t end = 0;  // where reading stops: after the count or the last entry
};

inline Index read(const std::uint8_t* data, std::size_t size) {
    using frameindex::IndexProblem;
    Index out;
    std::size_t at = 0;
    auto fail = [&out](IndexProblem problem, int entry, std::size_t offset, int value = 0) {
        out.problem = problem;
        out.entry = entry;
        out.offset = static_cast<long>(offset);
        out.value = value;
        out.entries.clear();
        return out;
    };
    auto int16_at = [data](std::size_t p) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(data[p] | (data[p + 1] << 8)));
    };
    if (size == 0) return out;  // an empty file is an empty index
    if (size < 2) return fail(IndexProblem::truncated_entry_count, -1, 0);
    out.count = int16_at(0);
    at = 2;
    out.end = at;
    if (out.count > frameindex::max_entries) {
        return fail(IndexProblem::too_many_entries, -1, 0, out.count);
    }
    for (int i = 0; i < out.count; ++i) {
        const std::size_t entry_offset = at;
        if (size - at < 2) return fail(IndexProblem::truncated_name_length, i, at);
        const int length = int16_at(at);
        if (length < 0 || length > frameindex::max_name_length) {
            return fail(IndexProblem::bad_name_length, i, at, length);
        }
        at += 2;
        if (size - at < static_cast<std::size_t>(length)) {
            return fail(IndexProblem::truncated_name, i, at, length);
        }
        std::string name;
        for (int b = 0; b < length; ++b) {
            const auto stored = data[at + static_cast<std::size_t>(b)];
            const auto plain = static_cast<unsigned char>(stored ^ frameindex::scramble_key);
            if (stored == 0 || plain == 0) break;  // the name ends here
            name.push_back(static_cast<char>(plain));
        }
        at += static_cast<std::size_t>(length);
        if (size - at < 4) return fail(IndexProblem::truncated_value, i, at);
        std::uint32_t stored = 0;
        for (std::size_t b = 0; b < 4; ++b) stored |= std::uint32_t{data[at + b]} << (8 * b);
        at += 4;
        out.entries.push_back({name, static_cast<std::int32_t>(stored - frameindex::value_bias),
                               entry_offset, length});
        out.end = at;
    }
    return out;
}

// Start slot: the words of the name XORed, an odd last character XORed in
// alone, the low 10 bits kept. Names shorter than two characters start at 0.
inline int hash(const std::string& name) {
    if (name.size() < 2) return 0;
    auto byte = [&name](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(name[i]));
    };
    unsigned h = 0;
    std::size_t i = 0;
    for (; i + 1 < name.size(); i += 2) h ^= byte(i) | (byte(i + 1) << 8);
    if (i < name.size()) h ^= byte(i);
    return static_cast<int>(h & 1023u);
}

// Visits the slots of a probe walk from `start`, at most 1024 of them, until
// `visit` says stop: the step grows by one each time, and a sum past the
// table's end restarts at slot 0.
template <class Visit>
void probe_walk(int start, Visit visit) {
    int slot = start;
    for (int k = 1; k <= frameindex::max_probes; ++k) {
        if (visit(slot)) return;
        slot = slot + k >= frameindex::slot_count ? 0 : slot + k;
    }
}

// The name table as loading builds it: entry number + 1 per taken slot.
class NameTable {
public:
    explicit NameTable(std::vector<Entry> entries)
        : entries_(std::move(entries)), slots_(frameindex::slot_count, 0) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            probe_walk(hash(entries_[i].name), [&](int slot) {
                int& taken = slots_[static_cast<std::size_t>(slot)];
                if (taken != 0) return false;
                taken = static_cast<int>(i) + 1;
                return true;
            });
        }
    }

    // The frame value for an already rewritten name; nothing when the walk
    // meets an empty slot or runs out of probes.
    std::optional<std::int32_t> find(const std::string& name) const {
        std::optional<std::int32_t> found;
        probe_walk(hash(name), [&](int slot) {
            const int taken = slots_[static_cast<std::size_t>(slot)];
            if (taken == 0) return true;
            const Entry& entry = entries_[static_cast<std::size_t>(taken) - 1];
            if (entry.name != name) return false;
            found = entry.value;
            return true;
        });
        return found;
    }

    int slot(int index) const { return slots_[static_cast<std::size_t>(index)]; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::vector<int> slots_;
};

// The name a frame query is looked up under; nothing when it is too long to
// be looked up at all (more than 63 characters). Written as text patterns
// rather than the module's position tests: the one renamed frame; else,
// behind one character and a backslash, an "E" in fifth place turns into "D";
// else a "C" in third place turns into "K" and swallows the character after
// it. rewrite_cases below holds the known answers it must give.
inline std::optional<std::string> rewrite(const std::string& name) {
    if (name.size() > static_cast<std::size_t>(frameindex::max_frame_name_length))
        return std::nullopt;
    if (name == "P\\BREAK.CMP") return std::string("P\\PAUSE.CMP");
    constexpr auto first_only = std::regex_constants::format_first_only;
    static const std::regex fifth_e(R"(^([\s\S]\\[\s\S]{2})E)");
    static const std::regex third_c(R"(^([\s\S]\\)C[\s\S]?)");
    if (std::regex_search(name, fifth_e))
        return std::regex_replace(name, fifth_e, "$1D", first_only);
    return std::regex_replace(name, third_c, "$1K", first_only);
}

// Queries and the names they are looked up under, written out by hand: the
// cases the rewriting must get right, for the model and for the module.
struct RewriteCase {
    const char* query;
    const char* looked_up;
};
inline constexpr RewriteCase rewrite_cases[] = {
    {"P\\BREAK.CMP", "P\\PAUSE.CMP"},    // the one renamed frame, exactly
    {"P\\BREAK.CMPX", "P\\BRDAK.CMPX"},  // not exactly it: the fifth "E" rule
    {"p\\break.cmp", "p\\break.cmp"},    // case matters
    {"M\\CHAP07.AVI", "M\\KAP07.AVI"},   // third "C": "K", fourth dropped
    {"M\\XYE1.CMP", "M\\XYD1.CMP"},      // fifth "E": "D"
    {"M\\XYe1.CMP", "M\\XYe1.CMP"},      // only an upper-case "E"
    {"M\\CHEX", "M\\CHDX"},              // the fifth-character rule wins
    {"M\\KEEP", "M\\KEDP"},
    {"M\\C", "M\\K"},  // no fourth character to drop
    {"M\\CH", "M\\K"},
    {"M\\CE", "M\\K"},             // "E" fourth, not fifth
    {"\xE9\\C\xE9X", "\xE9\\KX"},  // any byte before the backslash
    {"MX\\CHAP", "MX\\CHAP"},      // backslash not second
    {"M\\", "M\\"},
    {"M", "M"},
    {"", ""},
    // The fourth character dropped from names that span words of eight:
    // 32 characters, the longest query that can still find a stored name,
    // and 40.
    {"M\\CH456789ABCDEF0123456789ABCDEF", "M\\K456789ABCDEF0123456789ABCDEF"},
    {"M\\CH456789ABCDEF0123456789ABCDEF01234567", "M\\K456789ABCDEF0123456789ABCDEF01234567"},
};

// What DLLOpenFrame must answer for `query` (its text up to the first zero).
inline std::int32_t open_frame(const NameTable* table, const std::string& query) {
    if (table == nullptr) return -1;
    const auto rewritten = rewrite(query);
    if (!rewritten) return -1;
    return table->find(*rewritten).value_or(-1);
}

// Every query that can rewrite to `stored` is one of these: itself, itself
// with "E" for a fifth "D", "X\C?..." for "X\K..." (any fourth character
// serves), and the one exact rename.
inline std::vector<std::string> queries_for(const std::string& stored) {
    std::vector<std::string> queries = {stored, "P\\BREAK.CMP"};
    if (stored.size() >= 5 && stored[4] == 'D') {
        queries.push_back(stored);
        queries.back()[4] = 'E';
    }
    if (stored.size() >= 3 && stored[2] == 'K') {
        queries.push_back(stored.substr(0, 2) + "CH" + stored.substr(3));
    }
    return queries;
}

// Whether any query finds a stored name (given the name table places it).
inline bool reachable(const std::string& stored) {
    for (const std::string& query : queries_for(stored)) {
        if (rewrite(query) == stored) return true;
    }
    return false;
}

// Whether some query finds the entry of `stored` with `value`.
inline bool found_by_some_query(const NameTable& table, const std::string& stored,
                                std::int32_t value) {
    for (const std::string& query : queries_for(stored)) {
        const auto looked_up = rewrite(query);
        if (looked_up == stored && table.find(*looked_up) == value) return true;
    }
    return false;
}

// The committed catalogue listing (tests/golden/catalogue.txt): the module's
// answers as reviewed. The model takes the help key rows and the animation
// sequences from it rather than from the module's tables, so a changed table
// row disagrees with the model.
inline const std::vector<std::string>& listing_lines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        const std::string path = zq::test::source_path("ZQ_GOLDEN_LISTING", ZQ_GOLDEN_LISTING);
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        if (out.empty()) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            std::abort();
        }
        return out;
    }();
    return lines;
}

// A quoted text of the listing from `at` on ("\xHH", "\\" and "\"" escaped);
// `at` moves past the closing quote.
inline std::string unquote(const std::string& line, std::size_t& at) {
    std::string out;
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            out += line[at];
        } else if (line[at + 1] == 'x') {
            out += static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16));
            at += 3;
        } else {
            out += line[++at];
        }
    }
    ++at;
    return out;
}

struct HelpRow {
    std::string key;
    int number;
};

// The help key table's rows, in table order: the listing's 'help "KEY" N'
// lines.
inline const std::vector<HelpRow>& help_rows() {
    static const std::vector<HelpRow> rows = [] {
        std::vector<HelpRow> out;
        for (const std::string& line : listing_lines()) {
            if (line.rfind("help \"", 0) != 0) continue;
            std::size_t at = 5;
            std::string key = unquote(line, at);
            out.push_back({std::move(key), std::stoi(line.substr(at))});
        }
        return out;
    }();
    return rows;
}

// The help context number for `key` (its text up to the first zero), with
// the rules read straight from their description over help_rows(): exact
// match; stems equal (both with "." replace the candidate, one-sided only
// fills an empty one); else the stem's first "a" turned into ".." compared
// with the whole key.
inline int help_context(const std::string& key) {
    if (key.size() > static_cast<std::size_t>(max_help_key_length)) return -1;
    int candidate = -1;
    const char first = key.empty() ? '\0' : key[0];
    for (const HelpRow& row : help_rows()) {
        const std::string& table_key = row.key;
        if ((table_key.empty() ? '\0' : table_key[0]) != first) continue;
        if (key == table_key) return row.number;
        const auto key_dot = key.find('.');
        const auto table_dot = table_key.find('.');
        const std::string key_stem = key.substr(0, key_dot);
        const std::string table_stem = table_key.substr(0, table_dot);
        if (key_stem == table_stem) {
            const bool both = key_dot != std::string::npos && table_dot != std::string::npos;
            if (both || candidate < 0) candidate = row.number;
            continue;
        }
        std::string rewritten = key_stem;
        if (const auto letter = rewritten.find('a'); letter != std::string::npos) {
            rewritten = rewritten.substr(0, letter) + "..";
        }
        if (rewritten == table_key) return row.number;
    }
    return candidate;
}

struct Step {
    std::string file;
    int x;
    int y;
    int delay;
};

// Each animation's sequence (background, image steps, loop step, end step),
// worked back from the listing's run from cursor 0: a delivery that leaves the
// cursor at c was step c - 1; the cursor the ending call leaves is the jump
// target; the arrivals at the loop step, less one, are its repeat count.
inline const std::vector<std::vector<Step>>& animation_sequences() {
    static const std::vector<std::vector<Step>> sequences = [] {
        std::vector<std::vector<Step>> out;
        std::vector<std::vector<int>> cursor_counts;  // deliveries leaving each cursor
        for (const std::string& line : listing_lines()) {
            if (line.rfind("anm ", 0) != 0) continue;
            std::istringstream words(line.substr(4));
            std::size_t index = 0;
            std::string word;
            words >> index >> word;
            if (out.size() <= index) {
                out.resize(index + 1);
                cursor_counts.resize(index + 1);
            }
            std::vector<Step>& steps = out[index];
            std::vector<int>& counts = cursor_counts[index];
            if (word == "end,") {
                int jump_target = 0;
                words >> word >> jump_target;
                // Every delivery of the last image step leads to the loop step.
                const int arrivals = steps.size() < counts.size() ? counts[steps.size()] : 0;
                steps.push_back({"", -1, jump_target, arrivals - 1});
                steps.push_back({"END", 0, 0, 0});
                continue;
            }
            std::size_t cursor = 0;
            words >> word >> word >> cursor;  // N "cursor" C:
            if (counts.size() <= cursor) counts.resize(cursor + 1, 0);
            ++counts[cursor];
            std::size_t at = line.find('"');
            Step step{unquote(line, at), 0, 0, 0};
            std::istringstream numbers(line.substr(at));
            numbers >> step.x >> step.y >> step.delay;
            // The first pass meets each step in order; later passes repeat them.
            if (cursor == steps.size() + 1) steps.push_back(step);
        }
        return out;
    }();
    return sequences;
}

// One animation call on `steps` with a valid index: the step it delivers,
// moving the cursor and the loop counter, or nothing when it answers 0.
inline std::optional<Step> step_animation(const std::vector<Step>& steps, int& cursor,
                                          int& loop_counter) {
    // Cursors that no run produces are refused.
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= steps.size()) return std::nullopt;
    if (cursor == 0) loop_counter = -1;
    const Step& at = steps[static_cast<std::size_t>(cursor)];
    if (at.file == "END") return std::nullopt;
    int next = cursor;
    if (at.x < 0) {
        if (loop_counter < 0) loop_counter = at.delay;
        next = at.y;
        cursor = next;
        if (--loop_counter < 0) return std::nullopt;
    }
    cursor = next + 1;
    return steps[static_cast<std::size_t>(next)];
}

}  // namespace zq::fuzz::reference

#endif
