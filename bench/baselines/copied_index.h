// The floor for DLLInitANM: an index file read and copied into the arrays
// the module keeps, with a plain name table over them.
#ifndef ZQ_ANM_BENCH_BASELINES_COPIED_INDEX_H
#define ZQ_ANM_BENCH_BASELINES_COPIED_INDEX_H

#include <cstdint>

namespace zq::bench {

// What loading an index file needs at the least: one read of the whole file,
// for every entry its unscrambled name in a heap block of its own and its
// value, in the same arrays the module keeps, and the name table over them.
// No lookup index: what the module spends on one shows in the ratio.
struct CopiedIndex {
    int count = 0;
    char** names = nullptr;
    std::int32_t* values = nullptr;
    std::int16_t* slots = nullptr;

    // Frees everything and empties the index.
    void release();
};

// Reads the file at `path` into `out`. False when the file cannot be read,
// is damaged, or memory runs out; what was copied by then stays in `out` for
// release().
bool read_copy_and_table(const char* path, CopiedIndex& out);

}  // namespace zq::bench

#endif
