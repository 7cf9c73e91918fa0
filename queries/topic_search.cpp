// DLLGetNextTPC: lists the catalogue entries of a topic group, one per call.
//
// A search runs over the topic pages and then the animations (groups 0, 1, 3
// and caller lists), over the example pages (group 2) or over the chapter
// videos (group 4). Progress lives in three module-wide cursors that belong to
// no group: the player runs one search at a time.
#include <cstdint>

#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "interface/course_module.h"
#include "interface/module_state.h"
#include "queries/topic_number.h"

namespace zq {
namespace {

// Each list ends at its first negative number.
constexpr std::int32_t group_0[] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39, 40,
    41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 54, 57, 58, 60, 61, 63, 65,
    66, 67, 68, 70, 72, 75, 77, 79, 81, 82, 84, 87, 89, 92, 93, 96, 102, 103, -1};
constexpr std::int32_t group_1[] = {32, 33, 50, 55, 56, 59, 62, 64, 69, 71, 73,
                                    74, 76, 78, 80, 83, 85, 86, 88, 90, 91, 94,
                                    95, 97, 98, 99, 100, 101, 104, 105, 106, -1};
constexpr std::int32_t group_2[] = {107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, -1};
constexpr std::int32_t group_3[] = {118, 119, -1};
constexpr std::int32_t group_4[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1};

constexpr const std::int32_t* group_lists[] = {group_0, group_1, group_2, group_3, group_4};

bool in_list(const std::int32_t* list, std::int32_t topic) {
    for (; *list >= 0; ++list) {
        if (*list == topic) return true;
    }
    return false;
}

struct Hit {
    const char* title;
    const char* file;
    int kind;
    std::int32_t index;
};

// Tests the entries from *cursor to the table's end; on a hit moves the cursor
// past it. A scan that finds nothing leaves its cursor where it was.
bool scan_pages(const PageEntry* table, std::int32_t count, int kind, std::int32_t* cursor,
                const std::int32_t* list, Hit* hit) {
    for (std::int32_t i = *cursor; i < count; ++i) {
        if (in_list(list, topic_number(table[i].title))) {
            *hit = Hit{table[i].title, table[i].file, kind, i};
            *cursor = i + 1;
            return true;
        }
    }
    return false;
}

bool scan_animations(std::int32_t* cursor, const std::int32_t* list, Hit* hit) {
    const ModuleState& s = module_state;
    // Before the animations are installed there is nothing to find.
    if (s.animation_titles[0] == nullptr) return false;
    for (std::int32_t i = *cursor; i < animation_count; ++i) {
        if (in_list(list, topic_number(s.animation_titles[i]))) {
            *hit = Hit{s.animation_titles[i], s.animation_sequences[i][0].file, KIND_ANIMATION, i};
            *cursor = i + 1;
            return true;
        }
    }
    return false;
}

// The list a caller-list search looks for. The title of every hit is stored
// through the same argument that carries the caller's list, over its first
// number(s); so the list is copied when the search starts and the copy serves
// the whole search. False: the list is longer than the module will copy.
bool copy_caller_list(const std::int32_t* list, std::int32_t (&copy)[caller_list_capacity + 1]) {
    for (int i = 0; i <= caller_list_capacity; ++i) {
        copy[i] = list[i];
        if (list[i] < 0) return true;
    }
    return false;
}

}  // namespace
}  // namespace zq

extern "C" int ZQ_ANM_CALL DLLGetNextTPC(int topicGroup, int continueSearch, const char** title,
                                         const char** file, int* kind, int* index) {
    using namespace zq;
    ModuleState& s = module_state;
    if (continueSearch == 0) {
        s.topic_page_cursor = 0;
        s.animation_cursor = 0;
        s.example_chapter_cursor = 0;
        s.has_caller_list = false;
    }

    const std::int32_t* list = nullptr;
    std::int32_t this_call_list[caller_list_capacity + 1];
    if (topicGroup >= 0 && topicGroup <= 4) {
        list = group_lists[topicGroup];
    } else if (continueSearch == 0) {
        if (!copy_caller_list(reinterpret_cast<const std::int32_t*>(title), s.caller_list)) return 0;
        s.has_caller_list = true;
        list = s.caller_list;
    } else if (s.has_caller_list) {
        list = s.caller_list;
    } else {
        // Continuing a caller-list search that this module never saw start:
        // the list is read from the argument as it stands now.
        if (!copy_caller_list(reinterpret_cast<const std::int32_t*>(title), this_call_list)) return 0;
        list = this_call_list;
    }

    Hit hit{};
    bool found = false;
    switch (topicGroup) {
        case 2:
            found = scan_pages(example_pages, example_page_count, KIND_EXAMPLE_PAGE,
                               &s.example_chapter_cursor, list, &hit);
            break;
        case 4:
            found = scan_pages(chapter_videos, chapter_video_count, KIND_CHAPTER_VIDEO,
                               &s.example_chapter_cursor, list, &hit);
            break;
        default:
            found = scan_pages(topic_pages, topic_page_count, KIND_TOPIC_PAGE,
                               &s.topic_page_cursor, list, &hit) ||
                    scan_animations(&s.animation_cursor, list, &hit);
            break;
    }
    if (!found) return 0;
    *title = hit.title;
    *file = hit.file;
    *kind = hit.kind;
    *index = hit.index;
    return 1;
}
