// A search runs over the topic pages and then the animations (groups 0, 1, 3
// and caller lists), over the example pages (group 2) or over the chapter
// videos (group 4). Progress lives in three module-wide cursors that belong to
// no group: the player runs one search at a time.
#include "queries/topic_search.h"

#include <array>
#include <cstdint>

#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "catalogue/page_topics.h"
#include "interface/state/module_state.h"
#include "queries/topic_groups.h"
#include "zq_anm/course_module.h"

namespace zq {
namespace {

// The built-in groups also carry their members as a table by topic number,
// made at compile time, so that testing an entry costs one look-up instead of
// a walk along the list. Caller lists are walked.
inline constexpr std::int32_t member_table_size = 128;
using MemberTable = std::array<bool, member_table_size>;

constexpr MemberTable members_of(const std::int32_t* list) {
    MemberTable members{};
    for (; *list >= 0; ++list) members[static_cast<std::size_t>(*list)] = true;
    return members;
}

constexpr MemberTable group_members[] = {members_of(group_0), members_of(group_1),
                                         members_of(group_2), members_of(group_3),
                                         members_of(group_4)};

// The topics a search looks for.
struct TopicList {
    const std::int32_t* numbers;  // ends at its first negative number
    const MemberTable* members;   // null for a caller's list
};

bool contains(const TopicList& list, std::int32_t topic) {
    if (list.members != nullptr) {
        return topic >= 0 && topic < member_table_size &&
               (*list.members)[static_cast<std::size_t>(topic)];
    }
    for (const std::int32_t* n = list.numbers; *n >= 0; ++n) {
        if (*n == topic) return true;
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
// past it. A scan that finds nothing leaves its cursor where it was. `topics`
// holds each entry's topic number, worked out when the module was compiled.
bool scan_pages(const PageEntry* table, const std::int32_t* topics, std::int32_t count, int kind,
                std::int32_t* cursor, const TopicList& list, Hit* hit) {
    for (std::int32_t i = *cursor; i < count; ++i) {
        if (contains(list, topics[i])) {
            *hit = Hit{table[i].title, table[i].file, kind, i};
            *cursor = i + 1;
            return true;
        }
    }
    return false;
}

bool scan_animations(std::int32_t* cursor, const TopicList& list, Hit* hit) {
    const ModuleState& s = module_state;
    // Before the animations are installed there is nothing to find.
    if (!s.animations_installed()) return false;
    for (std::int32_t i = *cursor; i < animation_count; ++i) {
        // The installed title at position i is course_animations[i]'s, whose
        // topic number animation_topics holds.
        if (contains(list, animation_topics[static_cast<std::size_t>(i)])) {
            *hit = Hit{s.animation_title(i), s.animation_sequence(i)[0].file, KIND_ANIMATION, i};
            *cursor = i + 1;
            return true;
        }
    }
    return false;
}

// Every hit's title is stored through the argument that carries a caller's
// list, over its first number(s); so the list is copied when its search starts
// and the copy serves the whole search. False: the list is longer than the
// module copies.
bool copy_caller_list(const std::int32_t* list, std::int32_t (&copy)[caller_list_capacity + 1]) {
    for (int i = 0; i <= caller_list_capacity; ++i) {
        copy[i] = list[i];
        if (list[i] < 0) return true;
    }
    return false;
}

}  // namespace

int next_topic_entry(int topicGroup, int continueSearch, const char** title, const char** file,
                     int* kind, int* index) {
    ModuleState& s = module_state;
    if (continueSearch == 0) {
        s.topic_page_cursor = 0;
        s.animation_cursor = 0;
        s.example_chapter_cursor = 0;
        s.has_caller_list = false;
    }

    TopicList list{};
    std::int32_t this_call_list[caller_list_capacity + 1];
    const auto* callers_list = reinterpret_cast<const std::int32_t*>(title);
    if (topicGroup >= 0 && topicGroup < ZQ_ANM_TOPIC_GROUP_COUNT) {
        list = TopicList{group_lists[topicGroup], &group_members[topicGroup]};
    } else if (continueSearch == 0) {
        if (!copy_caller_list(callers_list, s.caller_list)) return 0;
        s.has_caller_list = true;
        list = TopicList{s.caller_list, nullptr};
    } else if (s.has_caller_list) {
        list = TopicList{s.caller_list, nullptr};
    } else {
        // Continuing a caller-list search that this module never saw start:
        // the list is read from the argument as it stands now.
        if (!copy_caller_list(callers_list, this_call_list)) return 0;
        list = TopicList{this_call_list, nullptr};
    }

    Hit hit{};
    bool found = false;
    switch (topicGroup) {
        case ZQ_ANM_EXAMPLE_PAGE_GROUP:
            found = scan_pages(example_pages, example_page_topics.data(), example_page_count,
                               KIND_EXAMPLE_PAGE, &s.example_chapter_cursor, list, &hit);
            break;
        case ZQ_ANM_CHAPTER_VIDEO_GROUP:
            found = scan_pages(chapter_videos, chapter_video_topics.data(), chapter_video_count,
                               KIND_CHAPTER_VIDEO, &s.example_chapter_cursor, list, &hit);
            break;
        default:
            found = scan_pages(topic_pages, topic_page_topics.data(), topic_page_count,
                               KIND_TOPIC_PAGE, &s.topic_page_cursor, list, &hit) ||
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

}  // namespace zq
