#include "frameindex/reader/index_reader.h"

#include <cstring>

#include "frameindex/reader/index_format.h"
#include "frameindex/reader/name_table.h"
#include "frameindex/reader/resources.h"

namespace zq::frameindex {
namespace {

std::int16_t little_endian_16(const unsigned char* b) {
    return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::uint32_t little_endian_32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Unscrambles in place up to the first byte that is zero before it is
// changed; the name then ends at the first byte that is, or became, zero.
void unscramble(unsigned char* name) {
    for (; *name != 0; ++name) *name ^= scramble_key;
}

char* copy_text(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(allocate_zeroed(size, 1));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}

IndexReadReport fail(LoadedIndex* index, IndexProblem problem, int entry, long offset,
                     int value = 0) {
    free_index(index);
    return IndexReadReport{problem, entry, offset, value};
}

}  // namespace

IndexReadReport read_index(std::span<const unsigned char> file, LoadedIndex* out) {
    LoadedIndex index{};
    std::size_t offset = 0;
    // The next `count` bytes, or null when the file ends before them.
    auto take = [&](std::size_t count) -> const unsigned char* {
        if (file.size() - offset < count) return nullptr;
        const unsigned char* field = file.data() + offset;
        offset += count;
        return field;
    };
    auto at = [&] { return static_cast<long>(offset); };

    // An empty file is an empty index; one that stops after one byte is cut.
    if (file.size() == 1) return fail(&index, IndexProblem::truncated_entry_count, -1, 0);
    if (const unsigned char* count = take(entry_count_size)) {
        index.entry_count = little_endian_16(count);
    }

    if (index.entry_count > max_entries) {
        return fail(&index, IndexProblem::too_many_entries, -1, 0, index.entry_count);
    }

    const int entries = index.entry_count > 0 ? index.entry_count : 0;
    const auto slots = static_cast<std::size_t>(entries) + 1;
    index.names = static_cast<char**>(allocate_zeroed(slots, sizeof(char*)));
    index.values = static_cast<std::int32_t*>(allocate_zeroed(slots, sizeof(std::int32_t)));
    if (index.names == nullptr || index.values == nullptr) {
        return fail(&index, IndexProblem::out_of_memory, -1, 0);
    }

    for (int i = 0; i < entries; ++i) {
        const unsigned char* length_field = take(name_length_size);
        if (length_field == nullptr)
            return fail(&index, IndexProblem::truncated_name_length, i, at());
        const int length = little_endian_16(length_field);
        if (length < 0 || length > max_name_length) {
            return fail(&index, IndexProblem::bad_name_length, i, at() - name_length_size, length);
        }

        const unsigned char* stored_name = take(static_cast<std::size_t>(length));
        if (stored_name == nullptr) {
            return fail(&index, IndexProblem::truncated_name, i, at(), length);
        }
        unsigned char name[max_name_length + 1];
        std::memcpy(name, stored_name, static_cast<std::size_t>(length));
        name[length] = 0;
        unscramble(name);

        const unsigned char* value_field = take(stored_value_size);
        if (value_field == nullptr) return fail(&index, IndexProblem::truncated_value, i, at());

        index.names[i] = copy_text(reinterpret_cast<const char*>(name));
        if (index.names[i] == nullptr) return fail(&index, IndexProblem::out_of_memory, i, at());
        index.values[i] = frame_value_of(little_endian_32(value_field));
    }

    *out = index;
    return IndexReadReport{};
}

bool build_name_table(LoadedIndex* index) {
    index->slots = static_cast<std::int16_t*>(allocate_zeroed(slot_count, sizeof(std::int16_t)));
    if (index->slots == nullptr) return false;
    // Names that share a start slot share their whole probe sequence, and a
    // slot once taken stays taken; so each start slot remembers how far its
    // sequence is known to be full, and the next name starting there goes on
    // from that point instead of walking the taken slots again. Every entry
    // lands exactly where a walk from its start slot would put it.
    std::int16_t probes_taken[slot_count] = {};
    std::int16_t resume_slot[slot_count];
    for (int start = 0; start < slot_count; ++start)
        resume_slot[start] = static_cast<std::int16_t>(start);
    for (int i = 0; i < index->entry_count; ++i) {
        const int start = name_hash(index->names[i]);
        int slot = resume_slot[start];
        const int k = walk_past_taken(index->slots, slot, probes_taken[start]);
        if (k < max_probes) index->slots[slot] = static_cast<std::int16_t>(i + 1);
        probes_taken[start] = static_cast<std::int16_t>(k);
        resume_slot[start] = static_cast<std::int16_t>(slot);
    }
    return true;
}

void free_index(LoadedIndex* index) {
    if (index->names != nullptr) {
        for (int i = 0; i < index->entry_count; ++i) release(index->names[i]);
    }
    release(index->names);
    release(index->values);
    release(index->slots);
    *index = LoadedIndex{};
}

}  // namespace zq::frameindex
