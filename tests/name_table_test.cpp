// The name table's inner workings: the start slot of a name, the probe
// sequence, which slot each entry takes, the two ways of building the table,
// the words a name is read into, and the rewriting of a query. What the player sees of them is
// judged through the exports in frame_lookup_test.cpp and hostile_index_test.cpp.
#include "frameindex/reader/name_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frameindex/reader/frame_name.h"
#include "frameindex/reader/index_format.h"
#include "frameindex/reader/index_reader.h"

namespace zq::test {
namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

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
    EXPECT_EQ(frameindex::name_hash(with_tail), 514);
}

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
    EXPECT_EQ(frameindex::next_probe(0, 1024), 0);
}

// A name table built over these names, the way loading builds it.
struct BuiltTable {
    std::vector<std::string> names;
    std::vector<char*> pointers;
    frameindex::LoadedIndex index{};

    explicit BuiltTable(std::vector<std::string> n) : names(std::move(n)) {
        for (auto& name : names) pointers.push_back(name.data());
        pointers.push_back(nullptr);
        index.entry_count = static_cast<std::int16_t>(names.size());
        index.names = pointers.data();
        EXPECT_TRUE(frameindex::build_name_table(&index));
    }
    ~BuiltTable() { std::free(index.slots); }
    BuiltTable(const BuiltTable&) = delete;
    BuiltTable& operator=(const BuiltTable&) = delete;
};

TEST(NameTable, CollidingNamesTakeTheSlotsOfTheirWalkInFileOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<int> slots;  // of each name, in file order
        std::string missing;     // a name with the same start, not in the table
        int probes_to_miss;      // slots its lookup visits before the empty one
    };
    const Case cases[] = {
        {"nine names from 1001, round the table end",
         {bytes({0xE9, 0x43}), bytes({0xE9, 0x47}), bytes({0xE9, 0x4B}), bytes({0xE9, 0x4F}),
          bytes({0xE9, 0x53}), bytes({0xE9, 0x57}), bytes({0xE9, 0x5B}), bytes({0xE9, 0x5F}),
          bytes({0xE9, 0x63})},
         {1001, 1002, 1004, 1007, 1011, 1016, 1022, 0, 8},
         bytes({0xE9, 0x67}),
         10},
        {"small collisions: 514, 1023 and 0",
         {"ABC", "ABCD", bytes({0xFF, 0x43}), bytes({0xFF, 0x47}), "A", "B", "C"},
         {514, 515, 1023, 0, 1, 3, 6},
         "D",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltTable table(c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(table.index.slots[c.slots[i]], static_cast<int>(i) + 1) << "entry " << i;
            EXPECT_EQ(
                frameindex::find_name(table.index.slots, table.index.names, c.names[i].c_str()),
                static_cast<int>(i));
        }
        int probes = 0;
        EXPECT_EQ(
            frameindex::find_name(table.index.slots, table.index.names, c.missing.c_str(), &probes),
            -1);
        EXPECT_EQ(probes, c.probes_to_miss);
    }
}

// The table is built with each start slot remembering how far its probe
// sequence is full; every entry must still land where its own walk from the
// start slot puts it.
TEST(NameTable, BuildingMatchesOneFullWalkPerEntry) {
    std::vector<std::string> names;
    for (int i = 0; i < 700; ++i) {
        const std::string word = bytes({0x21 + i % 94, 0x21 + i / 94});
        names.push_back(i % 3 == 0 ? word + word
                                   : std::string("F").append(std::to_string(i % 400)));
    }
    names.push_back(std::string(31, 'Q'));
    std::vector<char*> pointers;
    for (auto& name : names) pointers.push_back(name.data());
    pointers.push_back(nullptr);

    frameindex::LoadedIndex index{};
    index.entry_count = static_cast<std::int16_t>(names.size());
    index.names = pointers.data();
    ASSERT_TRUE(frameindex::build_name_table(&index));
    std::vector<std::int16_t> walked(frameindex::slot_count, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        frameindex::insert_name(walked.data(), names[i].c_str(), static_cast<int>(i));
    }
    for (int slot = 0; slot < frameindex::slot_count; ++slot) {
        EXPECT_EQ(index.slots[slot], walked[static_cast<std::size_t>(slot)]) << "slot " << slot;
    }
    std::free(index.slots);
}

// Every length up to 64, each name alone in a heap block of its exact size,
// so that a read past its end is caught by the sanitizers; bytes above 0x7F
// among them.
TEST(NameWords, HoldEachByteInItsPlaceAndZerosAfter) {
    constexpr std::size_t words = 8;
    const auto byte_at = [](std::size_t i) {
        return static_cast<unsigned char>(i % 3 == 0 ? 0x80 + i : 0x21 + i);
    };
    for (std::size_t length = 0; length <= 8 * words; ++length) {
        const auto name = std::make_unique<char[]>(length);
        for (std::size_t i = 0; i < length; ++i) name[i] = static_cast<char>(byte_at(i));
        const auto read = frameindex::name_words<words>(name.get(), length);
        for (std::size_t i = 0; i < 8 * words; ++i) {
            const auto got = (read.word[i / 8] >> (8 * (i % 8))) & 0xFF;
            ASSERT_EQ(got, i < length ? byte_at(i) : 0u) << "length " << length << ", byte " << i;
        }
    }
}

}  // namespace
}  // namespace zq::test
