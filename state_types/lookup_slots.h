// The storage of the index that DLLOpenFrame searches
// (frameindex/lookup/name_lookup.h builds and reads it): part of the module state, in static
// storage beside the loaded frame index, so it lives below both.
#ifndef ZQ_ANM_STATE_TYPES_LOOKUP_SLOTS_H
#define ZQ_ANM_STATE_TYPES_LOOKUP_SLOTS_H

#include <cstdint>

namespace zq::frameindex {

// Four times the most entries an index file holds
// (frameindex/lookup/name_lookup.h holds the two numbers together): the index
// is at most a quarter full, so every probe run ends at an empty slot, mostly
// at the first or the second.
inline constexpr int lookup_slot_count = 4096;

// The stored names the index compares with, at most one for each entry an
// index file holds, each in the words the lookup reads a name in: enough for
// the longest stored name (frameindex/lookup/name_lookup.h holds these numbers
// together with the index format's).
inline constexpr int lookup_name_capacity = 1024;
inline constexpr int lookup_name_words = 4;

struct LookupSlot {
    std::uint16_t check;  // bits of the name's hash, and its length
    std::int16_t entry;   // entry number + 1; 0: empty
};

// Nothing of it is on the heap.
struct LookupIndex {
    LookupSlot slots[lookup_slot_count];
    // By entry number, the name of each entry the slots hold, as loaded, in
    // words: the name's bytes and zeros after them.
    std::uint64_t names[lookup_name_capacity][lookup_name_words];
};

}  // namespace zq::frameindex

#endif
