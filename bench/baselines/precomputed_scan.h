// The floor for DLLGetNextTPC.
#ifndef ZQ_ANM_BENCH_BASELINES_PRECOMPUTED_SCAN_H
#define ZQ_ANM_BENCH_BASELINES_PRECOMPUTED_SCAN_H

#include <bitset>
#include <cstdint>
#include <vector>

#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "zq_anm/course_module.h"

namespace zq::bench {

// One entry a topic search delivers, as the module hands it out.
struct TopicHit {
    const char* title;
    const char* file;
    int kind;
    int index;
    bool operator==(const TopicHit&) const = default;
};

// The floor for a scan that keeps the module's cursors: topic numbers worked
// out once, membership one bit test.
struct PrecomputedScan {
    // Each vector holds one topic number per row, index i standing for row i of its table;
    // animation_topics_ has one entry per course animation.
    std::vector<std::int32_t> page_topics, example_topics, video_topics, animation_topics_;
    // Bit t set means topic t belongs to the searched group; member() answers false for any topic
    // outside 0 to 1023.
    std::bitset<1024> members;
    int group = 0;
    // Each cursor is the next row to scan. Groups 2 and 4 both use example_cursor, since a group
    // uses only one of those two tables.
    int page_cursor = 0, animation_cursor = 0, example_cursor = 0;

    bool member(std::int32_t topic) const {
        return topic >= 0 && topic < 1024 && members.test(static_cast<std::size_t>(topic));
    }

    // The first member row from cursor on becomes the hit, and cursor moves just past it so the
    // next call resumes there.
    bool scan(const PageEntry* table, const std::vector<std::int32_t>& topics, int kind,
              int& cursor, TopicHit& hit) const {
        for (int i = cursor; i < static_cast<int>(topics.size()); ++i) {
            if (member(topics[static_cast<std::size_t>(i)])) {
                hit = TopicHit{table[i].title, table[i].file, kind, i};
                cursor = i + 1;
                return true;
            }
        }
        return false;
    }

    bool scan_animations(TopicHit& hit) {
        for (int i = animation_cursor; i < animation_count; ++i) {
            if (member(animation_topics_[static_cast<std::size_t>(i)])) {
                const AnimationDefinition& animation = course_animations[i];
                hit = TopicHit{animation.title, animation.steps[0].file, KIND_ANIMATION, i};
                animation_cursor = i + 1;
                return true;
            }
        }
        return false;
    }

    bool next(bool more, TopicHit& hit) {
        // A call with more false starts the search over from row 0 of every table.
        if (!more) page_cursor = animation_cursor = example_cursor = 0;
        switch (group) {
            case 2:
                return scan(example_pages, example_topics, KIND_EXAMPLE_PAGE, example_cursor, hit);
            case 4:
                return scan(chapter_videos, video_topics, KIND_CHAPTER_VIDEO, example_cursor, hit);
            default:
                // The other groups deliver topic pages first; animations are scanned only once the
                // page scan finds nothing more.
                return scan(topic_pages, page_topics, KIND_TOPIC_PAGE, page_cursor, hit) ||
                       scan_animations(hit);
        }
    }
};

}  // namespace zq::bench

#endif
