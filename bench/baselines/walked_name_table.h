// How DLLOpenFrame went before the module kept its lookup index: the same
// name rewriting, then the walk over the same name table, which fixes every
// answer.
#ifndef ZQ_ANM_BENCH_BASELINES_WALKED_NAME_TABLE_H
#define ZQ_ANM_BENCH_BASELINES_WALKED_NAME_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frameindex/reader/frame_name.h"
#include "frameindex/reader/name_table.h"
#include "frameindex/writer/index_writer.h"

namespace zq::bench {

// The name table the module builds over an index's entries, walked by the
// table's own lookup.
struct WalkedNameTable {
    std::vector<std::string> stored_names;
    std::vector<char*> names;  // into stored_names, then null
    std::vector<int> values;
    std::vector<std::int16_t> slots;
};

// Inserts the entries in file order, as the module does.
void build_walked_name_table(const std::vector<frameindex::IndexEntry>& entries,
                             WalkedNameTable* out);

// The frame value the walk finds for `name` once rewritten, or -1.
inline int table_lookup(const WalkedNameTable& table, const char* name) {
    char working[frameindex::max_frame_name_length + 1];
    if (!frameindex::rewrite_frame_name(name, working)) return -1;
    const int entry = frameindex::find_name(table.slots.data(), table.names.data(), working);
    return entry < 0 ? -1 : table.values[static_cast<std::size_t>(entry)];
}

}  // namespace zq::bench

#endif
