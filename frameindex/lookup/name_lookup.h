// The index DLLOpenFrame searches: the names that a walk over the name table
// finds, in an open-addressing table under a hash made for short names.
// Names that differ in a few characters bunch on a few start slots of the name
// table, where a lookup walks over many taken slots (a miss in a full table
// over 1024 of them). Here a lookup finds the query's end, reads it once into
// words held in registers, rewrites it there, hashes the words with one
// multiplication each and compares them with the words of about one stored
// name, read as loaded; it answers exactly what the walk answers.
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

// The lookup reads a name as up to four words (frameindex/reader/frame_name.h):
// two for a name of up to 16 bytes, which most frame names are, four for a
// longer one. No stored name has more than 31 bytes, so every name the index
// can hold fits.
inline constexpr std::size_t lookup_words = lookup_name_words;
inline constexpr std::size_t short_name_words = 2;
static_assert(max_name_length < 8 * lookup_words, "a stored name fits the lookup's words");
static_assert(lookup_name_capacity >= slot_count, "every entry the name table holds has words");

// A query longer than this cannot rewrite to a stored name of at most 31
// bytes: the rewriting drops one character at most.
inline constexpr std::size_t longest_findable_query = max_name_length + 1;
static_assert(longest_findable_query <= 8 * lookup_words, "a findable query fits the words");

// Fills `out` with the entries that the walk over the built name table finds,
// each in a slot and with its name's words. Those are the entries the table
// holds, and of entries with equal names the first in file order: equal names
// share one probe sequence, and the first was placed first, so the walk always
// meets it first. An entry that found no slot is left out, and so is every
// later entry of its name (their walks found the same slots taken). A file
// whose names all share one probe run here costs at most 1024 * 1023 / 2 check
// comparisons, and a name comparison only where the checks agree.
// `out` is empty: the module's index is static storage, zero until the one
// load that succeeds builds it, and is not cleared again here.
void build_lookup_index(const std::int16_t* name_table, char* const* names, LookupIndex* out);

// The hash of a name's words: each multiplied by a constant of its own, the
// products XORed, folded and multiplied once more. Zero words add nothing, so
// a name hashes alike in two words and in four. No seed, so a name always
// lands in the same slot; every bit of the name reaches every bit of the
// result. The low bits choose the slot, the upper half goes into the check.
template <std::size_t Words>
std::uint32_t lookup_hash(const NameWords<Words>& name) {
    static_assert(Words <= lookup_words);
    constexpr std::uint64_t multipliers[lookup_words] = {0x9E3779B185EBCA87u, 0xC2B2AE3D27D4EB4Fu,
                                                         0x165667B19E3779F9u, 0x27D4EB2F165667C5u};
    std::uint64_t h = 0;
    for (std::size_t k = 0; k < Words; ++k) h ^= name.word[k] * multipliers[k];
    // The products' upper bits, which every bit of their word reaches, are
    // folded onto the lower ones before the last multiplication carries them
    // all into the upper half.
    h ^= h >> 32;
    h *= 0xFF51AFD7ED558CCDu;
    return static_cast<std::uint32_t>(h >> 32);
}

// A slot's check: the upper bits of the hash, and in the low five bits the
// name's length, so that equal checks mean names of equal length, and the
// words a short name leaves out are zero in both.
inline constexpr std::uint32_t check_length_bits = 0x1F;
static_assert(max_name_length <= check_length_bits, "a name's length fits its check");

inline std::uint16_t lookup_check(std::uint32_t hash, std::size_t length) {
    return static_cast<std::uint16_t>(((hash >> 16) & ~check_length_bits) | length);
}

// Whether the words of a stored name, of as many bytes as `name` has (their
// checks say so), are `name`'s: its first Words words, the rest being zero.
template <std::size_t Words>
bool is_stored_name(const std::uint64_t (&stored)[lookup_words], const NameWords<Words>& name) {
    std::uint64_t differ = 0;
    for (std::size_t k = 0; k < Words; ++k) differ |= stored[k] ^ name.word[k];
    return differ == 0;
}

// find_frame once the query's length (at most 8 * Words) is known: reads,
// rewrites, hashes and looks up the query in Words words. Compiled apart for
// two words and for four, each a function of its own without a call, so that
// the short names' way holds its words in registers without saving any.
template <std::size_t Words>
int find_measured_frame(const LookupIndex& index, const LoadedIndex& loaded, const char* query,
                        std::size_t query_length);
extern template int find_measured_frame<short_name_words>(const LookupIndex&, const LoadedIndex&,
                                                          const char*, std::size_t);
extern template int find_measured_frame<lookup_words>(const LookupIndex&, const LoadedIndex&,
                                                      const char*, std::size_t);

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
    const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - query);
    return length <= 8 * short_name_words
               ? find_measured_frame<short_name_words>(index, loaded, query, length)
               : find_measured_frame<lookup_words>(index, loaded, query, length);
}

}  // namespace zq::frameindex

#endif
