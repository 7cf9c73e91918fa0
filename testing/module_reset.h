// The module as at load again, for the programs that link its code: each test
// starts from a fresh module. Linked into the test programs, the fuzz targets
// and the benchmarks, never into the module file.
#ifndef ZQ_ANM_TESTING_MODULE_RESET_H
#define ZQ_ANM_TESTING_MODULE_RESET_H

namespace zq {

// Frees the loaded frame index and empties every field of the module state.
// One thing stays: background names rewritten by an earlier animation set-up
// keep their "E" (the set-up rewrites them in place, and does so again
// harmlessly).
void reset_module_state();

}  // namespace zq

#endif
