// The rules the course's animations are checked against at compile time,
// kept apart from the content they judge. The content file ends by asserting
// `course_holds_the_rules`; a broken rule stops the build at the first
// animation that breaks it (`broken`, with the animation's title and the
// step).
#ifndef ZQ_ANM_CATALOGUE_ANIMATION_RULES_H
#define ZQ_ANM_CATALOGUE_ANIMATION_RULES_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "catalogue/animation_building.h"
#include "catalogue/animation_table.h"
#include "catalogue/content_check.h"
#include "catalogue/file_names.h"

namespace zq {

// The stage a topic's animations draw on.
struct TopicStage {
    std::int32_t topic;
    const Stage* stage;
};

// What the rules need to know beyond the animation table: the writable
// background texts and each topic's stage (the title animation, the short
// break and the gear pump are written step by step and have none).
struct CourseContent {
    std::span<char* const> writable_backgrounds;
    std::span<const TopicStage> stages;
};

namespace animation_rules {

constexpr bool names_writable_background(const CourseContent& content, const AnimStep& step) {
    for (const char* text : content.writable_backgrounds) {
        if (step.file == text) return true;
    }
    return false;
}

constexpr std::size_t title_length(const char* title) {
    std::size_t n = 0;
    while (title[n] != '\0') ++n;
    return n;
}

// Every sequence: background, 3 to 136 image steps, a loop step back to step
// 1, the end step; the background is a writable text; titles fit in 70
// characters.
constexpr bool well_formed(const CourseContent& content, const char* title,
                           std::span<const AnimStep> steps, std::int32_t background_delay) {
    const auto n = steps.size();
    if (title_length(title) > 70)
        broken("an animation title is longer than 70 characters", title, 0);
    if (n < 6 || n > 139) broken("a sequence has 3 to 136 image steps", title, n);
    const AnimStep& first = steps[0];
    if (!names_writable_background(content, first) || first.x != 0 || first.y != 0 ||
        first.delay != background_delay) {
        broken("step 0 is the background, a writable text at 0, 0", title, 0);
    }
    for (std::size_t i = 1; i + 2 < n; ++i) {
        const AnimStep& s = steps[i];
        if (!is_image_name(s.file) || !on_the_stage({s.x, s.y}) ||
            s.delay < ZQ_ANM_STEP_DELAY_MIN || s.delay > ZQ_ANM_STEP_DELAY_MAX) {
            broken("an image step lies outside the ranges of x, y and delay", title, i);
        }
    }
    const AnimStep& loop_step = steps[n - 2];
    const AnimStep& last = steps[n - 1];
    if (loop_step.x != -1 || loop_step.y != 1 || loop_step.delay < 0 || loop_step.file[0] != '\0')
        broken("the step before the end is a loop step back to step 1", title, n - 2);
    if (!is_end_name(last.file) || last.x != 0 || last.y != 0 || last.delay != 0)
        broken("the last step is the end step", title, n - 1);
    return true;
}

constexpr const Stage* stage_of(const CourseContent& content, std::int32_t topic) {
    for (const TopicStage& s : content.stages) {
        if (s.topic == topic) return s.stage;
    }
    return nullptr;
}

// A picture stays with its part: every place it is shown lies on its own
// part's path, so a picture never wanders to another part. Every picture name
// is one stored text, so two steps show the same picture exactly when they
// point to the same text: the check compares pointers, which keeps it within
// the compilers' budgets for constant evaluation.
constexpr bool on_its_parts_path(const Stage& stage, const AnimStep& step) {
    for (int place = 1; place <= stage.placed; ++place) {
        const Place& p = stage.places[static_cast<std::size_t>(place)];
        const int first = stage.parts[static_cast<std::size_t>(p.part)].first_picture;
        const int looks = stage.parts[static_cast<std::size_t>(p.part)].looks;
        bool its_part = false;
        for (int picture = first; picture < first + looks; ++picture)
            its_part =
                its_part || (*stage.pictures)[static_cast<std::size_t>(picture)].text == step.file;
        if (its_part && p.at.x == step.x && p.at.y == step.y) return true;
    }
    return false;
}

constexpr bool pictures_stay_on_their_paths(const CourseContent& content, int position) {
    const auto& animation = course_animations[position];
    const Stage* stage = stage_of(content, animation_topics[static_cast<std::size_t>(position)]);
    if (stage == nullptr) return true;
    for (std::size_t i = 1; i + 2 < animation.steps.size(); ++i) {
        if (!on_its_parts_path(*stage, animation.steps[i]))
            broken("a picture stands off its part's path", animation.title, i);
    }
    return true;
}

constexpr bool within(std::int32_t a, std::int32_t b, std::int32_t tolerance) {
    return a - b <= tolerance && b - a <= tolerance;
}

// Combined animations ([52a] beside [52.1a] to [52.4a]) are built from whole
// phases of their sub-animations. A phase is a run of image steps ending on a
// hold; the combined animation may play a turn of pictures in place for fewer
// frames, but every phase starts and ends where the sub-animation's does and
// holds as long.
struct StepRange {
    std::size_t begin;
    std::size_t end;  // one past the hold
};

constexpr StepRange phase_at(std::span<const AnimStep> steps, std::size_t begin) {
    std::size_t end = begin;
    while (end + 2 < steps.size() && steps[end].delay < shortest_hold) ++end;
    return {begin, end + 1};
}

constexpr bool has_sub_number(const char* title) {
    for (const char* c = title; *c != ']' && *c != '\0'; ++c) {
        if (*c == '.') return true;
    }
    return false;
}

constexpr bool shows_picture(std::span<const AnimStep> steps, StepRange range, const char* file) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (steps[i].file == file) return true;
    }
    return false;
}

constexpr bool turns_in_place(std::span<const AnimStep> steps, StepRange range) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (!within(steps[i].x, steps[range.begin].x, 0) ||
            !within(steps[i].y, steps[range.begin].y, 0))
            return false;
    }
    return true;
}

constexpr bool same_phase(std::span<const AnimStep> played, StepRange p,
                          std::span<const AnimStep> sub, StepRange s) {
    const AnimStep& played_hold = played[p.end - 1];
    const AnimStep& sub_hold = sub[s.end - 1];
    if (played[p.begin].file != sub[s.begin].file) return false;
    if (played[p.begin].x != sub[s.begin].x || played[p.begin].y != sub[s.begin].y) return false;
    if (played_hold.delay != sub_hold.delay || p.end - p.begin > s.end - s.begin) return false;
    if ((played_hold.file != sub_hold.file || played_hold.x != sub_hold.x ||
         played_hold.y != sub_hold.y) &&
        !turns_in_place(sub, s))
        return false;
    for (std::size_t i = p.begin; i < p.end; ++i) {
        if (!shows_picture(sub, s, played[i].file)) return false;
    }
    return true;
}

constexpr bool phase_of_a_sub_animation(int combined, std::span<const AnimStep> played,
                                        StepRange p) {
    const auto topic = animation_topics[static_cast<std::size_t>(combined)];
    for (int position = 0; position < animation_count; ++position) {
        if (animation_topics[static_cast<std::size_t>(position)] != topic ||
            !has_sub_number(course_animations[position].title))
            continue;
        const auto& sub = course_animations[position].steps;
        for (std::size_t i = 1; i + 2 < sub.size();) {
            const StepRange s = phase_at(sub, i);
            if (same_phase(played, p, sub, s)) return true;
            i = s.end;
        }
    }
    return false;
}

constexpr bool whole_phases(int position) {
    const auto& animation = course_animations[position];
    const auto topic = animation_topics[static_cast<std::size_t>(position)];
    if (has_sub_number(animation.title)) return true;
    bool combined = false;
    for (int other = 0; other < animation_count; ++other)
        combined = combined || (other != position &&
                                animation_topics[static_cast<std::size_t>(other)] == topic);
    if (!combined) return true;
    const auto& steps = animation.steps;
    for (std::size_t i = 1; i + 2 < steps.size();) {
        const StepRange p = phase_at(steps, i);
        if (steps[p.end - 1].delay < shortest_hold)
            broken("a combined animation ends before the hold of its last phase", animation.title,
                   p.end - 1);
        if (!phase_of_a_sub_animation(position, steps, p))
            broken("a combined animation plays a phase its sub-animations do not", animation.title,
                   i);
        i = p.end;
    }
    return true;
}

constexpr bool animation_holds_the_rules(const CourseContent& content, int position) {
    const auto& animation = course_animations[position];
    // Only the title animation holds its background for a moment.
    return well_formed(content, animation.title, animation.steps, position == 0 ? 6 : 0) &&
           pictures_stay_on_their_paths(content, position) && whole_phases(position);
}

// Each animation is checked in a constant evaluation of its own, so that the
// long combined animations do not share one evaluation budget with the rest.
template <const CourseContent& Content, std::size_t Position>
inline constexpr bool animation_checked = animation_holds_the_rules(Content,
                                                                    static_cast<int>(Position));

template <const CourseContent& Content, std::size_t... Position>
constexpr bool all_animations_hold_the_rules(std::index_sequence<Position...>) {
    return (animation_checked<Content, Position> && ...);
}

// The course fills the stage and the delay scale: between them the image
// steps reach each end of the ranges of x, y and delay.
constexpr bool course_reaches_every_limit() {
    std::int32_t low_x = ZQ_ANM_STEP_X_MAX, high_x = ZQ_ANM_STEP_X_MIN;
    std::int32_t low_y = ZQ_ANM_STEP_Y_MAX, high_y = ZQ_ANM_STEP_Y_MIN;
    std::int32_t low_delay = ZQ_ANM_STEP_DELAY_MAX, high_delay = ZQ_ANM_STEP_DELAY_MIN;
    for (const auto& animation : course_animations) {
        for (std::size_t i = 1; i + 2 < animation.steps.size(); ++i) {
            const AnimStep& s = animation.steps[i];
            low_x = s.x < low_x ? s.x : low_x;
            high_x = s.x > high_x ? s.x : high_x;
            low_y = s.y < low_y ? s.y : low_y;
            high_y = s.y > high_y ? s.y : high_y;
            low_delay = s.delay < low_delay ? s.delay : low_delay;
            high_delay = s.delay > high_delay ? s.delay : high_delay;
        }
    }
    if (low_x != ZQ_ANM_STEP_X_MIN || high_x != ZQ_ANM_STEP_X_MAX)
        broken("no picture stands at one end of the range of x", nullptr, 0);
    if (low_y != ZQ_ANM_STEP_Y_MIN || high_y != ZQ_ANM_STEP_Y_MAX)
        broken("no picture stands at one end of the range of y", nullptr, 0);
    if (low_delay != ZQ_ANM_STEP_DELAY_MIN || high_delay != ZQ_ANM_STEP_DELAY_MAX)
        broken("no step has a delay at one end of its range", nullptr, 0);
    return true;
}

}  // namespace animation_rules

// Every rule, over the whole course.
template <const CourseContent& Content>
constexpr bool course_holds_the_rules() {
    return animation_rules::all_animations_hold_the_rules<Content>(
               std::make_index_sequence<animation_count>{}) &&
           animation_rules::course_reaches_every_limit();
}

}  // namespace zq

#endif
