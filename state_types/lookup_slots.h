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

struct LookupSlot {
    std::uint16_t check;  // bits of the name's hash, and its length
    std::int16_t entry;   // entry number + 1; 0: empty
};

// Nothing of it is on the heap.
struct LookupIndex {
    LookupSlot slots[lookup_slot_count];
};

}  // namespace zq::frameindex

#endif
