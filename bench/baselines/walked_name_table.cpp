/*
 * Copies each entry's name and value into the table and inserts it in file order. The reserve
 * keeps stored_names from reallocating, so the pointers in names stay valid, and names ends with a
 * null.
 */
#include "bench/baselines/walked_name_table.h"

namespace zq::bench {

void build_walked_name_table(const std::vector<frameindex::IndexEntry>& entries,
                             WalkedNameTable* out) {
    out->stored_names.reserve(entries.size());
    out->slots.assign(frameindex::slot_count, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out->stored_names.push_back(entries[i].name);
        out->names.push_back(out->stored_names.back().data());
        out->values.push_back(entries[i].frame_value);
        frameindex::insert_name(out->slots.data(), out->names.back(), static_cast<int>(i));
    }
    out->names.push_back(nullptr);
}

}  // namespace zq::bench
