/*
 * Places names in the 1024-slot table and finds them again. Both walk the same probe sequence from
 * name_hash, so a lookup retraces the walks of the insertions before it.
 */
#include "frameindex/reader/name_table.h"

#include <cstring>

namespace zq::frameindex {

int insert_name(std::int16_t* slots, const char* name, int entry_number, int* probes) {
    int slot = name_hash(name);
    const int taken = walk_past_taken(slots, slot, 0);
    if (taken == max_probes) {
        if (probes != nullptr) *probes = max_probes;
        return -1;
    }
    slots[slot] = static_cast<std::int16_t>(entry_number + 1);
    // A free start slot gives taken 0, so probes reports 1, counting the slot filled.
    if (probes != nullptr) *probes = taken + 1;
    return slot;
}

int find_name(const std::int16_t* slots, char* const* names, const char* name, int* probes) {
    int slot = name_hash(name);
    for (int k = 1; k <= max_probes; ++k) {
        const int taken = slots[slot];
        // An empty slot ends the search because insertion never passes one, so the name lies
        // nowhere further on.
        if (taken == 0) {
            if (probes != nullptr) *probes = k;
            return -1;
        }
        if (std::strcmp(names[taken - 1], name) == 0) {
            if (probes != nullptr) *probes = k;
            return taken - 1;
        }
        slot = next_probe(slot, k);
    }
    if (probes != nullptr) *probes = max_probes;
    return -1;
}

}  // namespace zq::frameindex
