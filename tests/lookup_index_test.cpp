// The index DLLOpenFrame searches, held against the walk over the name table
// it stands in for: for every name of a table and for names not in it, both
// must give the same entry. The tables are the hostile ones: names bunched on
// one start slot past the probe bound, duplicates on both sides of that
// bound, walks that run past the table's end, and names that all share one
// probe run of the index itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frameindex/lookup/name_lookup.h"
#include "frameindex/reader/index_format.h"
#include "frameindex/reader/index_reader.h"
#include "frameindex/reader/name_table.h"

namespace zq::test {
namespace {

// A word written twice XORs itself away: all these start their walk at slot 0.
std::string at_slot_0(int i) {
    const std::string word = {static_cast<char>(0x21 + i % 94), static_cast<char>(0x21 + i / 94)};
    return word + word;
}

// Builds the name table and the index over `names` in file order, and checks
// that the index answers every name and every miss as the walk does.
void expect_index_finds_what_the_walk_finds(std::vector<std::string> names,
                                            const std::vector<std::string>& misses) {
    std::vector<char*> pointers;
    for (std::string& name : names) pointers.push_back(name.data());
    pointers.push_back(nullptr);
    frameindex::LoadedIndex loaded{};
    loaded.entry_count = static_cast<std::int16_t>(names.size());
    loaded.names = pointers.data();
    ASSERT_TRUE(frameindex::build_name_table(&loaded));
    const auto index = std::make_unique<frameindex::LookupIndex>();
    frameindex::build_lookup_index(loaded.slots, loaded.names, index.get());

    int found = 0;
    std::vector<std::string> queries = names;
    queries.insert(queries.end(), misses.begin(), misses.end());
    for (const std::string& query : queries) {
        const int walked = frameindex::find_name(loaded.slots, loaded.names, query.c_str());
        EXPECT_EQ(frameindex::find_entry(*index, loaded.names, query.c_str()), walked)
            << "\"" << query << "\"";
        found += walked >= 0 ? 1 : 0;
    }
    EXPECT_GT(found, 0);
    std::free(loaded.slots);
}

TEST(LookupIndex, FindsWhatTheWalkFinds) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> misses;
    };
    std::vector<Case> cases = {
        {"nine names from 1001, round the table end",
         {"\xE9\x43", "\xE9\x47", "\xE9\x4B", "\xE9\x4F", "\xE9\x53", "\xE9\x57", "\xE9\x5B",
          "\xE9\x5F", "\xE9\x63"},
         {"\xE9\x67", ""}},
        {"one-character names, the empty name and duplicates",
         {"A", "B", "", "A", "ABC", "ABCD", "", "B", std::string(31, 'Z')},
         {"C", "AB", std::string(30, 'Z'), std::string(63, 'Z')}},
    };

    // 1024 names of one start slot: the walk reaches 525 slots, so the names
    // after the 525th find none and are never found. Duplicates stand on both
    // sides of that bound, and one name first comes only after it.
    Case bunched{"1024 names of one start slot, duplicates past the bound", {}, {"AAAA"}};
    for (int i = 0; i < 1024; ++i) bunched.names.push_back(at_slot_0(i));
    bunched.names[100] = bunched.names[3];    // both placed: the first wins
    bunched.names[700] = bunched.names[4];    // the copy found no slot
    bunched.names[900] = bunched.names[800];  // neither found a slot
    cases.push_back(bunched);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_index_finds_what_the_walk_finds(c.names, c.misses);
    }
}

TEST(LookupIndex, NamesOfOneProbeRunAreEachFound) {
    // Names whose hashes all choose the index's last slot: their run wraps
    // round to slot 0, and a miss on the same slot passes all of them.
    const std::uint32_t last_slot = frameindex::lookup_slot_count - 1;
    std::vector<std::string> names;
    std::vector<std::string> misses;
    for (unsigned n = 0; names.size() < 64 || misses.size() < 2; ++n) {
        const std::string name = std::string("F").append(std::to_string(n));
        if ((frameindex::lookup_hash(name.c_str()) & last_slot) != last_slot) continue;
        (names.size() < 64 ? names : misses).push_back(name);
    }
    expect_index_finds_what_the_walk_finds(names, misses);
}

}  // namespace
}  // namespace zq::test
