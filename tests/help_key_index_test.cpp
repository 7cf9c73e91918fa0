// The help lookup's index against the scan it replaces: the same answer for
// every key of the course, every title key of the catalogue, misses,
// overlong and empty keys, and every short text over the keys' characters;
// and the same over tables of the tests' own, with an index made for each the
// way the module makes the course's. The course's answers through
// DLLGetContextHelp are judged in context_help_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue_title_keys.h"
#include "help_scan_oracle.h"
#include "queries/help_index.h"

namespace zq::test {
namespace {

// Every text of up to `longest` characters over `alphabet`.
std::vector<std::string> every_text(const std::string& alphabet, std::size_t longest) {
    std::vector<std::string> texts = {""};
    for (std::size_t from = 0; from < texts.size(); ++from) {
        if (texts[from].size() == longest) continue;
        for (const char c : alphabet) texts.push_back(texts[from] + c);
    }
    return texts;
}

// Each key as it stands, and changed the ways the rules look at it.
std::vector<std::string> around_keys(const std::vector<std::string>& keys) {
    std::vector<std::string> texts;
    for (const std::string& key : keys) {
        for (const char* tail :
             {"", ".", "..", ".1", ".9", ".10", "a", "a.1", ".3a", "A", "0", "1"}) {
            texts.push_back(key + tail);
        }
        texts.push_back(key.substr(0, key.size() / 2));
        texts.push_back("a" + key);
        if (!key.empty()) texts.push_back(key.substr(1));
    }
    return texts;
}

void expect_index_answers_as_the_scan(const HelpKeyEntry* table, const HelpKeyIndexView& index,
                                      const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        ASSERT_EQ(find_help_context(index, key.c_str()), scan_help_keys(table, key.c_str()))
            << "help key \"" << key << "\"";
    }
}

std::vector<std::string> table_keys(const HelpKeyEntry* table) {
    std::vector<std::string> keys;
    for (const HelpKeyEntry* entry = table; entry->context_number > 0; ++entry) {
        keys.emplace_back(entry->key);
    }
    return keys;
}

TEST(HelpKeyIndex, AnswersAsTheScanForTheCourse) {
    const std::vector<std::string> keys = table_keys(help_keys);
    ASSERT_FALSE(keys.empty());
    const std::vector<std::string> titles = catalogue_title_keys();
    ASSERT_GT(titles.size(), 200u);
    for (const std::string& key : titles) {
        EXPECT_NE(find_help_context(help_key_index, key.c_str()), -1) << key;
    }

    std::vector<std::string> texts = keys;
    texts.insert(texts.end(), titles.begin(), titles.end());
    for (const std::vector<std::string>& more : {around_keys(keys), around_keys(titles),
                                                 every_text("0125.aA", 4), every_text("19.a", 6)}) {
        texts.insert(texts.end(), more.begin(), more.end());
    }
    // Misses, the longest keys that fit, and the first ones that do not.
    for (const char* key : {"120",
                            "28",
                            "5A",
                            "0",
                            "999",
                            "7b",
                            "120.9.9",
                            "200a",
                            "28.1",
                            "abc",
                            "x",
                            "1a1",
                            "9999a",
                            "0.1",
                            "12345",
                            "111111111111111",
                            "11111111111111a",
                            "101.30000000000",
                            "5a.345678901234",
                            "101.3aaaaaaaaaa",
                            "101.3aaaaaaaaaaa",
                            "4.1000000000000000",
                            "1111111111111111",
                            ".",
                            "..",
                            "a",
                            ".a",
                            "a.",
                            "\xE1",
                            "4.1\xE1"}) {
        texts.emplace_back(key);
    }
    texts.push_back("4.1" + std::string(200, '1'));
    expect_index_answers_as_the_scan(help_keys, help_key_index, texts);
}

// The scan ends at the first entry whose number is 0 or below; the index is
// made from the same entries.
TEST(HelpKeyIndex, EndsWhereTheTableEnds) {
    static constexpr HelpKeyEntry closing_only[] = {{"", 0}};
    static constexpr auto closing_only_index = make_help_key_index(closing_only);
    for (const char* key : {"", "4.1", "1", "5a"}) {
        EXPECT_EQ(find_help_context(closing_only_index.view(), key), -1) << key;
    }

    static constexpr HelpKeyEntry cut_short[] = {{"7", 10}, {"8", -2}, {"9", 30}, {"", 0}};
    static constexpr auto cut_short_index = make_help_key_index(cut_short);
    const HelpKeyIndexView index = cut_short_index.view();
    EXPECT_EQ(find_help_context(index, "7"), 10);
    EXPECT_EQ(find_help_context(index, "7.2"), 10);
    EXPECT_EQ(find_help_context(index, "8"), -1);
    EXPECT_EQ(find_help_context(index, "9"), -1);
}

// Tables the course's checks would refuse, so that the index owes nothing to
// the course's shapes: duplicate keys, the empty key with a number, keys
// beginning with "." or "a", stems shared across forms, a 16-character key
// that only the letter rewrite of a 15-character help key reaches, and keys
// too long to be reached whole.
constexpr HelpKeyEntry odd_table[] = {
    {"5.1", 11},
    {"5a", 12},
    {"5..", 13},
    {"5", 14},
    {"5.1", 15},
    {"5..", 16},
    {"", 17},
    {".2", 18},
    {".", 19},
    {"..", 20},
    {"a", 21},
    {"a..", 22},
    {"ab.1", 23},
    {"12a", 24},
    {"12..", 25},
    {"12.a", 26},
    {"12", 27},
    {"3a", 28},
    {"3..", 29},
    {"3a..", 30},
    {"12345678901234..", 31},
    {"1234567890123.45", 32},
    {"123456789012345678", 33},
    {"7.123456789012345678", 34},
    {"7", 35},
    {"8aa", 36},
    {"8a..", 37},
    {"8..", 38},
    {"", 0},
};
constexpr auto odd_index = make_help_key_index(odd_table);

TEST(HelpKeyIndex, AnswersAsTheScanOverOddTables) {
    const std::vector<std::string> keys = table_keys(odd_table);
    std::vector<std::string> texts = keys;
    for (const std::vector<std::string>& more :
         {around_keys(keys), every_text("1235.a", 5), every_text("8.a", 6),
          std::vector<std::string>{"12345678901234a", "12345678901234ab", "1234567890123.4",
                                   "123456789012345", "7.1234567890123"}}) {
        texts.insert(texts.end(), more.begin(), more.end());
    }
    expect_index_answers_as_the_scan(odd_table, odd_index.view(), texts);
}

TEST(HelpKeyIndex, AnswersAsTheScanOverRandomTables) {
    constexpr std::size_t entries = 24;
    const std::vector<std::string> texts = every_text("12.a", 5);
    std::mt19937 random(20260522u);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("table " + std::to_string(round));
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < entries; ++i) {
            std::string key;
            const auto length = random() % 6;
            for (std::size_t c = 0; c < length; ++c) key += "12.a"[random() % 4];
            keys.push_back(key);
        }
        HelpKeyEntry table[entries + 1] = {};
        for (std::size_t i = 0; i < entries; ++i) {
            // Now and then a number that ends the table early.
            const int number = random() % 40 == 0 ? 0 : static_cast<int>(100 + i);
            table[i] = {keys[i].c_str(), static_cast<std::int16_t>(number)};
        }
        table[entries] = {"", 0};
        const auto index = make_help_key_index(table);
        expect_index_answers_as_the_scan(table, index.view(), texts);
    }
}

}  // namespace
}  // namespace zq::test
