// The six exports as the behaviour tests call them: through a table of
// function pointers that one test program fills with the module's code linked
// in, and another with the entry points of the built module file, loaded by
// name as the player loads it. The same tests thus judge both.
#ifndef ZQ_ANM_TESTS_MODULE_EXPORTS_H
#define ZQ_ANM_TESTS_MODULE_EXPORTS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frameindex/writer/index_writer.h"
#include "test_support.h"
#include "tools/host/module_file.h"

namespace zq::test {

// The exports of the module the current test talks to.
const host::ModuleExports& api();

// Gives the next calls a module as it is right after loading: the linked
// module is reset, a module file is loaded afresh (earlier copies stay loaded,
// as what they handed out stays valid until the process ends).
void fresh_module();

// Which module the program judges, for messages: "linked" or the file's path.
std::string module_under_test();

// Whether the animations are installed: the title animation answers only then.
inline bool animations_installed() {
    const char* title = nullptr;
    const char* file = nullptr;
    return api().get_title(KIND_ANIMATION, 0, &title, &file) == 1;
}

// Every behaviour test starts from a freshly loaded module.
class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_module(); }

    // Initialises the module with an index of these entries.
    static void init_with(const std::vector<frameindex::IndexEntry>& entries) {
        const auto path = write_index(entries, "init.idx");
        ASSERT_EQ(api().init_anm(path.c_str()), 1) << path;
    }
    // Initialises the module with an index holding one entry.
    static void init_module() { init_with({{"M\\KAP01.AVI", 1}}); }
};

}  // namespace zq::test

#endif
