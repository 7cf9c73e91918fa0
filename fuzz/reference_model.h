// A second, deliberately plain reading of the index file format, the name
// table, frame name rewriting and the help key rules, written apart from the
// module's code. The fuzz targets compare every answer of the module with it:
// a crash is not the only fault worth finding, a wrong answer or a failure
// reported as success is one too.
#ifndef ZQ_ANM_FUZZ_REFERENCE_MODEL_H
#define ZQ_ANM_FUZZ_REFERENCE_MODEL_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frameindex/index_format.h"
#include "frameindex/index_reader.h"
#include "queries/help_keys.h"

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
// be looked up at all (more than 63 characters).
inline std::optional<std::string> rewrite(std::string name) {
    if (name.size() > static_cast<std::size_t>(frameindex::max_frame_name_length))
        return std::nullopt;
    if (name == "P\\BREAK.CMP") return std::string("P\\PAUSE.CMP");
    if (name.size() >= 2 && name[1] == '\\') {
        if (name.size() >= 5 && name[4] == 'E') {
            name[4] = 'D';
        } else if (name.size() >= 3 && name[2] == 'C') {
            name[2] = 'K';
            if (name.size() >= 4) name.erase(3, 1);
        }
    }
    return name;
}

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

// The help context number for `key` (its text up to the first zero), with
// the rules read straight from their description: exact match; stems equal
// (both with "." replace the candidate, one-sided only fills an empty one);
// else the stem's first "a" turned into ".." compared with the whole key.
inline int help_context(const HelpKeyEntry* table, const std::string& key) {
    if (key.size() > static_cast<std::size_t>(max_help_key_length)) return -1;
    std::int16_t candidate = -1;
    const char first = key.empty() ? '\0' : key[0];
    for (const HelpKeyEntry* entry = table; entry->context_number > 0; ++entry) {
        const std::string table_key = entry->key;
        if ((table_key.empty() ? '\0' : table_key[0]) != first) continue;
        if (key == table_key) return entry->context_number;
        const auto key_dot = key.find('.');
        const auto table_dot = table_key.find('.');
        const std::string key_stem = key.substr(0, key_dot);
        const std::string table_stem = table_key.substr(0, table_dot);
        if (key_stem == table_stem) {
            const bool both = key_dot != std::string::npos && table_dot != std::string::npos;
            if (both || candidate < 0) candidate = entry->context_number;
            continue;
        }
        std::string rewritten = key_stem;
        if (const auto letter = rewritten.find('a'); letter != std::string::npos) {
            rewritten = rewritten.substr(0, letter) + "..";
        }
        if (rewritten == table_key) return entry->context_number;
    }
    return candidate;
}

}  // namespace zq::fuzz::reference

#endif
