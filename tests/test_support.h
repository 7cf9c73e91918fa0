// Helpers shared by the tests: index files and other scratch files in a
// folder of the test's own.
#ifndef ZQ_ANM_TESTS_TEST_SUPPORT_H
#define ZQ_ANM_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "frameindex/index_writer.h"

namespace zq::test {

// A folder of this test's own: test programs may run side by side (CTest runs
// cases in parallel, and several builds may test at once).
inline std::filesystem::path scratch_folder() {
    static const std::string run =
        std::to_string(std::random_device{}()) + "-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto folder = std::filesystem::temp_directory_path() / "zq_anm_tests" / run /
                  (std::string(info->test_suite_name()) + "." + info->name());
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
