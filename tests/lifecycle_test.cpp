// When DLLInitANM loads, refuses or ignores an index file, and what the module
// answers before it has loaded one.
#include <vector>

#include "frameindex/index_format.h"
#include "test_support.h"

namespace zq::test {
namespace {

using frameindex::append_16;
using frameindex::append_32;
using frameindex::append_entry;

class Lifecycle : public FreshModule {};

TEST_F(Lifecycle, ASecondCallAnswersOneWithoutOpeningItsPath) {
    init_module();
    EXPECT_EQ(DLLInitANM("no such folder/no such file.idx"), 1);
    EXPECT_EQ(DLLInitANM(nullptr), 1);
    EXPECT_EQ(DLLOpenFrame("M\\CHAP01.AVI"), 1);
}

TEST_F(Lifecycle, AFileThatCannotBeOpenedChangesNothing) {
    EXPECT_EQ(DLLInitANM((scratch_folder() / "missing.idx").string().c_str()), 0);
    EXPECT_EQ(DLLInitANM(nullptr), 0);
    EXPECT_EQ(module_state.frame_index.slots, nullptr);
    EXPECT_EQ(DLLOpenFrame("M\\CHAP01.AVI"), -1);
    init_module();
    EXPECT_EQ(DLLOpenFrame("M\\CHAP01.AVI"), 1);
}

TEST_F(Lifecycle, BeforeInitialisationFramesAreNotFound) {
    EXPECT_EQ(DLLOpenFrame("M\\CHAP01.AVI"), -1);
    EXPECT_EQ(DLLOpenFrame(""), -1);
}

TEST_F(Lifecycle, EmptyAndNonPositiveCountsLoadAnEmptyIndex) {
    for (const int count : {0, -1, -32768}) {
        reset_module_state();
        std::vector<unsigned char> raw;
        append_16(raw, static_cast<std::int16_t>(count));
        append_entry(raw, "IGNORED", 5);  // never read
        ASSERT_EQ(DLLInitANM(write_file("count.idx", raw).c_str()), 1) << count;
        EXPECT_NE(module_state.frame_index.slots, nullptr);
        EXPECT_EQ(DLLOpenFrame("IGNORED"), -1);
    }
    reset_module_state();
    ASSERT_EQ(DLLInitANM(write_file("empty.idx", {}).c_str()), 1);
    EXPECT_EQ(module_state.frame_index.entry_count, 0);
    EXPECT_EQ(DLLOpenFrame("ANYTHING"), -1);
}

TEST_F(Lifecycle, ExactlyTheEntryLimitLoads) {
    std::vector<frameindex::IndexEntry> entries;
    for (int i = 0; i < frameindex::max_entries; ++i) entries.push_back({std::string("F").append(std::to_string(i)), i});
    ASSERT_EQ(DLLInitANM(write_index(entries).c_str()), 1);
    EXPECT_EQ(module_state.frame_index.entry_count, 1024);
    EXPECT_EQ(DLLOpenFrame("F0"), 0);
}

// Files that break the format: the module refuses them with 0, keeps nothing
// from the attempt, and a later call can still load a good file.
TEST_F(Lifecycle, DamagedFilesAreRefusedAndLeaveTheModuleUnloaded) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    auto with = [](auto build) {
        std::vector<unsigned char> raw;
        build(raw);
        return raw;
    };
    std::vector<unsigned char> good;
    append_16(good, 2);
    append_entry(good, "FIRST", 1);
    append_entry(good, "SECOND", 2);
    const Case cases[] = {
        {"one byte", {0x01}},
        {"count 1025", with([](auto& r) {
             append_16(r, 1025);
             for (int i = 0; i < 1025; ++i) append_entry(r, std::string("N").append(std::to_string(i)), i);
         })},
        {"count 32767", with([](auto& r) { append_16(r, 32767); })},
        {"name length -1", with([](auto& r) {
             append_16(r, 1);
             append_16(r, -1);
         })},
        {"name length 32", with([](auto& r) {
             append_16(r, 1);
             append_entry(r, std::string(32, 'L'), 1);
         })},
        {"ends in the second entry's value",
         std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"ends in the second entry's name",
         std::vector<unsigned char>(good.begin(), good.end() - 6)},
        {"ends in the second entry's name length",
         std::vector<unsigned char>(good.begin(), good.end() - 11)},
        {"ends after the first entry", std::vector<unsigned char>(good.begin(), good.end() - 12)},
    };
    for (const Case& c : cases) {
        reset_module_state();
        EXPECT_EQ(DLLInitANM(write_file("damaged.idx", c.bytes).c_str()), 0) << c.what;
        EXPECT_EQ(module_state.frame_index.slots, nullptr) << c.what;
        EXPECT_EQ(module_state.frame_index.names, nullptr) << c.what;
        EXPECT_EQ(module_state.animation_sequences[0], nullptr) << c.what;
        EXPECT_EQ(DLLOpenFrame("FIRST"), -1) << c.what;
        ASSERT_EQ(DLLInitANM(write_file("good.idx", good).c_str()), 1) << c.what;
        EXPECT_EQ(DLLOpenFrame("SECOND"), 2) << c.what;
    }
}

TEST_F(Lifecycle, TrailingBytesAfterTheLastEntryAreIgnored) {
    std::vector<unsigned char> raw;
    append_16(raw, 1);
    append_entry(raw, "ONLY", 9);
    raw.insert(raw.end(), {0xFF, 0xFF, 0xFF});
    ASSERT_EQ(DLLInitANM(write_file("tail.idx", raw).c_str()), 1);
    EXPECT_EQ(DLLOpenFrame("ONLY"), 9);
}

}  // namespace
}  // namespace zq::test
