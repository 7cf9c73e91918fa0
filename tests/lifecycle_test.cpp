// When DLLInitANM loads, refuses or ignores an index file, and what the module
// answers before it has loaded one.
#include <vector>

#include "frameindex/index_format.h"
#include "module_exports.h"

namespace zq::test {
namespace {

// Whether the animations are installed: the title animation answers.
bool animations_installed() {
    const char* title = nullptr;
    const char* file = nullptr;
    return api().get_title(KIND_ANIMATION, 0, &title, &file) == 1;
}

using frameindex::append_16;
using frameindex::append_32;
using frameindex::append_entry;

class Lifecycle : public ExportsTest {};

TEST_F(Lifecycle, ASecondCallAnswersOneWithoutOpeningItsPath) {
    init_module();
    EXPECT_EQ(api().init_anm("no such folder/no such file.idx"), 1);
    EXPECT_EQ(api().init_anm(nullptr), 1);
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), 1);
}

TEST_F(Lifecycle, AFileThatCannotBeOpenedChangesNothing) {
    EXPECT_EQ(api().init_anm((scratch_folder() / "missing.idx").string().c_str()), 0);
    EXPECT_EQ(api().init_anm(nullptr), 0);
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), -1);
    EXPECT_FALSE(animations_installed());
    init_module();
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), 1);
}

TEST_F(Lifecycle, BeforeInitialisationFramesAreNotFound) {
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), -1);
    EXPECT_EQ(api().open_frame(""), -1);
}

TEST_F(Lifecycle, EmptyAndNonPositiveCountsLoadAnEmptyIndex) {
    for (const int count : {0, -1, -32768}) {
        fresh_module();
        std::vector<unsigned char> raw;
        append_16(raw, static_cast<std::int16_t>(count));
        append_entry(raw, "IGNORED", 5);  // never read
        ASSERT_EQ(api().init_anm(write_file("count.idx", raw).c_str()), 1) << count;
        EXPECT_TRUE(animations_installed()) << count;
        EXPECT_EQ(api().open_frame("IGNORED"), -1);
        // Loaded: a second call keeps the empty index.
        EXPECT_EQ(api().init_anm(write_index({{"IGNORED", 5}}, "later.idx").c_str()), 1);
        EXPECT_EQ(api().open_frame("IGNORED"), -1);
    }
    fresh_module();
    ASSERT_EQ(api().init_anm(write_file("empty.idx", {}).c_str()), 1);
    EXPECT_TRUE(animations_installed());
    EXPECT_EQ(api().open_frame("ANYTHING"), -1);
}

TEST_F(Lifecycle, ExactlyTheEntryLimitLoads) {
    std::vector<frameindex::IndexEntry> entries;
    for (int i = 0; i < frameindex::max_entries; ++i)
        entries.push_back({std::string("F").append(std::to_string(i)), i});
    ASSERT_EQ(api().init_anm(write_index(entries).c_str()), 1);
    EXPECT_TRUE(animations_installed());
    EXPECT_EQ(api().open_frame("F0"), 0);
    EXPECT_EQ(api().open_frame("F1023"), 1023);  // the last entry was read too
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
             for (int i = 0; i < 1025; ++i)
                 append_entry(r, std::string("N").append(std::to_string(i)), i);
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
        fresh_module();
        EXPECT_EQ(api().init_anm(write_file("damaged.idx", c.bytes).c_str()), 0) << c.what;
        EXPECT_FALSE(animations_installed()) << c.what;
        EXPECT_EQ(api().open_frame("FIRST"), -1) << c.what;
        ASSERT_EQ(api().init_anm(write_file("good.idx", good).c_str()), 1) << c.what;
        EXPECT_EQ(api().open_frame("SECOND"), 2) << c.what;
    }
}

TEST_F(Lifecycle, TrailingBytesAfterTheLastEntryAreIgnored) {
    std::vector<unsigned char> raw;
    append_16(raw, 1);
    append_entry(raw, "ONLY", 9);
    raw.insert(raw.end(), {0xFF, 0xFF, 0xFF});
    ASSERT_EQ(api().init_anm(write_file("tail.idx", raw).c_str()), 1);
    EXPECT_EQ(api().open_frame("ONLY"), 9);
}

}  // namespace
}  // namespace zq::test
