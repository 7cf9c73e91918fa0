/*
 * Builds and searches the lookup index. build_lookup_index hands each positive name table slot to
 * add_entry, which hashes the name's words and places them by linear probing. find_measured_frame
 * rewrites a query in its words and probes the same sequence. Slots hold entry number plus one, so
 * zero marks an empty slot.
 */
#include "frameindex/lookup/name_lookup.h"

namespace zq::frameindex {
namespace {

// Adds the entry, or keeps the lower entry number where the name is in
// already. A name too long to be asked for is left out: no query finds it.
void add_entry(LookupIndex& index, char* const* names, int entry) {
    const char* stored = names[entry];
    // A name with no terminator within max_name_length + 1 bytes gets no slot.
    const void* end = std::memchr(stored, '\0', max_name_length + 1);
    if (end == nullptr) return;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - stored);
    const NameWords<lookup_words> name = name_words<lookup_words>(stored, length);

    const std::uint32_t hash = lookup_hash(name);
    const std::uint16_t check = lookup_check(hash, length);
    std::uint32_t at = hash & lookup_slot_mask;
    // Equal names have equal hashes and checks, so a duplicate is met on this run before an empty
    // slot.
    for (; index.slots[at].entry != 0; at = (at + 1) & lookup_slot_mask) {
        LookupSlot& taken = index.slots[at];
        if (taken.check == check && is_stored_name(index.names[taken.entry - 1], name)) {
            // Entry 3 against a slot holding 7 (entry 6) takes the slot, since 4 < 7.
            if (entry + 1 < taken.entry) {
                std::memcpy(index.names[entry], name.word, sizeof name.word);
                taken.entry = static_cast<std::int16_t>(entry + 1);
            }
            return;
        }
    }
    index.slots[at] = {check, static_cast<std::int16_t>(entry + 1)};
    std::memcpy(index.names[entry], name.word, sizeof name.word);
}

}  // namespace

template <std::size_t Words>
int find_measured_frame(const LookupIndex& index, const LoadedIndex& loaded, const char* query,
                        std::size_t query_length) {
    NameWords<Words> name = name_words<Words>(query, query_length);
    // The rewritten length, not query_length, goes into the check, as stored names are measured
    // that way.
    const std::size_t length = rewrite_frame_name(name, query_length);
    if (length > max_name_length) return -1;

    const std::uint32_t hash = lookup_hash(name);
    const std::uint16_t check = lookup_check(hash, length);
    for (std::uint32_t at = hash & lookup_slot_mask;; at = (at + 1) & lookup_slot_mask) {
        const LookupSlot slot = index.slots[at];
        // The index is at most a quarter full, so an empty slot is always reached.
        if (slot.entry == 0) return -1;
        if (slot.check == check && is_stored_name(index.names[slot.entry - 1], name)) {
            return loaded.values[slot.entry - 1];
        }
    }
}

// These instantiate the header's two extern template declarations.
template int find_measured_frame<short_name_words>(const LookupIndex&, const LoadedIndex&,
                                                   const char*, std::size_t);
template int find_measured_frame<lookup_words>(const LookupIndex&, const LoadedIndex&, const char*,
                                               std::size_t);

void build_lookup_index(const std::int16_t* name_table, char* const* names, LookupIndex* out) {
    for (int slot = 0; slot < slot_count; slot += 4) {
        // Four empty slots at a time: most of a small table is empty.
        std::uint64_t four;
        // A zero here means all four 16-bit slots are zero. Negative slots are skipped below.
        std::memcpy(&four, name_table + slot, sizeof four);
        if (four == 0) continue;
        for (int k = slot; k < slot + 4; ++k) {
            if (name_table[k] > 0) add_entry(*out, names, name_table[k] - 1);
        }
    }
}

}  // namespace zq::frameindex
