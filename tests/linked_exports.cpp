// The exports table filled with the module's code, linked into the program.
#include "module_exports.h"
#include "testing/linked_module.h"
#include "testing/module_reset.h"

namespace zq::test {

const host::ModuleExports& api() {
    return linked_exports;
}

void fresh_module() {
    reset_module_state();
}

std::string module_under_test() {
    return "linked";
}

}  // namespace zq::test
