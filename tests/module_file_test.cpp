// The built module file as a host loads it: by name, and on Windows also by
// ordinal, through the loader of the system it runs on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frameindex/index_writer.h"
#include "tools/module_file.h"

namespace zq::test {
namespace {

std::string write_sample_index() {
    const std::vector<frameindex::IndexEntry> entries = {{"M\\KAP07.AVI", 700}, {"Q3E001.CMP", 1}};
    const auto bytes = frameindex::encode_index(entries);
    const auto path = std::filesystem::temp_directory_path() / "zq_anm_module_file_test.idx";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// The same checks run on whatever table of entry points the loader gave.
void check_exports(const host::ModuleExports& api, const std::string& index_path) {
    ASSERT_TRUE(api.complete());
    const char* title = "untouched";
    const char* file = "untouched";
    EXPECT_EQ(api.open_frame("M\\CHAP07.AVI"), -1);  // not initialised yet
    EXPECT_EQ(api.get_title(KIND_ANIMATION, 0, &title, &file), 0);
    EXPECT_STREQ(title, "untouched");
    ASSERT_EQ(api.init_anm(index_path.c_str()), 1);
    EXPECT_EQ(api.init_anm("ignored once loaded"), 1);
    EXPECT_EQ(api.open_frame("M\\CHAP07.AVI"), 700);
    EXPECT_EQ(api.open_frame("Q3E001.CMP"), 1);
    EXPECT_EQ(api.open_frame("MISSING"), -1);
}

TEST(ModuleFile, LoadsAndAnswersByName) {
    host::ModuleFile module(host::default_module_path());
    ASSERT_TRUE(module.loaded()) << host::ModuleFile::last_error();
    check_exports(module.by_name(), write_sample_index());
}

#ifdef _WIN32
TEST(ModuleFile, OrdinalsNameTheSameFunctions) {
    host::ModuleFile module(host::default_module_path());
    ASSERT_TRUE(module.loaded()) << host::ModuleFile::last_error();
    const host::ModuleExports by_name = module.by_name();
    const host::ModuleExports by_ordinal = module.by_ordinal();
    EXPECT_EQ(by_name.get_anm, by_ordinal.get_anm);
    EXPECT_EQ(by_name.get_context_help, by_ordinal.get_context_help);
    EXPECT_EQ(by_name.get_next_tpc, by_ordinal.get_next_tpc);
    EXPECT_EQ(by_name.get_title, by_ordinal.get_title);
    EXPECT_EQ(by_name.init_anm, by_ordinal.init_anm);
    EXPECT_EQ(by_name.open_frame, by_ordinal.open_frame);
}

TEST(ModuleFile, AnswersThroughOrdinals) {
    host::ModuleFile module(host::default_module_path());
    ASSERT_TRUE(module.loaded()) << host::ModuleFile::last_error();
    check_exports(module.by_ordinal(), write_sample_index());
}
#endif

}  // namespace
}  // namespace zq::test
