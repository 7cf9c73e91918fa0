#include "frameindex/lookup/name_lookup.h"

namespace zq::frameindex {
namespace {

// Adds the entry, or keeps the lower entry number where the name is in
// already. A name too long to be asked for is left out: no query finds it.
void add_entry(LookupIndex& index, char* const* names, int entry) {
    const char* name = names[entry];
    const void* end = std::memchr(name, '\0', lookup_key_size);
    if (end == nullptr) return;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - name);
    char key[lookup_key_size] = {};
    std::memcpy(key, name, length);

    const std::uint32_t hash = lookup_hash(key);
    const std::uint16_t check = lookup_check(hash, length);
    std::uint32_t at = hash & lookup_slot_mask;
    for (; index.slots[at].entry != 0; at = (at + 1) & lookup_slot_mask) {
        LookupSlot& taken = index.slots[at];
        if (taken.check == check && same_name_bytes(names[taken.entry - 1], key, length)) {
            if (entry + 1 < taken.entry) taken.entry = static_cast<std::int16_t>(entry + 1);
            return;
        }
    }
    index.slots[at] = {check, static_cast<std::int16_t>(entry + 1)};
}

}  // namespace

void build_lookup_index(const std::int16_t* name_table, char* const* names, LookupIndex* out) {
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

}  // namespace zq::frameindex
