#include "queries/title_queries.h"

#include <cstddef>
#include <cstdint>

#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "catalogue/page_topics.h"
#include "interface/state/module_state.h"
#include "zq_anm/course_module.h"

namespace zq {
namespace {

int get_page_title(const PageEntry* table, std::int32_t count, int index, const char** title,
                   const char** file) {
    if (index < 0 || index >= count) return 0;
    *title = table[index].title;
    *file = table[index].file;
    return 1;
}

// One page of the run that starts at `index`: the entry `*cursor` places
// further on, as long as it shares the starting entry's topic. A cursor that
// no run can have produced (negative) is refused, which also keeps the
// starting entry itself inside the table.
int step_page_run(const PageEntry* table, const std::int32_t* topics, std::int32_t count, int index,
                  int* cursor, const char** title, const char** file) {
    if (index < 0 || *cursor < 0) return 0;
    // Each may be as large as INT_MAX, so the sum is taken in 64 bits.
    const std::int64_t sum = std::int64_t{index} + *cursor;
    if (sum >= count) return 0;
    const auto page = static_cast<std::int32_t>(sum);
    if (topics[page] != topics[index]) return 0;
    *file = table[page].file;
    *title = table[page].title;
    ++*cursor;
    return 1;
}

// One step of animation `index`. The loop counter is shared by all
// animations: the player plays one at a time, and a run that starts (cursor
// 0) takes the counter over from whatever was playing before.
int step_animation(int index, int* cursor, const char** file, int* x, int* y, int* delay) {
    if (index < 0 || index >= animation_count) return 0;
    if (!module_state.animations_installed()) return 0;
    const AnimStep* steps = module_state.animation_sequence(index);
    const auto length = course_animations[index].steps.size();
    // A cursor that no run can have produced would read outside the sequence.
    if (*cursor < 0 || static_cast<std::size_t>(*cursor) >= length) return 0;

    std::int32_t& loop_counter = module_state.loop_counter;
    if (*cursor == 0) loop_counter = -1;
    int at = *cursor;
    const char* name = steps[at].file;
    if (name[0] == 'E' && name[1] == 'N' && name[2] == 'D' && name[3] == '\0') return 0;
    if (steps[at].x < 0) {
        // A negative counter means this run has not loaded its repeats yet.
        if (loop_counter < 0) loop_counter = steps[at].delay;
        at = steps[at].y;
        *cursor = at;
        --loop_counter;
        if (loop_counter < 0) return 0;
    }
    const AnimStep& step = steps[at];
    *file = step.file;
    *x = step.x;
    *y = step.y;
    *delay = step.delay;
    *cursor = at + 1;
    return 1;
}

}  // namespace

int title_of(int kind, int index, const char** title, const char** file) {
    switch (kind) {
        case KIND_ANIMATION: {
            if (index < 0 || index >= animation_count || !module_state.animations_installed())
                return 0;
            *title = module_state.animation_title(index);
            *file = module_state.animation_sequence(index)[0].file;
            return 1;
        }
        case KIND_TOPIC_PAGE:
            return get_page_title(topic_pages, topic_page_count, index, title, file);
        case KIND_EXAMPLE_PAGE:
            return get_page_title(example_pages, example_page_count, index, title, file);
        default:
            // Chapter videos are listed by the topic search but have no titles here.
            return 0;
    }
}

int next_step(int kind, int index, int* cursor, const char** title, const char** file, int* x,
              int* y, int* delay) {
    // Cleared before anything is tested, so every answer, 0 included, leaves
    // them defined. The file is not cleared: after a run ends it still names
    // the last page or step delivered.
    *title = nullptr;
    *x = 0;
    *y = 0;
    *delay = 0;
    switch (kind) {
        case KIND_TOPIC_PAGE:
            return step_page_run(topic_pages, topic_page_topics.data(), topic_page_count, index,
                                 cursor, title, file);
        case KIND_EXAMPLE_PAGE:
            return step_page_run(example_pages, example_page_topics.data(), example_page_count,
                                 index, cursor, title, file);
        default:
            return step_animation(index, cursor, file, x, y, delay);
    }
}

}  // namespace zq
