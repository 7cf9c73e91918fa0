// The exports table of the module's code linked into the program itself: the
// white-box tests, the fuzz targets, the benchmarks and the golden listing
// make through it the same calls they make through a module file. Only a
// program that links the module's code (zq_anm_core) may include it.
#ifndef ZQ_ANM_TESTING_LINKED_MODULE_H
#define ZQ_ANM_TESTING_LINKED_MODULE_H

#include "tools/host/module_file.h"
#include "zq_anm/course_module.h"

namespace zq::test {

inline constexpr host::ModuleExports linked_exports = {
    &DLLGetANM, &DLLGetContextHelp, &DLLGetNextTPC, &DLLGetTitle, &DLLInitANM, &DLLOpenFrame};

}  // namespace zq::test

#endif
