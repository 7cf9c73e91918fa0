// The index DLLOpenFrame searches, held against the walk over the name table
// it stands in for: for every name of a table, the queries that rewrite onto
// it, and names not in it, both must give the same entry. The tables are the
// hostile ones: names bunched on one start slot past the probe bound,
// duplicates on both sides of that bound, walks that run past the table's end,
// names of every length around the index's word boundaries and bytes above
// 0x7F, and names that collide in the index's own hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frameindex/lookup/name_lookup.h"
#include "frameindex/reader/frame_name.h"
#include "frameindex/reader/index_format.h"
#include "frameindex/reader/index_reader.h"
#include "frameindex/reader/name_table.h"
#include "fuzz/reference_model.h"

namespace zq::test {
namespace {

// A word written twice XORs itself away: all these start their walk at slot 0.
std::string at_slot_0(int i) {
    const std::string word = {static_cast<char>(0x21 + i % 94), static_cast<char>(0x21 + i / 94)};
    return word + word;
}

// The queries that can find `stored`: itself, and those that rewrite onto it.
std::vector<std::string> asked_for(const std::string& stored) {
    std::vector<std::string> queries = {stored};
    if (stored.size() >= 5 && stored[1] == '\\' && stored[4] == 'D') {
        queries.push_back(stored);
        queries.back()[4] = 'E';
    }
    if (stored.size() >= 3 && stored[1] == '\\' && stored[2] == 'K') {
        queries.push_back(stored.substr(0, 2) + "CH" + stored.substr(3));
    }
    return queries;
}

// The name table and the lookup index over names in file order, each entry's
// frame value its entry number, as loading builds them.
class Tables {
public:
    explicit Tables(std::vector<std::string> names) : names_(std::move(names)) {
        for (std::string& name : names_) pointers_.push_back(name.data());
        pointers_.push_back(nullptr);
        for (std::size_t i = 0; i <= names_.size(); ++i) {
            values_.push_back(i < names_.size() ? static_cast<std::int32_t>(i) : 0);
        }
        loaded_.entry_count = static_cast<std::int16_t>(names_.size());
        loaded_.names = pointers_.data();
        loaded_.values = values_.data();
        EXPECT_TRUE(frameindex::build_name_table(&loaded_));
        frameindex::build_lookup_index(loaded_.slots, loaded_.names, index_.get());
    }
    ~Tables() { std::free(loaded_.slots); }
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // The entry the walk finds for the query once rewritten, or -1.
    int walked(const std::string& query) const {
        char rewritten[frameindex::max_frame_name_length + 1];
        if (!frameindex::rewrite_frame_name(query.c_str(), rewritten)) return -1;
        return frameindex::find_name(loaded_.slots, loaded_.names, rewritten);
    }
    int looked_up(const std::string& query) const {
        return frameindex::find_frame(*index_, loaded_, query.c_str());
    }

private:
    std::vector<std::string> names_;
    std::vector<char*> pointers_;
    std::vector<std::int32_t> values_;
    frameindex::LoadedIndex loaded_{};
    std::unique_ptr<frameindex::LookupIndex> index_ = std::make_unique<frameindex::LookupIndex>();
};

// Checks that the index answers every name, every query that rewrites onto
// one, and every other query as the walk does; answers how many were found.
int expect_index_finds_what_the_walk_finds(const std::vector<std::string>& names,
                                           const std::vector<std::string>& others) {
    const Tables tables(names);
    std::vector<std::string> queries = others;
    for (const std::string& name : names) {
        for (const std::string& query : asked_for(name)) queries.push_back(query);
    }
    int found = 0;
    for (const std::string& query : queries) {
        const int walked = tables.walked(query);
        EXPECT_EQ(tables.looked_up(query), walked) << "\"" << query << "\"";
        found += walked >= 0 ? 1 : 0;
    }
    return found;
}

// Names of every length from 0 to 31, each in two spellings: printable
// bytes, and bytes above 0x7F. The queries change each name's last byte,
// add a byte, drop one, and ask for names of 32 to 70 characters; the longest
// stored names are reached by queries of 32 characters that the rewriting
// shortens, and a query of 33 that it shortens is still too long.
std::pair<std::vector<std::string>, std::vector<std::string>> names_of_every_length() {
    std::vector<std::string> names;
    std::vector<std::string> misses;
    for (std::size_t length = 0; length <= frameindex::max_name_length; ++length) {
        std::string printable;
        std::string high;
        for (std::size_t i = 0; i < length; ++i) {
            printable.push_back(static_cast<char>('A' + (length + i) % 26));
            high.push_back(static_cast<char>(0x80 + (length * 7 + i * 13) % 0x80));
        }
        for (const std::string& name : {printable, high}) {
            names.push_back(name);
            if (!name.empty()) {
                std::string changed = name;
                changed.back() = static_cast<char>(changed.back() ^ 0x01);
                misses.push_back(changed);
                misses.push_back(name.substr(0, name.size() - 1));
            }
            misses.push_back(name + "X");
        }
    }
    const std::string k31 = "M\\K" + std::string(28, 'Z');
    names.push_back(k31);
    names.push_back("M\\XYD" + std::string(26, '\xE9'));
    misses.push_back("M\\CH" + std::string(28, 'Z'));  // 32 characters, finds k31
    misses.push_back("M\\CH" + std::string(29, 'Z'));  // 33, rewritten still 32
    for (std::size_t length = 32; length <= 70; ++length) {
        misses.push_back(std::string(length, 'A'));
        misses.push_back(k31 + std::string(length - 31, 'Z'));
    }
    return {names, misses};
}

TEST(LookupIndex, FindsWhatTheWalkFinds) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> others;
    };
    std::vector<Case> cases = {
        {"nine names from 1001, round the table end",
         {"\xE9\x43", "\xE9\x47", "\xE9\x4B", "\xE9\x4F", "\xE9\x53", "\xE9\x57", "\xE9\x5B",
          "\xE9\x5F", "\xE9\x63"},
         {"\xE9\x67", ""}},
        {"one-character names, the empty name and duplicates",
         {"A", "B", "", "A", "ABC", "ABCD", "", "B", std::string(31, 'Z')},
         {"C", "AB", std::string(30, 'Z'), std::string(63, 'Z')}},
        {"rewriting targets, and stored names no query reaches",
         {"P\\PAUSE.CMP", "P\\BREAK.CMP", "M\\XYD1.CMP", "M\\XYE1.CMP", "M\\KAP07.AVI", "M\\CHDX",
          "M\\K", "p\\break.cmp", "M\\XYe1.CMP", "MX\\CHAP"},
         {"P\\BREAK.CMPX", "M\\KEX", "M\\CH", "M\\C", "M\\CE", "M\\"}},
    };
    auto [every_length, longer_and_changed] = names_of_every_length();
    cases.push_back({"every length 0 to 31, bytes above 0x7F", every_length, longer_and_changed});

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
        EXPECT_GT(expect_index_finds_what_the_walk_finds(c.names, c.others), 0);
    }
}

// The index's own path, rewriting included, against answers written down by
// hand: each case's query finds the entry stored under the name it is looked
// up under, although the query itself is stored too, after it. Names longer
// than an index file holds are left out.
TEST(LookupIndex, GivesTheHandWrittenRewritings) {
    std::vector<fuzz::reference::RewriteCase> cases;
    for (const auto& c : fuzz::reference::rewrite_cases) {
        if (std::strlen(c.looked_up) <= frameindex::max_name_length) cases.push_back(c);
    }
    std::vector<std::string> names;
    std::map<std::string, int> entry_of;
    for (const auto& c : cases) {
        if (entry_of.emplace(c.looked_up, static_cast<int>(names.size())).second) {
            names.emplace_back(c.looked_up);
        }
    }
    for (const auto& c : cases) {
        if (entry_of.count(c.query) == 0 && std::strlen(c.query) <= frameindex::max_name_length) {
            names.emplace_back(c.query);
        }
    }
    const Tables tables(names);
    for (const auto& c : cases) {
        EXPECT_EQ(tables.looked_up(c.query), entry_of.at(c.looked_up)) << c.query;
    }
}

// The hash the index files a name under.
std::uint32_t hash_of(const std::string& name) {
    using frameindex::lookup_words;
    return frameindex::lookup_hash(frameindex::name_words<lookup_words>(name.data(), name.size()));
}

TEST(LookupIndex, NamesOfOneProbeRunAreEachFound) {
    // Names whose hashes all choose the index's last slot: their run wraps
    // round to slot 0, and a miss on the same slot passes all of them.
    const std::uint32_t last_slot = frameindex::lookup_slot_mask;
    std::vector<std::string> names;
    std::vector<std::string> misses;
    for (unsigned n = 0; names.size() < 64 || misses.size() < 2; ++n) {
        const std::string name = std::string("F").append(std::to_string(n));
        if ((hash_of(name) & last_slot) != last_slot) continue;
        (names.size() < 64 ? names : misses).push_back(name);
    }
    EXPECT_EQ(expect_index_finds_what_the_walk_finds(names, misses), 64);
}

TEST(LookupIndex, NamesOfOneSlotAndCheckAreToldApartByTheirBytes) {
    // Two names of one length whose hashes agree in the slot and in the
    // check: only the comparison of their bytes tells them apart.
    std::map<std::pair<std::uint32_t, std::uint16_t>, std::string> seen;
    std::vector<std::string> pair;
    for (unsigned n = 0; pair.empty() && n < 1000000; ++n) {
        std::string name = std::string("N").append(std::to_string(10000000 + n));
        const std::uint32_t hash = hash_of(name);
        const auto [at, added] = seen.try_emplace(
            {hash & frameindex::lookup_slot_mask, frameindex::lookup_check(hash, name.size())},
            name);
        if (!added) pair = {at->second, name};
    }
    ASSERT_EQ(pair.size(), 2u) << "no two names of one slot and check";
    EXPECT_EQ(expect_index_finds_what_the_walk_finds({pair[0]}, {pair[1]}), 1);
    EXPECT_EQ(expect_index_finds_what_the_walk_finds({pair[1]}, {pair[0]}), 1);
    EXPECT_EQ(expect_index_finds_what_the_walk_finds({pair[0], pair[1]}, {}), 2);
}

}  // namespace
}  // namespace zq::test
