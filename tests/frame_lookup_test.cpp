// Resolving frame names through DLLOpenFrame: the query's rewriting, stored
// names taken as they are, values and names as the file holds them. The
// name table's inner workings are in name_table_test.cpp; files built to break
// the loader in hostile_index_test.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "frameindex/reader/index_format.h"
#include "module_exports.h"

namespace zq::test {
namespace {

using frameindex::IndexEntry;

class FrameIndex : public ExportsTest {};

TEST_F(FrameIndex, RewritesTheQueryButNeverTheStoredNames) {
    const std::vector<IndexEntry> entries = {
        {"P\\PAUSE.CMP", 10}, {"P\\BREAK.CMP", 11}, {"M\\XYD1.CMP", 12}, {"M\\XYE1.CMP", 13},
        {"M\\KAP07.AVI", 14}, {"M\\CHDX", 15},      {"M\\K", 16},        {"p\\break.cmp", 17},
        {"M\\XYe1.CMP", 18},  {"MX\\CHAP", 19}};
    ASSERT_EQ(api().init_anm(write_index(entries).c_str()), 1);
    struct Case {
        const char* query;
        int value;
    };
    const Case cases[] = {
        {"P\\BREAK.CMP", 10},  // the exact break name plays the pause
        {"P\\PAUSE.CMP", 10}, {"M\\XYE1.CMP", 12}, {"M\\XYD1.CMP", 12},   {"M\\CHAP07.AVI", 14},
        {"M\\CHEX", 15},  // fifth-character rule wins
        {"M\\C", 16},         {"M\\CH", 16},       {"p\\break.cmp", 17},  {"M\\XYe1.CMP", 18},
        {"MX\\CHAP", 19},     {"M\\KEX", -1},      {"P\\BREAK.CMPX", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(api().open_frame(c.query), c.value) << c.query;
}

TEST_F(FrameIndex, LeavesTheCallersTextUnchanged) {
    init_module();
    char name[] = "M\\CHAP01.AVI";
    EXPECT_EQ(api().open_frame(name), 1);
    EXPECT_STREQ(name, "M\\CHAP01.AVI");
}

TEST_F(FrameIndex, TheFirstOfDuplicateNamesWins) {
    ASSERT_EQ(api().init_anm(write_index({{"DUP", 1}, {"X", 2}, {"DUP", 3}}).c_str()), 1);
    EXPECT_EQ(api().open_frame("DUP"), 1);
}

TEST_F(FrameIndex, StoresValuesWithTheBiasRemovedModulo32Bits) {
    const std::vector<IndexEntry> entries = {
        {"MIN", INT32_MIN}, {"MAX", INT32_MAX}, {"NEG", -2}, {"ZERO", 0}, {"MINUS", -1}};
    ASSERT_EQ(api().init_anm(write_index(entries).c_str()), 1);
    for (const IndexEntry& e : entries) EXPECT_EQ(api().open_frame(e.name.c_str()), e.frame_value);
    // Any stored value gives a frame value, whatever the bias makes of it.
    std::vector<unsigned char> raw;
    frameindex::append_16(raw, 1);
    frameindex::append_16(raw, 1);
    raw.push_back('Q' ^ frameindex::scramble_key);
    frameindex::append_32(raw, 0);
    fresh_module();
    ASSERT_EQ(api().init_anm(write_file("raw.idx", raw).c_str()), 1);
    EXPECT_EQ(api().open_frame("Q"), -1513885470);  // 0 - 0x5A3C0F1E, wrapped
}

TEST_F(FrameIndex, AStoredZeroByteEndsTheNameButNotTheEntry) {
    // "AB", then a byte that unscrambles to 0, then "CD": the name is "AB" and
    // the next entry is still read from the right place.
    const std::string with_key_byte =
        std::string("AB") + static_cast<char>(frameindex::scramble_key) + "CD";
    std::vector<unsigned char> raw;
    frameindex::append_16(raw, 3);
    frameindex::append_entry(raw, with_key_byte, 1);
    frameindex::append_16(raw, 3);
    raw.push_back('X' ^ frameindex::scramble_key);
    raw.push_back(0);
    raw.push_back('Y' ^ frameindex::scramble_key);
    frameindex::append_32(raw, frameindex::store_value(2));
    frameindex::append_entry(raw, "NEXT", 3);
    ASSERT_EQ(api().init_anm(write_file("zero.idx", raw).c_str()), 1);
    EXPECT_EQ(api().open_frame("AB"), 1);
    EXPECT_EQ(api().open_frame(with_key_byte.c_str()), -1);
    EXPECT_EQ(api().open_frame("X"), 2);
    EXPECT_EQ(api().open_frame("NEXT"), 3);
}

}  // namespace
}  // namespace zq::test
