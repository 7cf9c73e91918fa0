// The name table: 1024 slots over the frame index, each 0 (empty) or the entry
// number + 1 of the entry that took it.
#ifndef ZQ_ANM_FRAMEINDEX_READER_NAME_TABLE_H
#define ZQ_ANM_FRAMEINDEX_READER_NAME_TABLE_H

#include <cstdint>

#include "frameindex/reader/index_format.h"

namespace zq::frameindex {

// Slot at which a name's probe sequence starts: the low 10 bits of the XOR of
// the name's little-endian 16-bit words (a trailing odd byte counts alone).
// One-character and empty names start at slot 0.
constexpr int name_hash(const char* name) {
    auto byte = [name](int i) {
        return static_cast<unsigned>(static_cast<unsigned char>(name[i]));
    };
    if (byte(0) == 0 || byte(1) == 0) return 0;
    unsigned h = byte(0) | (byte(1) << 8);
    int p = 2;
    while (byte(p) != 0 && byte(p + 1) != 0) {
        h ^= byte(p) | (byte(p + 1) << 8);
        p += 2;
    }
    return static_cast<int>((h ^ byte(p)) & 1023u);
}

// The slot visited after `slot` by probe number k (k = 1, 2, ...): the step
// grows by one each time, and a sum past the table's end restarts at slot 0.
constexpr int next_probe(int slot, int k) {
    const int next = slot + k;
    return next >= slot_count ? 0 : next;
}

// Goes on along a probe sequence from `slot`, reached after `probes` probes
// (0: the start slot), past every taken slot. Leaves `slot` on the first free
// one and answers the probes taken to reach it, or max_probes when the bound
// came first. Loading and insert_name both place names with it.
inline int walk_past_taken(const std::int16_t* slots, int& slot, int probes) {
    while (probes < max_probes && slots[slot] != 0) {
        ++probes;
        slot = next_probe(slot, probes);
    }
    return probes;
}

// Stores entry_number + 1 in the first empty slot of the name's probe
// sequence, walking it from the start. Returns the slot, or -1 when the probe
// bound found none free; `probes` counts the slots visited.
int insert_name(std::int16_t* slots, const char* name, int entry_number, int* probes = nullptr);

// Entry number whose name equals `name`, or -1 when the walk meets an empty
// slot or the probe bound first.
int find_name(const std::int16_t* slots, char* const* names, const char* name,
              int* probes = nullptr);

}  // namespace zq::frameindex

#endif
