// Helpers shared by the tests: index files and other scratch files in a
// folder of the test's own, inside a private folder of the run.
#ifndef ZQ_ANM_TESTS_TEST_SUPPORT_H
#define ZQ_ANM_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frameindex/writer/index_writer.h"
#include "testing/private_folder.h"

namespace zq::test {

// The folder of this test program's run: made fresh when first needed and
// removed, with everything in it, when the program ends.
inline const std::filesystem::path& run_folder() {
    static const PrivateFolder folder("zq_anm_tests");
    return folder.path();
}

// A folder of the current test's own inside it: CTest runs cases of one
// program side by side, each in a process (and so a run folder) of its own.
inline std::filesystem::path scratch_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto folder = run_folder() / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string write_file(const std::string& file_name,
                              const std::vector<unsigned char>& bytes) {
    const auto path = scratch_folder() / file_name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

inline std::string write_index(const std::vector<frameindex::IndexEntry>& entries,
                               const std::string& file_name = "frames.idx") {
    return write_file(file_name, frameindex::encode_index(entries));
}

}  // namespace zq::test

#endif
