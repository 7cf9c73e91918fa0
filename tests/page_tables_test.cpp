// The page tables against the course facts that the player and the queries
// rely on and that the compile-time checks beside the tables do not pin down:
// the exact texts the course quotes, which topics exist and how many pages
// each has, and the one stored text shared by two entries.
#include "catalogue/page_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/topic_number.h"

namespace zq {
namespace {

// Marks where one topic's run of pages sits in a table: the index of its first page and how many
// pages follow from there.
struct Topic {
    int first;  // table index of its first page
    int pages;
};

// Topics of a table in table order, keyed by topic number.
std::map<int, Topic> topics_by_number(const PageEntry* table, int count) {
    std::map<int, Topic> topics;
    for (int i = 0; i < count; ++i) {
        const auto [it, inserted] = topics.try_emplace(topic_number(table[i].title), Topic{i, 0});
        // An entry joins its topic only if it directly follows that topic's last page. Topic 4
        // starts at 3, so entries 3, 4 and 5 pass with 0, 1 and 2 pages counted before them. The
        // same number seen again after another topic fails this check.
        EXPECT_EQ(it->second.first + it->second.pages, i)
            << "topic " << it->first << " does not stand together";
        ++it->second.pages;
    }
    return topics;
}

std::string text_of(const char* title) {
    // The title must hold ']'. The text starts two bytes past it, skipping the bracket and the
    // space, so "[115.2] Control de alimentación para un torno" gives "Control de alimentación
    // para un torno".
    return std::strchr(title, ']') + 2;
}

TEST(PageTables, QuotedEntriesAreExact) {
    struct Case {
        const PageEntry* table;
        int index;
        const char* title;
        const char* file;
    };
    const Case cases[] = {
        {topic_pages, 0, "[1] Torno", "Q3E001.CMP"},
        {topic_pages, 3, "[4.1] Estructura de un sistema hidr\xE1ulico", "Q3E004A.CMP"},
        {topic_pages, 4, "[4.2] Secci\xF3n de potencia hidr\xE1ulica", "Q3E004B.CMP"},
        {topic_pages, 5, "[4.3] Diagrama de bloques de un sistema de control", "Q3E004C.CMP"},
        {topic_pages, 32, "[29] Cavitaci\xF3n", "Q3E029W.CMP"},
        {topic_pages, 36, "[32] Bomba de engranajes externos", "Q3E032.CMP"},
        {topic_pages, 71,
         "[59.5] Regulador de presi\xF3n de 2 v\xED"
         "as (5)",
         "Q3E059E.CMP"},
        {topic_pages, 148, "[119] Comida", "LUNCH.CMP"},
        {example_pages, 0, "[107.1] Rectificadora horizontal (caudal de la bomba)", "Q3EE01A.CMP"},
        {example_pages, 32, "[115.1] Control de alimentaci\xF3n para un torno", "Q3E001.CMP"},
        {example_pages, 33, "[115.2] Control de alimentaci\xF3n para un torno", "Q3EE09B.CMP"},
        {example_pages, 46, "[117.7] Taladradora (reguladora de presi\xF3n)", "Q3EE11G.CMP"},
        {chapter_videos, 1,
         "[2] Principios f\xEDsicos b\xE1sicos: L\xEDquidos sometidos a presi\xF3n", "CHAP02.AVI"},
        {chapter_videos, 2,
         "[3] Principios f\xEDsicos b\xE1sicos: La presi\xF3n y el caudal volum\xE9trico",
         "CHAP03.AVI"},
        {chapter_videos, 9, "[10] V\xE1lvulas", "CHAP10.AVI"},
        {chapter_videos, 14, "[15] Esquema de distribuci\xF3n para sistemas hidr\xE1ulicos",
         "CHAP15.AVI"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.table[c.index].title, c.title) << "index " << c.index;
        EXPECT_STREQ(c.table[c.index].file, c.file) << "index " << c.index;
    }
    // The first chapter video's exact text is not quoted. Only its "[1] " prefix and the fact that
    // some text follows it are checked.
    EXPECT_EQ(std::string(chapter_videos[0].title).rfind("[1] ", 0), 0u);
    EXPECT_GT(std::strlen(chapter_videos[0].title), 4u);
}

TEST(PageTables, TopicPagesHaveTheCourseTopicsAndPageCounts) {
    const auto topics = topics_by_number(topic_pages, topic_page_count);

    std::set<int> expected_numbers;
    for (int n = 1; n <= 106; ++n) expected_numbers.insert(n);
    // Topics 1 to 106 less these four, plus 119, make 103 topics.
    for (const int animation_only : {5, 28, 52, 103}) expected_numbers.erase(animation_only);
    expected_numbers.insert(119);
    std::set<int> numbers;
    for (const auto& [number, topic] : topics) numbers.insert(number);
    EXPECT_EQ(numbers, expected_numbers);

    std::map<int, std::set<int>> by_pages;
    for (const auto& [number, topic] : topics) by_pages[topic.pages].insert(number);
    // The expected counts below cover all 103 topics (67+29+5+1+1) and add up to 67+58+15+4+5 =
    // 149 pages.
    EXPECT_EQ(by_pages[1].size(), 67u);
    EXPECT_EQ(by_pages[2],
              (std::set<int>{25, 26, 31, 47, 50, 51, 56, 57, 64, 65, 69, 70, 71, 73, 74,
                             75, 77, 79, 80, 83, 85, 86, 87, 88, 89, 94, 95, 96, 101}));
    EXPECT_EQ(by_pages[3], (std::set<int>{4, 6, 63, 76, 78}));
    EXPECT_EQ(by_pages[4], std::set<int>{62});
    EXPECT_EQ(by_pages[5], std::set<int>{59});
    // Each by_pages[k] above inserts an empty set for a count nobody has. A size of five therefore
    // also means that no topic has a page count outside 1 to 5.
    EXPECT_EQ(by_pages.size(), 5u);

    // Topic 119 follows the example topics in number but lives in this table.
    EXPECT_EQ(topics.at(119).first, 148);
    // Topic 59's five pages thus fill indices 67 to 71, the last of them the quoted "[59.5]"
    // entry.
    EXPECT_EQ(topics.at(59).first, 67);
}

TEST(PageTables, ExampleTopicsHaveTheCoursePageCountsAndShareTheirText) {
    const auto topics = topics_by_number(example_pages, example_page_count);
    // Each first index is the sum of the pages before it: 0+5 = 5, 5+4 = 9, up to 40+7 = 47
    // entries. The quoted index 46 is therefore the last page of topic 117.
    const std::vector<Topic> expected = {{0, 5},  {5, 4},  {9, 6},  {15, 3}, {18, 4}, {22, 3},
                                         {25, 4}, {29, 3}, {32, 4}, {36, 4}, {40, 7}};
    ASSERT_EQ(topics.size(), expected.size());
    // Example topics are numbered 107 to 117 in the order listed above. If one is absent, at()
    // throws and the test fails.
    int number = 107;
    for (const Topic& want : expected) {
        const Topic& got = topics.at(number);
        EXPECT_EQ(got.first, want.first) << "topic " << number;
        EXPECT_EQ(got.pages, want.pages) << "topic " << number;
        // Every page of a topic repeats the first page's text after its own bracket, as 115.1 and
        // 115.2 do.
        for (int i = got.first; i < got.first + got.pages; ++i) {
            EXPECT_EQ(text_of(example_pages[i].title), text_of(example_pages[got.first].title))
                << example_pages[i].title;
        }
        ++number;
    }
}

}  // namespace
}  // namespace zq
