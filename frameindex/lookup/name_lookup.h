// The index DLLOpenFrame searches: the names that a walk over the name table
// finds, in an open-addressing table under a hash made for short names.
// Names that differ in a few characters bunch on a few start slots of the name
// table, where a lookup walks over many taken slots (a miss in a full table
// over 1024 of them). Here a lookup reads the query once up to its end, copies
// it in a move or two, applies the rewriting to the copy in place, hashes it
// in four multiplications and compares it with about one stored name, as
// loaded; it answers exactly what the walk answers.
//
// The lookup is defined in this header, inline, so that DLLOpenFrame compiles
// into one function with it: a lookup costs about a hundred instructions, and
// a call boundary with its saved registers would be a tenth of that.
#ifndef ZQ_ANM_FRAMEINDEX_LOOKUP_NAME_LOOKUP_H
#define ZQ_ANM_FRAMEINDEX_LOOKUP_NAME_LOOKUP_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frameindex/reader/frame_name.h"
#include "frameindex/reader/index_format.h"
#include "state_types/loaded_index.h"
#include "state_types/lookup_slots.h"

namespace zq::frameindex {

// One slot of the index for each slot of the name table at most: the index is
// never more than a quarter full, so every probe run ends at an empty slot,
// and soon.
static_assert(lookup_slot_count >= 4 * slot_count, "the lookup index must stay a quarter full");
inline constexpr std::uint32_t lookup_slot_mask = lookup_slot_count - 1;
static_assert((lookup_slot_count & lookup_slot_mask) == 0, "the slot count must be a power of two");

// The lookup hash reads a name as four 8-byte words: its bytes, then zeros up
// to the end of the fourth word. No stored name has more than 31 bytes, so
// every name the index can hold fits with its terminator.
inline constexpr std::size_t lookup_key_size = 32;
static_assert(max_name_length < lookup_key_size, "a stored name and its terminator fill the key");

// A query longer than this cannot rewrite to a stored name of at most 31
// bytes: the rewriting drops one character at most.
inline constexpr std::size_t longest_findable_query = max_name_length + 1;

// Fills `out`, which is empty, with the entries that the walk over the built
// name table finds. The module's index is empty until the one load that
// succeeds builds it: static storage, zero from the start, and not cleared
// again here (16 KB, the largest part of loading a small file).
// Those are the entries the table holds, and of entries with equal names the
// first in file order: equal names share one probe sequence, and the first was
// placed first, so the walk always meets it first. An entry that found no slot
// is left out, and so is every later entry of its name (their walks found the
// same slots taken). A file whose names all share one probe run here costs at
// most 1024 * 1023 / 2 check comparisons, and a name comparison only where the
// checks agree.
void build_lookup_index(const std::int16_t* name_table, char* const* names, LookupIndex* out);

// The hash of a name laid out as above (`key` holds lookup_key_size bytes):
// each word multiplied by a constant of its own, the products XORed, folded
// and multiplied once more. No seed, so a name always lands in the same slot;
// every bit of the key reaches every bit of the result. The low bits choose
// the slot, the upper half goes into the slot's check.
inline std::uint32_t lookup_hash(const char* key) {
    const auto word = [key](std::size_t i) {
        std::uint64_t value;
        std::memcpy(&value, key + 8 * i, sizeof value);
        return value;
    };
    std::uint64_t h = (word(0) * 0x9E3779B185EBCA87u) ^ (word(1) * 0xC2B2AE3D27D4EB4Fu) ^
                      (word(2) * 0x165667B19E3779F9u) ^ (word(3) * 0x27D4EB2F165667C5u);
    // The products' upper bits, which every bit of their word reaches, are
    // folded onto the lower ones before the last multiplication carries them
    // all into the upper half.
    h ^= h >> 32;
    h *= 0xFF51AFD7ED558CCDu;
    return static_cast<std::uint32_t>(h >> 32);
}

// A slot's check: the upper bits of the hash, and in the low five bits the
// name's length, so that equal checks mean names of equal length.
inline constexpr std::uint32_t check_length_bits = 0x1F;
static_assert(max_name_length <= check_length_bits, "a name's length fits its check");

inline std::uint16_t lookup_check(std::uint32_t hash, std::size_t length) {
    return static_cast<std::uint16_t>(((hash >> 16) & ~check_length_bits) | length);
}

// Whether the first `length` bytes (at most 31) at `a` and at `b` are equal,
// compared in two pieces of one fixed size, which may overlap, none reaching
// past `length`: a stored name's heap block ends right behind its terminator.
inline bool same_name_bytes(const char* a, const char* b, std::size_t length) {
    const auto same_pieces = [a, b, length](std::size_t piece) {
        const std::size_t last = length - piece;
        return std::memcmp(a, b, piece) == 0 && std::memcmp(a + last, b + last, piece) == 0;
    };
    if (length >= 16) return same_pieces(16);
    if (length >= 8) return same_pieces(8);
    if (length >= 4) return same_pieces(4);
    return length == 0 ||
           (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
}

// The working copy of a query: the query, its terminator and zeros after
// them, in whole words.
struct WorkingName {
    alignas(std::uint64_t) char text[lookup_key_size + sizeof(std::uint64_t)] = {};
};
static_assert(sizeof WorkingName::text > longest_findable_query, "a findable query fits");

// Copies the `length` bytes (at most longest_findable_query) at `from` into
// the zeroed working copy, in two moves of one fixed size that may overlap:
// no byte outside the query is read, and no call to memcpy is needed.
inline void copy_query(WorkingName& to, const char* from, std::size_t length) {
    char* text = to.text;
    if (length >= 16) {
        std::memcpy(text, from, 16);
        std::memcpy(text + length - 16, from + length - 16, 16);
    } else if (length >= 8) {
        std::memcpy(text, from, 8);
        std::memcpy(text + length - 8, from + length - 8, 8);
    } else if (length >= 4) {
        std::memcpy(text, from, 4);
        std::memcpy(text + length - 4, from + length - 4, 4);
    } else if (length > 0) {
        text[0] = from[0];
        text[length / 2] = from[length / 2];
        text[length - 1] = from[length - 1];
    }
}

// The frame value of the entry that the walk over the loaded index's name
// table finds for the frame name `query` once rewritten, or -1 (also for a
// null query). The query is read up to its terminator, and never past
// longest_findable_query + 1 characters. The stored names are compared as they
// were loaded.
// Worst case: at most 1024 entries are in the index, and it has four times as
// many slots, so a lookup meets an empty slot after at most 1024 taken ones
// and compares the name with at most 1024 stored names, as the walk's probe
// bound allows, even for a file crafted so that all its names collide in this
// hash. With names that spread, a hit compares the name about once and a miss
// about never, as the checks of other names differ.
inline int find_frame(const LookupIndex& index, const LoadedIndex& loaded, const char* query) {
    if (query == nullptr) return -1;
    // memchr reads no further than the first zero byte, so a query shorter
    // than the bound is never read past its terminator.
    const void* end = std::memchr(query, '\0', longest_findable_query + 1);
    if (end == nullptr) return -1;
    const auto query_length = static_cast<std::size_t>(static_cast<const char*>(end) - query);

    WorkingName working;
    copy_query(working, query, query_length);
    const std::size_t length = rewrite_in_place(working.text, query_length);
    if (length > max_name_length) return -1;

    const std::uint32_t hash = lookup_hash(working.text);
    const std::uint16_t check = lookup_check(hash, length);
    for (std::uint32_t at = hash & lookup_slot_mask;; at = (at + 1) & lookup_slot_mask) {
        const LookupSlot slot = index.slots[at];
        if (slot.entry == 0) return -1;
        if (slot.check == check &&
            same_name_bytes(loaded.names[slot.entry - 1], working.text, length)) {
            return loaded.values[slot.entry - 1];
        }
    }
}

}  // namespace zq::frameindex

#endif
