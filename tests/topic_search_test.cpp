// Listing topic groups with DLLGetNextTPC: the hits of each group, the shared
// search cursors, and searches over a caller's own list.
#include <cstring>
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

TEST_F(TopicSearch, EachGroupDeliversItsEntriesInTableOrder) {
    struct Case {
        int group;
        int hits;
        int kind_a, count_a, first_a, last_a;  // first table scanned
        int kind_b, count_b, first_b, last_b;  // animations, where scanned
    };
    const Case cases[] = {
        {0, 138, KIND_TOPIC_PAGE, 91, 0, 144, KIND_ANIMATION, 47, 2, 64},
        {1, 73, KIND_TOPIC_PAGE, 57, 36, 147, KIND_ANIMATION, 16, 14, 60},
        {2, 47, KIND_EXAMPLE_PAGE, 47, 0, 46, 0, 0, 0, 0},
        {3, 2, KIND_TOPIC_PAGE, 1, 148, 148, KIND_ANIMATION, 1, 1, 1},
        {4, 15, KIND_CHAPTER_VIDEO, 15, 0, 14, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Hit> hits = whole_search(c.group);
        ASSERT_EQ(static_cast<int>(hits.size()), c.hits) << "group " << c.group;
        EXPECT_EQ(count_kind(hits, c.kind_a), c.count_a) << "group " << c.group;
        EXPECT_EQ(hits.front().index, c.first_a) << "group " << c.group;
        EXPECT_EQ(hits[static_cast<std::size_t>(c.count_a) - 1].index, c.last_a);
        if (c.count_b > 0) {
            EXPECT_EQ(count_kind(hits, c.kind_b), c.count_b) << "group " << c.group;
            EXPECT_EQ(hits[static_cast<std::size_t>(c.count_a)].index, c.first_b);
            EXPECT_EQ(hits.back().index, c.last_b) << "group " << c.group;
        }
        // Pages first, then animations, each in rising table order.
        for (std::size_t i = 1; i < hits.size(); ++i) {
            if (hits[i].kind == hits[i - 1].kind) {
                EXPECT_GT(hits[i].index, hits[i - 1].index);
            }
        }
        // Each hit is the entry DLLGetTitle names (for the kinds it answers).
        for (const Hit& h : hits) {
            if (h.kind == KIND_CHAPTER_VIDEO) continue;
            const char* title = nullptr;
            const char* file = nullptr;
            ASSERT_EQ(api().get_title(h.kind, h.index, &title, &file), 1);
            EXPECT_EQ(h.title, title);
            EXPECT_EQ(h.file, file);
        }
    }
}

TEST_F(TopicSearch, GroupsZeroAndOneCoverTheCourseButTheTitleAndBreaks) {
    std::vector<int> topic_page_hits(149), animation_hits(65);
    for (const int group : {0, 1}) {
        for (const Hit& h : whole_search(group)) {
            (h.kind == KIND_TOPIC_PAGE ? topic_page_hits
                                       : animation_hits)[static_cast<std::size_t>(h.index)]++;
        }
    }
    for (int i = 0; i < 149; ++i)
        EXPECT_EQ(topic_page_hits[static_cast<std::size_t>(i)], i == 148 ? 0 : 1) << i;
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ(animation_hits[static_cast<std::size_t>(i)], i < 2 ? 0 : 1) << i;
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
    EXPECT_EQ(whole_search(2).size(), 47u);
    EXPECT_EQ(whole_search(4).size(), 15u);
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
