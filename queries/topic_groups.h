// The topic groups DLLGetNextTPC lists on its own: the topic numbers of each.
#ifndef ZQ_ANM_QUERIES_TOPIC_GROUPS_H
#define ZQ_ANM_QUERIES_TOPIC_GROUPS_H

#include <cstdint>
#include <iterator>

#include "zq_anm/course_module.h"

namespace zq {

// Each list ends at its first negative number.
inline constexpr std::int32_t group_0[] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,  18,  19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38,  39,  40,
    41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 54, 57, 58, 60, 61,  63,  65,
    66, 67, 68, 70, 72, 75, 77, 79, 81, 82, 84, 87, 89, 92, 93, 96, 102, 103, -1};
// Holds the topics from 32 to 106 that group_0 leaves out, so the two lists together cover 1 to
// 106 with each topic in exactly one.
inline constexpr std::int32_t group_1[] = {32, 33, 50, 55, 56,  59,  62,  64,  69,  71, 73,
                                           74, 76, 78, 80, 83,  85,  86,  88,  90,  91, 94,
                                           95, 97, 98, 99, 100, 101, 104, 105, 106, -1};
inline constexpr std::int32_t group_2[] = {107, 108, 109, 110, 111, 112,
                                           113, 114, 115, 116, 117, -1};
inline constexpr std::int32_t group_3[] = {118, 119, -1};
// Repeats topics 1 to 15 of group_0, so one topic can belong to more than one group.
inline constexpr std::int32_t group_4[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1};

// Indexed by group number, which next_topic_entry checks against ZQ_ANM_TOPIC_GROUP_COUNT; each
// list needs its -1, since the searches stop only at a negative number.
inline constexpr const std::int32_t* group_lists[] = {group_0, group_1, group_2, group_3, group_4};
static_assert(std::size(group_lists) == ZQ_ANM_TOPIC_GROUP_COUNT);

}  // namespace zq

#endif
