#include "frameindex/lookup/name_lookup.h"

#include <cstring>

namespace zq::frameindex {
namespace {

constexpr std::uint32_t slot_mask = lookup_slot_count - 1;
static_assert((lookup_slot_count & slot_mask) == 0, "the slot count must be a power of two");

std::uint16_t check_of(std::uint32_t hash) {
    return static_cast<std::uint16_t>(hash >> 16);
}

// The index is built and searched in one process, so the byte order the
// words are read in does not matter.
std::uint64_t load_64(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
std::uint64_t load_32(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15u;

std::uint64_t mix_in(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * multiplier;
    return h ^ (h >> 32);
}

}  // namespace

std::uint32_t lookup_hash(const char* name) {
    const std::size_t length = std::strlen(name);
    std::uint64_t h = length * multiplier;
    if (length >= 8) {
        // Whole words, then the last eight bytes, which may overlap the word
        // before them: every byte counts, and no byte past the name is read.
        const char* at = name;
        for (std::size_t left = length; left > 8; left -= 8, at += 8) h = mix_in(h, load_64(at));
        h = mix_in(h, load_64(name + length - 8));
    } else if (length >= 4) {
        h = mix_in(h, load_32(name) | (load_32(name + length - 4) << 32));
    } else if (length > 0) {
        const auto byte = [name](std::size_t i) {
            return static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]));
        };
        h = mix_in(h, byte(0) | (byte(length / 2) << 8) | (byte(length - 1) << 16));
    }
    // The final mix of splitmix64: every bit of the name reaches every bit.
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBu;
    h ^= h >> 31;
    return static_cast<std::uint32_t>(h);
}

namespace {

// Adds the entry, or keeps the lower entry number where the name is in
// already.
void add_entry(LookupIndex& index, char* const* names, int entry) {
    const std::uint32_t hash = lookup_hash(names[entry]);
    const std::uint16_t check = check_of(hash);
    std::uint32_t at = hash & slot_mask;
    for (; index.slots[at].entry != 0; at = (at + 1) & slot_mask) {
        LookupSlot& taken = index.slots[at];
        if (taken.check == check && std::strcmp(names[taken.entry - 1], names[entry]) == 0) {
            if (entry + 1 < taken.entry) taken.entry = static_cast<std::int16_t>(entry + 1);
            return;
        }
    }
    index.slots[at] = {check, static_cast<std::int16_t>(entry + 1)};
}

}  // namespace

void build_lookup_index(const std::int16_t* name_table, char* const* names, LookupIndex* out) {
    *out = LookupIndex{};
    for (int slot = 0; slot < slot_count; slot += 4) {
        // Four empty slots at a time: most of a small table is empty.
        std::uint64_t four;
        std::memcpy(&four, name_table + slot, sizeof four);
        if (four == 0) continue;
        for (int k = slot; k < slot + 4; ++k) {
            if (name_table[k] > 0) add_entry(*out, names, name_table[k] - 1);
        }
    }
}

int find_entry(const LookupIndex& index, char* const* names, const char* name) {
    const std::uint32_t hash = lookup_hash(name);
    const std::uint16_t check = check_of(hash);
    std::uint32_t at = hash & slot_mask;
    // The bound only restates the worst case: the index is never full.
    for (int probes = 0; probes < lookup_slot_count; ++probes) {
        const LookupSlot& slot = index.slots[at];
        if (slot.entry == 0) return -1;
        if (slot.check == check && std::strcmp(names[slot.entry - 1], name) == 0) {
            return slot.entry - 1;
        }
        at = (at + 1) & slot_mask;
    }
    return -1;
}

}  // namespace zq::frameindex
