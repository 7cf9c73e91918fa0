// The course's totals, each pinned here and nowhere else. The module sizes its
// tables by the public header, the compile-time checks and every other test
// take their bounds from the header or count the tables, and the fuzz model
// reads the module's own topic groups: so a course that grows changes this
// file (and the golden listing), while what checks behaviour stays as it is.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "catalogue/animation_table.h"
#include "module_exports.h"
#include "queries/help_keys.h"
#include "zq_anm/course_module.h"

namespace zq::test {
namespace {

using CourseTotals = ExportsTest;

TEST_F(CourseTotals, TablesHoldTheCoursesEntries) {
    EXPECT_EQ(ZQ_ANM_ANIMATION_COUNT, 65);
    EXPECT_EQ(ZQ_ANM_TOPIC_PAGE_COUNT, 149);
    EXPECT_EQ(ZQ_ANM_EXAMPLE_PAGE_COUNT, 47);
    EXPECT_EQ(ZQ_ANM_CHAPTER_VIDEO_COUNT, 15);
}

// Backgrounds, image steps, loop steps and end steps of all animations
// together; and the background texts they share.
TEST_F(CourseTotals, AnimationsHoldTheCoursesRecordsAndBackgrounds) {
    std::size_t records = 0;
    std::map<const char*, int> users_of_background;
    for (const AnimationDefinition& animation : course_animations) {
        records += animation.steps.size();
        ++users_of_background[animation.steps.front().file];
    }
    EXPECT_EQ(records, 2070u);
    EXPECT_EQ(users_of_background.size(), 53u) << "distinct background texts";
    int shared = 0;
    for (const auto& [text, users] : users_of_background) shared += users > 1;
    EXPECT_EQ(shared, 11) << "background texts that several animations share";
}

TEST_F(CourseTotals, HelpKeyTableHoldsTheCoursesKeys) {
    int keys = 0;
    while (help_keys[keys].context_number > 0) ++keys;
    EXPECT_EQ(keys, 176);
}

// What a whole search of each topic group delivers: how many entries of the
// table scanned first, from which index to which, then how many animations.
TEST_F(CourseTotals, EachTopicGroupsSearchDeliversItsEntries) {
    init_module();
    struct Scan {
        int hits;
        int first;
        int last;
    };
    struct Case {
        int group;
        int kind;
        Scan entries;
        Scan animations;
    };
    const Case cases[] = {
        {0, KIND_TOPIC_PAGE, {91, 0, 144}, {47, 2, 64}},
        {1, KIND_TOPIC_PAGE, {57, 36, 147}, {16, 14, 60}},
        {2, KIND_EXAMPLE_PAGE, {47, 0, 46}, {0, 0, 0}},
        {3, KIND_TOPIC_PAGE, {1, 148, 148}, {1, 1, 1}},
        {4, KIND_CHAPTER_VIDEO, {15, 0, 14}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group));
        std::map<int, std::vector<int>> indexes_of_kind;
        const char* title = nullptr;
        const char* file = nullptr;
        int kind = 0;
        int index = 0;
        for (int flag = 0; api().get_next_tpc(c.group, flag, &title, &file, &kind, &index) == 1;
             flag = 1) {
            indexes_of_kind[kind].push_back(index);
        }
        EXPECT_EQ(indexes_of_kind.size(), c.animations.hits > 0 ? 2u : 1u);
        for (const auto& [k, scan] :
             {std::pair{c.kind, c.entries}, std::pair{KIND_ANIMATION, c.animations}}) {
            const std::vector<int>& found = indexes_of_kind[k];
            ASSERT_EQ(static_cast<int>(found.size()), scan.hits) << "kind " << k;
            if (scan.hits == 0) continue;
            EXPECT_EQ(found.front(), scan.first) << "kind " << k;
            EXPECT_EQ(found.back(), scan.last) << "kind " << k;
        }
    }
}

}  // namespace
}  // namespace zq::test
