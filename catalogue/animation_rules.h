// The rules the course's animations are checked against at compile time,
// kept apart from the content they judge. The content file ends by asserting
// `course_holds_the_rules`; a broken rule stops the build at the first
// animation that breaks it (`broken`, with the animation's title and the
// step).
#ifndef ZQ_ANM_CATALOGUE_ANIMATION_RULES_H
#define ZQ_ANM_CATALOGUE_ANIMATION_RULES_H

#include <array>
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
inline constexpr std::size_t fewest_image_steps = 3;
inline constexpr std::size_t most_image_steps = 136;

constexpr bool well_formed(const CourseContent& content, const char* title,
                           std::span<const AnimStep> steps, std::int32_t background_delay) {
    const auto n = steps.size();
    if (title_length(title) > 70)
        broken("an animation title is longer than 70 characters", title, 0);
    if (n < fewest_image_steps + 3 || n > most_image_steps + 3)
        broken("a sequence has 3 to 136 image steps", title, n);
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

// The part a step shows, found by its picture (every picture name is one
// stored text, so two steps show the same picture exactly when they point to
// the same text: comparing pointers keeps the checks within the compilers'
// budgets for constant evaluation); -1 when no part of the stage has it.
constexpr int part_showing(const Stage& stage, const AnimStep& step) {
    for (int part = 0; part < stage.part_count; ++part) {
        const PlacedPart& p = stage.parts[static_cast<std::size_t>(part)];
        for (int picture = p.first_picture; picture < p.first_picture + p.looks; ++picture) {
            if ((*stage.pictures)[static_cast<std::size_t>(picture)].text == step.file) return part;
        }
    }
    return -1;
}

constexpr bool shows_place(const Stage& stage, int place, const AnimStep& step) {
    const Place& p = stage.places[static_cast<std::size_t>(place)];
    return p.at.x == step.x && p.at.y == step.y &&
           (*stage.pictures)[static_cast<std::size_t>(p.picture)].text == step.file;
}

constexpr bool same_picture_and_place(const AnimStep& a, const AnimStep& b) {
    return a.file == b.file && a.x == b.x && a.y == b.y;
}

// One animation as the rules see it: its steps, the stage it plays on, and
// the part each image step shows.
struct Played {
    const char* title;
    std::span<const AnimStep> steps;
    const Stage* stage;
    std::array<int, most_image_steps + 1> part;  // by step, from 1
    std::size_t last;                            // the last image step
    std::int32_t repeats;
};

constexpr const Stage* stage_of(const CourseContent& content, std::int32_t topic) {
    for (const TopicStage& s : content.stages) {
        if (s.topic == topic) return s.stage;
    }
    return nullptr;
}

constexpr Played played(const CourseContent& content, int position) {
    const auto& animation = course_animations[position];
    Played p{animation.title,
             animation.steps,
             stage_of(content, animation_topics[static_cast<std::size_t>(position)]),
             {},
             animation.steps.size() - 3,
             animation.steps[animation.steps.size() - 2].delay};
    if (p.stage == nullptr || p.last > most_image_steps) return p;
    for (std::size_t i = 1; i <= p.last; ++i) p.part[i] = part_showing(*p.stage, p.steps[i]);
    return p;
}

// A picture stays with its part: every place it is shown lies on its own
// part's path, so a picture never wanders to another part.
constexpr bool pictures_stay_on_their_paths(const CourseContent& content, int position) {
    const Played p = played(content, position);
    if (p.stage == nullptr) return true;
    for (std::size_t i = 1; i <= p.last; ++i) {
        bool on_path = false;
        if (p.part[i] >= 0) {
            const PlacedPart& part = p.stage->parts[static_cast<std::size_t>(p.part[i])];
            for (int place = part.first_place; place <= part.last_place && !on_path; ++place)
                on_path = shows_place(*p.stage, place, p.steps[i]);
        }
        if (!on_path) broken("a picture stands off its part's path", p.title, i);
    }
    return true;
}

// Two steps of one part lie next to each other on its path: some place
// showing the first and the place before or after it showing the second. A
// turning part goes on round from its last place to its first.
constexpr bool neighbouring(const Stage& stage, int part_number, const AnimStep& a,
                            const AnimStep& b) {
    const PlacedPart& part = stage.parts[static_cast<std::size_t>(part_number)];
    for (int place = part.first_place; place <= part.last_place; ++place) {
        if (!shows_place(stage, place, a)) continue;
        if (place > part.first_place && shows_place(stage, place - 1, b)) return true;
        if (place < part.last_place && shows_place(stage, place + 1, b)) return true;
        if (part.role == Role::turning && part.last_place > part.first_place) {
            if (place == part.first_place && shows_place(stage, part.last_place, b)) return true;
            if (place == part.last_place && shows_place(stage, part.first_place, b)) return true;
        }
    }
    return false;
}

constexpr bool is_hold(const AnimStep& step) {
    return step.delay >= shortest_hold;
}

// The phase a step belongs to: the image steps after the previous hold up to
// and including the next.
constexpr std::size_t phase_begin(const Played& p, std::size_t step) {
    while (step > 1 && !is_hold(p.steps[step - 1])) --step;
    return step;
}
constexpr std::size_t phase_end(const Played& p, std::size_t step) {
    while (step < p.last && !is_hold(p.steps[step])) ++step;
    return step;
}

// A part moves in one frame only to a neighbouring place of its path, out or
// back, or stays where it is; the front of a flow may start again at the
// beginning of its pipe when it first shows in a phase.
constexpr bool parts_move_to_neighbouring_places(const CourseContent& content, int position) {
    const Played p = played(content, position);
    if (p.stage == nullptr) return true;
    for (std::size_t i = 2; i <= p.last; ++i) {
        if (p.part[i] < 0) continue;  // the path rule names it
        std::size_t before = i - 1;
        while (before > 0 && p.part[before] != p.part[i]) --before;
        if (before == 0) continue;
        const AnimStep& was = p.steps[before];
        const AnimStep& now = p.steps[i];
        if (same_picture_and_place(was, now) || neighbouring(*p.stage, p.part[i], was, now))
            continue;
        const PlacedPart& part = p.stage->parts[static_cast<std::size_t>(p.part[i])];
        if (part.role == Role::front && before < phase_begin(p, i) &&
            shows_place(*p.stage, part.first_place, now))
            continue;
        broken("a part moves past the neighbouring places of its path in one frame", p.title, i);
    }
    return true;
}

// An animation that repeats is a closed cycle: each pass ends with every part
// that holds a state on the picture and place of its first appearance in the
// pass, and a turning part one step round from where the pass began, so the
// repeat goes on with the story.
constexpr bool repeats_close_the_cycle(const CourseContent& content, int position) {
    const Played p = played(content, position);
    if (p.stage == nullptr || p.repeats == 0) return true;
    for (int part = 0; part < p.stage->part_count; ++part) {
        std::size_t first = 0, last = 0;
        for (std::size_t i = 1; i <= p.last; ++i) {
            if (p.part[i] != part) continue;
            first = first == 0 ? i : first;
            last = i;
        }
        if (first == 0) continue;
        const Role role = p.stage->parts[static_cast<std::size_t>(part)].role;
        const AnimStep& began = p.steps[first];
        const AnimStep& ended = p.steps[last];
        if (role == Role::state && !same_picture_and_place(began, ended))
            broken(
                "a repeated animation ends its pass with a part away from where the pass "
                "found it",
                p.title, last);
        if (role == Role::turning && !same_picture_and_place(began, ended) &&
            !neighbouring(*p.stage, part, ended, began))
            broken("a repeated animation's turning part does not go on round into the next pass",
                   p.title, last);
    }
    return true;
}

// A part that something drives moves only while its driver does: each of its
// frames lies between the first and the last frame of one of its drivers in
// the same phase.
constexpr bool shows_between(const Played& p, int driver, std::size_t step) {
    bool before = false, after = false;
    for (std::size_t i = phase_begin(p, step); i < step; ++i)
        before = before || p.part[i] == driver;
    for (std::size_t i = step + 1; i <= phase_end(p, step); ++i)
        after = after || p.part[i] == driver;
    return before && after;
}

constexpr bool driven_parts_move_with_their_drivers(const CourseContent& content, int position) {
    const Played p = played(content, position);
    if (p.stage == nullptr) return true;
    for (std::size_t i = 1; i <= p.last; ++i) {
        if (p.part[i] < 0) continue;  // the path rule names it
        const PlacedPart& part = p.stage->parts[static_cast<std::size_t>(p.part[i])];
        if (part.driver_count == 0) continue;
        bool driven = false;
        for (std::size_t d = 0; d < part.driver_count && !driven; ++d)
            driven = shows_between(p, part.drivers[d], i);
        if (!driven)
            broken("a driven part moves outside its driver's frames in the phase", p.title, i);
    }
    return true;
}

// A frozen redraw shows the picture and place of the step before it (on a
// repeat, the last image step comes before the first): the room it takes is
// better spent on motion, since a hold already keeps a picture on show.
inline constexpr int most_frozen_redraws = 0;

constexpr int frozen_redraws(std::span<const AnimStep> steps) {
    const std::size_t last = steps.size() - 3;
    int frozen = 0;
    for (std::size_t i = 2; i <= last; ++i)
        frozen += same_picture_and_place(steps[i - 1], steps[i]);
    if (steps[last + 1].delay > 0) frozen += same_picture_and_place(steps[last], steps[1]);
    return frozen;
}

constexpr bool no_more_frozen_redraws_than_allowed(const CourseContent& content, int position) {
    const Played p = played(content, position);
    if (p.stage == nullptr) return true;
    if (frozen_redraws(p.steps) > most_frozen_redraws) {
        std::size_t i = 2;
        while (i < p.last && !same_picture_and_place(p.steps[i - 1], p.steps[i])) ++i;
        broken("an image step redraws the picture and place of the step before it", p.title, i);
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

// Each animation is checked in constant evaluations of its own, one for each
// group of rules, so that the long combined animations do not share one
// evaluation budget with the rest.
template <const CourseContent& Content, std::size_t Position>
inline constexpr bool animation_checked = animation_holds_the_rules(Content,
                                                                    static_cast<int>(Position));
template <const CourseContent& Content, std::size_t Position>
inline constexpr bool moves_checked = parts_move_to_neighbouring_places(Content,
                                                                        static_cast<int>(Position));
template <const CourseContent& Content, std::size_t Position>
inline constexpr bool cycle_checked = repeats_close_the_cycle(Content, static_cast<int>(Position));
template <const CourseContent& Content, std::size_t Position>
inline constexpr bool drivers_checked =
    driven_parts_move_with_their_drivers(Content, static_cast<int>(Position));
template <const CourseContent& Content, std::size_t Position>
inline constexpr bool redraws_checked =
    no_more_frozen_redraws_than_allowed(Content, static_cast<int>(Position));

template <const CourseContent& Content, std::size_t... Position>
constexpr bool all_animations_hold_the_rules(std::index_sequence<Position...>) {
    return (animation_checked<Content, Position> && ...) &&
           (moves_checked<Content, Position> && ...) && (cycle_checked<Content, Position> && ...) &&
           (drivers_checked<Content, Position> && ...) &&
           (redraws_checked<Content, Position> && ...);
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
