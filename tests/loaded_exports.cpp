// The exports table filled from the module file under test, loaded by name
// the first time and from a fresh copy for every later test.
#include "module_exports.h"
#include "testing/module_under_test.h"

namespace zq::test {
namespace {

FreshModules& modules() {
    return program_modules(&run_folder);
}

}  // namespace

const host::ModuleExports& api() {
    return modules().exports();
}

void fresh_module() {
    const std::string problem = modules().load();
    ASSERT_TRUE(problem.empty()) << problem;
}

std::string module_under_test() {
    return modules().path();
}

}  // namespace zq::test
