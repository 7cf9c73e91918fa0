// The built module file as a host loads it: by name, and on Windows also by
// ordinal, through the loader of the system it runs on.
#include "tools/host/module_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frameindex/writer/index_writer.h"
#include "test_support.h"
#include "testing/module_under_test.h"

namespace zq::test {
namespace {

std::string write_sample_index() {
    const std::vector<frameindex::IndexEntry> entries = {{"M\\KAP07.AVI", 700}, {"Q3E001.CMP", 1}};
    return write_index(entries, "sample.idx");
}

// The module keeps what DLLInitANM allocated until the process ends, as the
// player expects; so the module stays loaded for the whole test program.
const host::ModuleFile& module_file() {
    static const auto* module = new host::ModuleFile(module_file_under_test());
    return *module;
}

// Calls an export through a pointer of its declared type. On 32-bit Windows
// the stack pointer must be where it was after the call: a cdecl function
// leaves its arguments for the caller to remove, and one that removed them
// itself (stdcall) would shift the player's stack on every call.
template <typename Function, typename... Args>
auto call(Function function, Args... args) {
#if defined(_WIN32) && defined(__i386__)
    std::uintptr_t before = 0;
    std::uintptr_t after = 0;
    asm volatile("movl %%esp, %0" : "=r"(before)::"memory");
    const auto result = function(args...);
    asm volatile("movl %%esp, %0" : "=r"(after)::"memory");
    EXPECT_EQ(after, before) << "the export moved the stack pointer";
    return result;
#else
    return function(args...);
#endif
}

void check_answers(const host::ModuleExports& api) {
    EXPECT_EQ(call(api.open_frame, "M\\CHAP07.AVI"), 700);
    EXPECT_EQ(call(api.open_frame, "Q3E001.CMP"), 1);
    EXPECT_EQ(call(api.open_frame, "MISSING"), -1);
    const char* title = nullptr;
    const char* file = nullptr;
    ASSERT_EQ(call(api.get_title, KIND_ANIMATION, 14, &title, &file), 1);
    EXPECT_STREQ(file, "Q3E033.CMP");
    int kind = 0;
    int index = 0;
    ASSERT_EQ(call(api.get_next_tpc, 3, 0, &title, &file, &kind, &index), 1);
    EXPECT_STREQ(file, "LUNCH.CMP");
    EXPECT_EQ(call(api.get_context_help, "5.3a"), 529);
    int cursor = 0;
    int x = 0;
    int y = 0;
    int delay = 0;
    int steps = 0;
    while (call(api.get_anm, KIND_ANIMATION, 1, &cursor, &title, &file, &x, &y, &delay) == 1)
        ++steps;
    EXPECT_EQ(steps, 601);
}

TEST(ModuleFile, AnswersByNameAndByOrdinal) {
    ASSERT_TRUE(module_file().loaded())
        << module_file_under_test() << ": " << host::ModuleFile::last_error();
    const host::ModuleExports api = module_file().by_name();
    ASSERT_TRUE(api.complete());

    const char* title = "untouched";
    const char* file = "untouched";
    EXPECT_EQ(call(api.open_frame, "M\\CHAP07.AVI"), -1);  // not initialised yet
    EXPECT_EQ(call(api.get_title, KIND_ANIMATION, 0, &title, &file), 0);
    EXPECT_STREQ(title, "untouched");
    ASSERT_EQ(call(api.init_anm, write_sample_index().c_str()), 1);
    EXPECT_EQ(call(api.init_anm, "ignored once loaded"), 1);
    check_answers(api);

#ifdef _WIN32
    // The ordinals are part of the interface: 1 to 6 in alphabetical order.
    const host::ModuleExports by_ordinal = module_file().by_ordinal();
    EXPECT_EQ(by_ordinal.get_anm, api.get_anm);
    EXPECT_EQ(by_ordinal.get_context_help, api.get_context_help);
    EXPECT_EQ(by_ordinal.get_next_tpc, api.get_next_tpc);
    EXPECT_EQ(by_ordinal.get_title, api.get_title);
    EXPECT_EQ(by_ordinal.init_anm, api.init_anm);
    EXPECT_EQ(by_ordinal.open_frame, api.open_frame);
    ASSERT_TRUE(by_ordinal.complete());
    EXPECT_EQ(call(by_ordinal.init_anm, "ignored once loaded"), 1);
    check_answers(by_ordinal);
#endif
}

}  // namespace
}  // namespace zq::test
