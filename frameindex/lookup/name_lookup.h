// The index DLLOpenFrame searches: the names that a walk over the name table
// finds, in an open-addressing table under a hash that spreads them evenly.
// Names that differ in a few characters bunch on a few start slots of the name
// table, where a lookup walks over many taken slots (a miss in a full table
// over 1024 of them); here a lookup costs one hash of the name and about one
// comparison, and answers exactly what the walk answers.
#ifndef ZQ_ANM_FRAMEINDEX_LOOKUP_NAME_LOOKUP_H
#define ZQ_ANM_FRAMEINDEX_LOOKUP_NAME_LOOKUP_H

#include <cstdint>

#include "frameindex/reader/index_format.h"
#include "state_types/lookup_slots.h"

namespace zq::frameindex {

static_assert(lookup_slot_count == 2 * max_entries, "the lookup index must stay at most half full");

// A hash of the name's bytes, up to its terminator, read eight at a time and
// multiplied through, then the final mix of splitmix64: no seed, so a name
// always lands in the same slot, and names that differ in one character land
// far apart. The low bits choose the slot, the upper half is the slot's check.
std::uint32_t lookup_hash(const char* name);

// Fills `out` with the entries that the walk over the built name table finds.
// Those are the entries the table holds, and of entries with equal names the
// first in file order: equal names share one probe sequence, and the first was
// placed first, so the walk always meets it first. An entry that found no slot
// is left out, and so is every later entry of its name (their walks found the
// same slots taken). A file whose names all share one probe run here costs at
// most 1024 * 1023 / 2 check comparisons, and a name comparison only where the
// checks agree.
void build_lookup_index(const std::int16_t* name_table, char* const* names, LookupIndex* out);

// The entry number that the walk over the name table finds for `name`, or -1.
// Worst case: at most 1024 entries are in the index, and it has twice as many
// slots, so a lookup meets an empty slot after at most 1024 taken ones and
// compares `name` with at most 1024 stored names, as the walk's probe bound
// allows, even for a file crafted so that all its names collide in this hash.
// With names that spread, a hit compares the name about once and a miss about
// never, as the checks of other names differ.
int find_entry(const LookupIndex& index, char* const* names, const char* name);

}  // namespace zq::frameindex

#endif
