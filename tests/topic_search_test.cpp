// Listing topic groups with DLLGetNextTPC: the hits of each group, the shared
// search cursors, and searches over a caller's own list.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "module_exports.h"

namespace zq::test {
namespace {

struct Hit {
    std::string title;
    std::string file;
    int kind;
    int index;
    bool operator==(const Hit&) const = default;
};

// One call; false when the search has no further hit.
bool next(int group, int continue_flag, Hit* hit) {
    const char* title = nullptr;
    const char* file = nullptr;
    int kind = -7;
    int index = -7;
    if (api().get_next_tpc(group, continue_flag, &title, &file, &kind, &index) != 1) return false;
    *hit = Hit{title, file, kind, index};
    return true;
}

std::vector<Hit> whole_search(int group) {
    std::vector<Hit> hits;
    Hit hit;
    for (int flag = 0; next(group, flag, &hit); flag = 1) hits.push_back(hit);
    return hits;
}

int count_kind(const std::vector<Hit>& hits, int kind) {
    int n = 0;
    for (const Hit& h : hits) n += h.kind == kind;
    return n;
}

class TopicSearch : public ExportsTest {
protected:
    void SetUp() override {
        ExportsTest::SetUp();
        init_module();
    }
};

// The topic number of a title: the number after its "[", 0 without one.
int topic_of(const std::string& title) {
    return static_cast<int>(std::strtol(title.c_str() + 1, nullptr, 10));
}

// The entries of the tables of these kinds, in this order and each in table
// order, whose topic numbers are among `topics`, as DLLGetTitle names them.
std::vector<Hit> entries_of_topics(const std::vector<int>& kinds, const std::set<int>& topics) {
    std::vector<Hit> entries;
    for (const int kind : kinds) {
        const char* title = nullptr;
        const char* file = nullptr;
        for (int index = 0; api().get_title(kind, index, &title, &file) == 1; ++index) {
            if (topics.count(topic_of(title)) != 0) entries.push_back({title, file, kind, index});
        }
    }
    return entries;
}

// A group's search finds, table by table in the order it scans them, every
// entry whose topic number is in the group, and nothing else. (How many each
// group finds is the course's: tests/course_totals_test.cpp.)
TEST_F(TopicSearch, EachGroupDeliversItsEntriesInTableOrder) {
    struct Case {
        int group;
        std::vector<int> kinds;  // the tables scanned, in order
    };
    const Case cases[] = {
        {0, {KIND_TOPIC_PAGE, KIND_ANIMATION}},
        {1, {KIND_TOPIC_PAGE, KIND_ANIMATION}},
        {2, {KIND_EXAMPLE_PAGE}},
        {3, {KIND_TOPIC_PAGE, KIND_ANIMATION}},
    };
    for (const Case& c : cases) {
        const std::vector<Hit> hits = whole_search(c.group);
        std::set<int> topics;
        for (const Hit& h : hits) topics.insert(topic_of(h.title));
        EXPECT_EQ(hits, entries_of_topics(c.kinds, topics)) << "group " << c.group;
    }
    // Group 2 is the example pages, all of them.
    EXPECT_EQ(whole_search(2).size(), std::size_t{ZQ_ANM_EXAMPLE_PAGE_COUNT});
    // Group 4 is the chapter videos, which have no DLLGetTitle kind: all of
    // them, chapter i + 1 at index i.
    const std::vector<Hit> videos = whole_search(4);
    ASSERT_EQ(videos.size(), std::size_t{ZQ_ANM_CHAPTER_VIDEO_COUNT});
    for (std::size_t i = 0; i < videos.size(); ++i) {
        EXPECT_EQ(videos[i].kind, KIND_CHAPTER_VIDEO);
        EXPECT_EQ(videos[i].index, static_cast<int>(i));
        EXPECT_EQ(topic_of(videos[i].title), static_cast<int>(i) + 1);
    }
}

TEST_F(TopicSearch, GroupsZeroAndOneCoverTheCourseButTheTitleAndBreaks) {
    std::vector<int> topic_page_hits(ZQ_ANM_TOPIC_PAGE_COUNT),
        animation_hits(ZQ_ANM_ANIMATION_COUNT);
    for (const int group : {0, 1}) {
        for (const Hit& h : whole_search(group)) {
            (h.kind == KIND_TOPIC_PAGE ? topic_page_hits
                                       : animation_hits)[static_cast<std::size_t>(h.index)]++;
        }
    }
    // Every entry once, but [119] Comida (index 148), the title animation and
    // [118a] (positions 0 and 1).
    for (std::size_t i = 0; i < topic_page_hits.size(); ++i)
        EXPECT_EQ(topic_page_hits[i], i == 148 ? 0 : 1) << i;
    for (std::size_t i = 0; i < animation_hits.size(); ++i)
        EXPECT_EQ(animation_hits[i], i < 2 ? 0 : 1) << i;
}

TEST_F(TopicSearch, FirstHitsAreTheOnesThePlayerShows) {
    const Hit pause{"[118a] Pausa corta (Animaci\xF3n)", "BREAK.CMP", KIND_ANIMATION, 1};
    EXPECT_EQ(whole_search(3),
              (std::vector<Hit>{{"[119] Comida", "LUNCH.CMP", KIND_TOPIC_PAGE, 148}, pause}));

    const std::vector<Hit> group_0 = whole_search(0);
    EXPECT_EQ(group_0[0], (Hit{"[1] Torno", "Q3E001.CMP", KIND_TOPIC_PAGE, 0}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group_0[static_cast<std::size_t>(i) + 3].index, i + 3);
        EXPECT_EQ(group_0[static_cast<std::size_t>(i) + 3].title.rfind(
                      "[4." + std::to_string(i + 1) + "]", 0),
                  0u);
    }
    EXPECT_EQ(group_0[91].kind, KIND_ANIMATION);
    EXPECT_EQ(group_0[91].title.rfind("[28a] ", 0), 0u);

    const std::vector<Hit> group_1 = whole_search(1);
    EXPECT_EQ(group_1[0].title, "[32] Bomba de engranajes externos");
    EXPECT_EQ(group_1[0].index, 36);
    EXPECT_EQ(group_1[57], (Hit{"[33a] Bomba de engranajes internos (Animaci\xF3n)", "Q3E033.CMP",
                                KIND_ANIMATION, 14}));

    const std::vector<Hit> group_2 = whole_search(2);
    EXPECT_EQ(group_2[0], (Hit{"[107.1] Rectificadora horizontal (caudal de la bomba)",
                               "Q3EE01A.CMP", KIND_EXAMPLE_PAGE, 0}));

    const std::vector<Hit> group_4 = whole_search(4);
    EXPECT_EQ(group_4[0].file, "CHAP01.AVI");
    EXPECT_EQ(group_4[0].title.rfind("[1] ", 0), 0u);
    EXPECT_EQ(group_4[14], (Hit{"[15] Esquema de distribuci\xF3n para sistemas hidr\xE1ulicos",
                                "CHAP15.AVI", KIND_CHAPTER_VIDEO, 14}));
}

TEST_F(TopicSearch, AnEndedSearchStaysEndedAndWritesNothing) {
    whole_search(3);
    const char* title = "kept";
    const char* file = "kept";
    int kind = 77;
    int index = 77;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(api().get_next_tpc(3, 1, &title, &file, &kind, &index), 0);
    }
    EXPECT_STREQ(title, "kept");
    EXPECT_STREQ(file, "kept");
    EXPECT_EQ(kind, 77);
    EXPECT_EQ(index, 77);
}

TEST_F(TopicSearch, AZeroFlagStartsAgainFromTheFirstHit) {
    Hit hit;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(next(0, i, &hit));
    ASSERT_TRUE(next(0, 0, &hit));
    EXPECT_EQ(hit.index, 0);
    EXPECT_EQ(hit.kind, KIND_TOPIC_PAGE);
}

// The cursors belong to no group: continuing with another group picks up
// wherever the last search left them.
TEST_F(TopicSearch, GroupsMixedBetweenCallsShareTheCursors) {
    Hit hit;
    whole_search(3);  // topic page cursor 149, animation cursor 2
    ASSERT_TRUE(next(0, 1, &hit));
    EXPECT_EQ(hit.kind, KIND_ANIMATION);
    EXPECT_EQ(hit.index, 2);

    // Group 0 up to its first animation: topic page cursor 145, animation 3.
    ASSERT_TRUE(next(0, 0, &hit));
    while (hit.kind != KIND_ANIMATION) ASSERT_TRUE(next(0, 1, &hit));
    ASSERT_TRUE(next(3, 1, &hit));
    EXPECT_EQ(hit, (Hit{"[119] Comida", "LUNCH.CMP", KIND_TOPIC_PAGE, 148}));
    EXPECT_FALSE(next(3, 1, &hit));  // animation 1 lies behind the cursor

    // Groups 2 and 4 share one cursor over two tables.
    ASSERT_TRUE(next(2, 0, &hit));
    for (int i = 1; i < 6; ++i) ASSERT_TRUE(next(2, 1, &hit));
    ASSERT_TRUE(next(4, 1, &hit));
    EXPECT_EQ(hit, (Hit{"[7] Esquema b\xE1sico de un sistema hidr\xE1ulico", "CHAP07.AVI",
                        KIND_CHAPTER_VIDEO, 6}));
    whole_search(2);
    EXPECT_FALSE(next(4, 1, &hit));
}

TEST_F(TopicSearch, ASearchContinuedWithoutAStartUsesTheCursorsAsTheyStand) {
    Hit hit;
    ASSERT_TRUE(next(3, 1, &hit));  // cursors are 0 after loading
    EXPECT_EQ(hit.index, 148);
}

TEST_F(ExportsTest, BeforeInitialisationOnlyPagesAndVideosAreFound) {
    EXPECT_EQ(whole_search(2).size(), std::size_t{ZQ_ANM_EXAMPLE_PAGE_COUNT});
    EXPECT_EQ(whole_search(4).size(), std::size_t{ZQ_ANM_CHAPTER_VIDEO_COUNT});
    const std::vector<Hit> breaks = whole_search(3);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0].kind, KIND_TOPIC_PAGE);
    EXPECT_EQ(count_kind(whole_search(0), KIND_ANIMATION), 0);
}

// A caller's list arrives through the title argument, and each hit's title is
// stored there too. The list is copied when its search starts, so the titles
// written over it do not change what the rest of the search looks for.
std::vector<Hit> caller_list_search(std::vector<std::int32_t> list, int group = 99) {
    std::vector<Hit> hits;
    std::vector<std::int32_t> storage = list;
    storage.resize(storage.size() + 4, -1);
    for (int flag = 0;; flag = 1) {
        const char** title = reinterpret_cast<const char**>(storage.data());
        const char* file = nullptr;
        int kind = 0;
        int index = 0;
        if (api().get_next_tpc(group, flag, title, &file, &kind, &index) != 1) break;
        const char* stored_title = nullptr;
        std::memcpy(&stored_title, storage.data(), sizeof stored_title);  // as the player reads it
        hits.push_back({stored_title, file, kind, index});
    }
    return hits;
}

TEST_F(TopicSearch, CallerListsAreSearchedToTheirEnd) {
    const std::vector<Hit> hits = caller_list_search({33, 118, 107, 4, -1});
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_EQ(hits[0].index, 3);
    EXPECT_EQ(hits[1].index, 4);
    EXPECT_EQ(hits[2].index, 5);
    EXPECT_EQ(hits[3], (Hit{hits[3].title, "Q3E033.CMP", KIND_TOPIC_PAGE, 37}));
    EXPECT_EQ(hits[4], (Hit{"[118a] Pausa corta (Animaci\xF3n)", "BREAK.CMP", KIND_ANIMATION, 1}));
    EXPECT_EQ(hits[5].index, 14);
    EXPECT_EQ(hits[5].kind, KIND_ANIMATION);
    // Negative group values select the caller's list as well; an empty list finds nothing.
    EXPECT_EQ(caller_list_search({33, -1}, -5).size(), 2u);
    EXPECT_TRUE(caller_list_search({-1}).empty());
}

TEST_F(TopicSearch, OverlongCallerListsAreRefused) {
    std::vector<std::int32_t> longest(256, 119);
    longest.push_back(-1);
    EXPECT_EQ(caller_list_search(longest).size(), 1u);
    std::vector<std::int32_t> too_long(257, 119);
    too_long.push_back(-1);
    EXPECT_TRUE(caller_list_search(too_long).empty());
}

TEST_F(TopicSearch, AContinuedCallerListSearchWithoutAStartReadsTheArgument) {
    std::vector<std::int32_t> list = {119, -1, -1, -1};
    const char** title = reinterpret_cast<const char**>(list.data());
    const char* file = nullptr;
    int kind = 0;
    int index = 0;
    ASSERT_EQ(api().get_next_tpc(42, 1, title, &file, &kind, &index), 1);
    EXPECT_EQ(index, 148);
}

}  // namespace
}  // namespace zq::test
