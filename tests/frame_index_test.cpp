// Loading index files and resolving frame names through the module's exports.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frameindex/frame_name.h"
#include "frameindex/index_format.h"
#include "frameindex/index_reader.h"
#include "frameindex/name_table.h"
#include "test_support.h"

namespace zq::test {
namespace {

using frameindex::IndexEntry;

// Builds a string from byte values, so names can hold bytes above 0x7F or ones the tests place by
// hand.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Each name maps to the slot it must hash to. "ABC" and "ABCD" share 514, and 0xE9 0x43 gives
// 1001, which the collision tests below rely on.
TEST(NameHash, FollowsTheWordXorRule) {
    struct Case {
        std::string name;
        int slot;
    };
    const Case cases[] = {
        {"A", 0},
        {"AB", 577},
        {"ABC", 514},
        {"ABCD", 514},
        {"ABCDE", 583},
        {bytes({0x41, 0xE9}), 321},
        {bytes({0xFF, 0x43}), 1023},
        {"", 0},
        {"Z", 0},
        {bytes({0xE9, 0x43}), 1001},
    };
    for (const Case& c : cases) EXPECT_EQ(frameindex::name_hash(c.name.c_str()), c.slot) << c.name;
}

TEST(NameHash, IgnoresBytesAfterTheTerminator) {
    const char with_tail[] = {'A', 'B', 'C', '\0', 'X', 'Y', '\0'};
    // Same slot as "ABC": the hash stops at the first zero byte.
    EXPECT_EQ(frameindex::name_hash(with_tail), 514);
}

// The k-th probe adds k to the previous slot. A slot past the last one, 1023, becomes 0 rather
// than wrapping around: 1022 + 7 gives 0, not 5, and from 1023 the first probe already gives 0.
TEST(ProbeSequence, RestartsAtZeroPastTheTableEnd) {
    const std::vector<int> from_1001 = {1001, 1002, 1004, 1007, 1011, 1016, 1022, 0, 8, 17, 27};
    const std::vector<int> from_1023 = {1023, 0, 2, 5, 9, 14};
    for (const auto& expected : {from_1001, from_1023}) {
        int slot = expected[0];
        for (std::size_t k = 1; k < expected.size(); ++k) {
            slot = frameindex::next_probe(slot, static_cast<int>(k));
            EXPECT_EQ(slot, expected[k]) << "probe " << k << " from " << expected[0];
        }
    }
    // 0 + 1024 is past the end, so the probe returns to 0.
    EXPECT_EQ(frameindex::next_probe(0, 1024), 0);
}

class FrameIndex : public FreshModule {};

TEST_F(FrameIndex, CollidingNamesTakeSuccessiveProbeSlots) {
    // Nine names hashing to 1001 wrap round the table end; a tenth, missing,
    // name passes all nine and ends at the empty slot 17.
    std::vector<IndexEntry> entries;
    // 0x43 to 0x63 in steps of 4 gives nine names with a 0xE9 first byte and a distinct value
    // each.
    for (int low = 0x43; low <= 0x63; low += 4) {
        entries.push_back({bytes({0xE9, low}), 100 + low});
    }
    ASSERT_EQ(DLLInitANM(write_index(entries).c_str()), 1);
    // The probe sequence from 1001, as traced in ProbeSequence.
    const int expected_slots[] = {1001, 1002, 1004, 1007, 1011, 1016, 1022, 0, 8};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A slot holds the entry's position plus one, which leaves 0 meaning empty.
        EXPECT_EQ(module_state.frame_index.slots[expected_slots[i]], static_cast<int>(i) + 1);
        EXPECT_EQ(DLLOpenFrame(entries[i].name.c_str()), entries[i].frame_value);
    }
    int probes = 0;
    EXPECT_EQ(frameindex::find_name(module_state.frame_index.slots, module_state.frame_index.names,
                                    bytes({0xE9, 0x67}).c_str(), &probes),
              -1);
    // Nine occupied slots and then the empty slot 17 make ten probes.
    EXPECT_EQ(probes, 10);
    EXPECT_EQ(DLLOpenFrame(bytes({0xE9, 0x67}).c_str()), -1);
}

// "ABC" takes 514, so "ABCD", which hashes to 514 as well, moves to the first probe, 515.
TEST_F(FrameIndex, SmallCollisionsAreEachFound) {
    const std::vector<IndexEntry> entries = {
        {"ABC", 1}, {"ABCD", 2}, {bytes({0xFF, 0x43}), 3}, {bytes({0xFF, 0x47}), 4}, {"A", 5},
        {"B", 6},   {"C", 7}};
    ASSERT_EQ(DLLInitANM(write_index(entries).c_str()), 1);
    EXPECT_EQ(module_state.frame_index.slots[514], 1);
    EXPECT_EQ(module_state.frame_index.slots[515], 2);
    EXPECT_EQ(module_state.frame_index.slots[1023], 3);
    for (const IndexEntry& e : entries)
        EXPECT_EQ(DLLOpenFrame(e.name.c_str()), e.frame_value) << e.name;
}

// Queries go through the same rewrite as FrameNameRewrite below, while stored names stay as
// written. So stored "M\\XYE1.CMP" (13) is never returned: its query becomes "M\\XYD1.CMP" and
// finds 12.
TEST_F(FrameIndex, RewritesTheQueryButNeverTheStoredNames) {
    const std::vector<IndexEntry> entries = {
        {"P\\PAUSE.CMP", 10}, {"P\\BREAK.CMP", 11}, {"M\\XYD1.CMP", 12}, {"M\\XYE1.CMP", 13},
        {"M\\KAP07.AVI", 14}, {"M\\CHDX", 15},      {"M\\K", 16},        {"p\\break.cmp", 17},
        {"M\\XYe1.CMP", 18},  {"MX\\CHAP", 19}};
    ASSERT_EQ(DLLInitANM(write_index(entries).c_str()), 1);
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
    for (const Case& c : cases) EXPECT_EQ(DLLOpenFrame(c.query), c.value) << c.query;
}

// Each input maps to its expected rewrite, and every call must answer true. The exact name
// "P\\BREAK.CMP" becomes "P\\PAUSE.CMP", while lower-case names and other prefixes come out
// unchanged.
TEST(FrameNameRewrite, MovesTheTailLeftAfterDroppingTheFourthCharacter) {
    char out[64];
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"M\\CHAP07.AVI", "M\\KAP07.AVI"},
        {"M\\XYE1.CMP", "M\\XYD1.CMP"},
        {"M\\CHEX", "M\\CHDX"},
        {"P\\BREAK.CMPX", "P\\BRDAK.CMPX"},
        {"M\\C", "M\\K"},
        {"M\\CH", "M\\K"},
        {"p\\break.cmp", "p\\break.cmp"},
        {"MX\\CHAP", "MX\\CHAP"},
        {"", ""},
        {"M", "M"},
        {"M\\", "M\\"},
        {"P\\BREAK.CMP", "P\\PAUSE.CMP"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(frameindex::rewrite_frame_name(c.in, out)) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

// The lookup rewrites the query, but it does so without touching the caller's array.
TEST_F(FrameIndex, LeavesTheCallersTextUnchanged) {
    init_module();
    char name[] = "M\\CHAP01.AVI";
    EXPECT_EQ(DLLOpenFrame(name), 1);
    EXPECT_STREQ(name, "M\\CHAP01.AVI");
}

TEST_F(FrameIndex, TheFirstOfDuplicateNamesWins) {
    // The duplicate does not make loading fail.
    ASSERT_EQ(DLLInitANM(write_index({{"DUP", 1}, {"X", 2}, {"DUP", 3}}).c_str()), 1);
    EXPECT_EQ(DLLOpenFrame("DUP"), 1);
}

TEST_F(FrameIndex, StoresValuesWithTheBiasRemovedModulo32Bits) {
    const std::vector<IndexEntry> entries = {
        {"MIN", INT32_MIN}, {"MAX", INT32_MAX}, {"NEG", -2}, {"ZERO", 0}, {"MINUS", -1}};
    ASSERT_EQ(DLLInitANM(write_index(entries).c_str()), 1);
    for (const IndexEntry& e : entries) EXPECT_EQ(DLLOpenFrame(e.name.c_str()), e.frame_value);
    // Any stored value gives a frame value, whatever the bias makes of it.
    std::vector<unsigned char> raw;
    // As this file is built: a 16-bit entry count, then a 16-bit name length, the scrambled name
    // bytes and a 32-bit stored value.
    frameindex::append_16(raw, 1);
    frameindex::append_16(raw, 1);
    raw.push_back('Q' ^ frameindex::scramble_key);
    frameindex::append_32(raw, 0);
    // Clears the index loaded above before loading the raw file.
    reset_module_state();
    ASSERT_EQ(DLLInitANM(write_file("raw.idx", raw).c_str()), 1);
    // The subtraction is done unsigned, so its wrap is defined, and the result is then converted
    // to a 32-bit signed value.
    EXPECT_EQ(DLLOpenFrame("Q"), static_cast<std::int32_t>(0u - frameindex::value_bias));
}

TEST_F(FrameIndex, NameLengthsUpToThirtyOneLoadWhole) {
    const std::string longest(31, 'N');
    ASSERT_EQ(DLLInitANM(write_index({{longest, 31}, {"", 0 + 7}}).c_str()), 1);
    EXPECT_EQ(DLLOpenFrame(longest.c_str()), 31);
    EXPECT_EQ(DLLOpenFrame(""), 7);  // the empty name starts at slot 0 as well
}

TEST_F(FrameIndex, AStoredZeroByteEndsTheNameButNotTheEntry) {
    // "AB", then a byte that unscrambles to 0, then "CD": the name is "AB" and
    // the next entry is still read from the right place.
    const std::string with_key_byte =
        std::string("AB") + static_cast<char>(frameindex::scramble_key) + "CD";
    std::vector<unsigned char> raw;
    // Three entries, with the middle one written by hand.
    frameindex::append_16(raw, 3);
    frameindex::append_entry(raw, with_key_byte, 1);
    frameindex::append_16(raw, 3);
    raw.push_back('X' ^ frameindex::scramble_key);
    raw.push_back(0);
    raw.push_back('Y' ^ frameindex::scramble_key);
    // store_value applies the bias, so the lookup below answers 2, unlike the raw 0 stored at 817.
    frameindex::append_32(raw, frameindex::store_value(2));
    frameindex::append_entry(raw, "NEXT", 3);
    ASSERT_EQ(DLLInitANM(write_file("zero.idx", raw).c_str()), 1);
    EXPECT_EQ(DLLOpenFrame("AB"), 1);
    // The full five-byte text is not stored, because loading cut the name short.
    EXPECT_EQ(DLLOpenFrame(with_key_byte.c_str()), -1);
    // The entry's stored length of 3 still moves reading past "Y", so "NEXT" is read from the
    // right place.
    EXPECT_EQ(DLLOpenFrame("X"), 2);
    EXPECT_EQ(DLLOpenFrame("NEXT"), 3);
}

TEST_F(FrameIndex, OverlongAndNullNamesAreNotFound) {
    init_module();
    const std::string long_name(64, 'M');
    EXPECT_EQ(DLLOpenFrame(long_name.c_str()), -1);
    EXPECT_EQ(DLLOpenFrame(nullptr), -1);
}

TEST_F(FrameIndex, AProbeWalkAlwaysEnds) {
    // 1024 names with one hash: insertion places those the sequence reaches
    // within its probe bound; the rest stay out, and every lookup ends.
    std::vector<IndexEntry> entries;
    for (int i = 0; i < 1024; ++i) {
        // A word written twice XORs itself away: every such name hashes to 0.
        const std::string word = bytes({0x21 + i % 94, 0x21 + i / 94});
        entries.push_back({word + word, i});
    }
    for (const auto& e : entries) ASSERT_EQ(frameindex::name_hash(e.name.c_str()), 0);
    ASSERT_EQ(DLLInitANM(write_index(entries).c_str()), 1);
    int placed = 0;
    for (int slot = 0; slot < frameindex::slot_count; ++slot)
        placed += module_state.frame_index.slots[slot] != 0;
    // Only a range is required, not an exact count of placed names.
    EXPECT_GE(placed, 458);
    EXPECT_LE(placed, 555);
    int found = 0;
    for (const auto& e : entries) found += DLLOpenFrame(e.name.c_str()) == e.frame_value;
    // Each placed name is found with its own value, and no unplaced name is found.
    EXPECT_EQ(found, placed);
    EXPECT_EQ(DLLOpenFrame("AAAA"), -1);  // hashes to 0, misses: walks to the bound
}

// The table is built with each start slot remembering how far its probe
// sequence is full; every entry must still land where its own walk from the
// start slot puts it.
TEST(NameTable, BuildingMatchesOneFullWalkPerEntry) {
    std::vector<std::string> names;
    for (int i = 0; i < 700; ++i) {
        const std::string word = bytes({0x21 + i % 94, 0x21 + i / 94});
        // Every third name is a doubled word that hashes to 0. The others, "F" followed by i %
        // 400, repeat for some i (1 and 401, for example), so duplicates are covered too.
        names.push_back(i % 3 == 0 ? word + word
                                   : std::string("F").append(std::to_string(i % 400)));
    }
    names.push_back(std::string(31, 'Q'));
    std::vector<char*> pointers;
    for (auto& name : names) pointers.push_back(name.data());
    // The null pointer ends the name list.
    pointers.push_back(nullptr);

    // Zero-initialised, so only the entry count and the names are set before the build.
    frameindex::LoadedIndex index{};
    index.entry_count = static_cast<std::int16_t>(names.size());
    index.names = pointers.data();
    ASSERT_TRUE(frameindex::build_name_table(&index));
    std::vector<std::int16_t> walked(frameindex::slot_count, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The comparison table is built by inserting each name with its own full walk, in the same
        // order.
        frameindex::insert_name(walked.data(), names[i].c_str(), static_cast<int>(i));
    }
    for (int slot = 0; slot < frameindex::slot_count; ++slot) {
        EXPECT_EQ(index.slots[slot], walked[static_cast<std::size_t>(slot)]) << "slot " << slot;
    }
    // The build allocated the slots, and they are released here with std::free.
    std::free(index.slots);
}

}  // namespace
}  // namespace zq::test
