// Building blocks for the course's animations: where each picture of a topic
// sits on the stage, the phases an animation plays, and the sequence those
// phases make. Everything here runs at compile time; a mistake in the content
// stops the build with the reason thrown at the place that breaks.
#ifndef ZQ_ANM_CATALOGUE_ANIMATION_BUILDING_H
#define ZQ_ANM_CATALOGUE_ANIMATION_BUILDING_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "catalogue/animation_table.h"
#include "catalogue/file_names.h"
#include "zq_anm/course_module.h"

namespace zq {

// Delays the course uses: motion steps are short, a hold shows the state a
// phase reaches long enough for the teacher to talk it over. Nothing lies
// between the two.
inline constexpr std::int32_t longest_motion_delay = 3;
inline constexpr std::int32_t shortest_hold = 15;

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Laying out a topic's pictures, in picture-number order from 1. Each part of
// the machine (a rod, a flow front, a gauge) starts where it says, so no part
// inherits the place where another one stopped. Within a part, `walk` places
// the next pictures one after another, each `dx`, `dy` beyond the one before
// (a rod running out, a flow front); `spot` places them all at the pen (a part
// that changes in place: a turning gear, a gauge needle). The pen ends one
// step past the last picture walked, so a second stroke of the same part
// picks the path up where the first left it (a front that speeds up in a
// narrowing, a pipe that turns a corner).
struct Stroke {
    int count;
    std::int32_t dx;
    std::int32_t dy;
};
constexpr Stroke walk(int count, std::int32_t dx, std::int32_t dy) {
    return {count, dx, dy};
}
constexpr Stroke spot(int count) {
    return {count, 0, 0};
}

inline constexpr std::size_t most_strokes_of_a_part = 3;

struct Part {
    Point start;
    std::array<Stroke, most_strokes_of_a_part> strokes;
    std::size_t stroke_count;
};
constexpr Part part(std::int32_t x, std::int32_t y, std::initializer_list<Stroke> strokes) {
    if (strokes.size() == 0 || strokes.size() > most_strokes_of_a_part)
        throw "a part has one to three strokes";
    Part p{{x, y}, {}, 0};
    for (const Stroke& stroke : strokes) p.strokes[p.stroke_count++] = stroke;
    return p;
}
constexpr Part part(std::int32_t x, std::int32_t y, Stroke stroke) {
    return part(x, y, {stroke});
}

// The pictures of one topic with their home positions: a picture appears at
// its home wherever the topic's animations show it.
struct Stage {
    const PictureNames* pictures;
    std::array<Point, 100> homes;
    int placed;  // pictures 1 to `placed` have a home
};

constexpr bool on_the_stage(Point p) {
    return p.x >= ZQ_ANM_STEP_X_MIN && p.x <= ZQ_ANM_STEP_X_MAX && p.y >= ZQ_ANM_STEP_Y_MIN &&
           p.y <= ZQ_ANM_STEP_Y_MAX;
}

constexpr Stage stage(const PictureNames& pictures, std::initializer_list<Part> parts) {
    Stage s{&pictures, {}, 0};
    for (const Part& part : parts) {
        Point pen = part.start;
        for (std::size_t k = 0; k < part.stroke_count; ++k) {
            const Stroke& stroke = part.strokes[k];
            if (stroke.count < 1) throw "a stroke places at least one picture";
            for (int i = 0; i < stroke.count; ++i) {
                if (s.placed == 99) throw "a topic has at most 99 pictures";
                if (!on_the_stage(pen)) throw "a home lies outside the range of an image step";
                s.homes[static_cast<std::size_t>(++s.placed)] = pen;
                pen = {pen.x + stroke.dx, pen.y + stroke.dy};
            }
        }
    }
    return s;
}

// One phase of an animation: pictures `first` to `last` in order (backwards
// when `last` is smaller), `frames` steps in all, each held `delay`, the last
// one held `hold` to show the state the phase ends on. A run shows each
// picture once; a turn cycles pictures that share one home for as many frames
// as it needs, so a combined animation can play a shorter turn of the same
// phase.
struct Phase {
    int first;
    int last;
    int frames;
    std::int32_t delay;
    std::int32_t hold;
};

constexpr int span_of(int first, int last) {
    return (last >= first ? last - first : first - last) + 1;
}

constexpr Phase run(int first, int last, std::int32_t delay, std::int32_t hold) {
    return {first, last, span_of(first, last), delay, hold};
}
constexpr Phase show(int picture, std::int32_t hold) {
    return {picture, picture, 1, 0, hold};
}
constexpr Phase turn(int first, int last, int frames, std::int32_t delay, std::int32_t hold) {
    return {first, last, frames, delay, hold};
}

constexpr int picture_at(const Phase& p, int frame) {
    const int offset = frame % span_of(p.first, p.last);
    return p.last >= p.first ? p.first + offset : p.first - offset;
}

// The sequence of an animation: its background, the phases' image steps, the
// loop step and the end step. `Records` is the animation's record count
// (background, images, loop and end together); the phases must fill it exactly.
template <std::size_t Records>
constexpr std::array<AnimStep, Records> sequence(const char* background, const Stage& stage,
                                                 std::initializer_list<Phase> phases,
                                                 std::int32_t repeats) {
    std::array<AnimStep, Records> steps{};
    std::size_t n = 0;
    steps[n++] = AnimStep{background, 0, 0, 0};
    for (const Phase& p : phases) {
        if (p.frames < 1) throw "a phase shows at least one picture";
        if (p.delay < ZQ_ANM_STEP_DELAY_MIN || p.delay > longest_motion_delay)
            throw "a motion delay lies outside 0..3";
        if (p.hold < shortest_hold || p.hold > ZQ_ANM_STEP_DELAY_MAX)
            throw "a hold lies outside 15..30";
        if (p.frames > span_of(p.first, p.last)) {
            for (int f = 0; f < span_of(p.first, p.last); ++f) {
                const Point a = stage.homes[static_cast<std::size_t>(picture_at(p, f))];
                const Point b = stage.homes[static_cast<std::size_t>(p.first)];
                if (a.x != b.x || a.y != b.y) throw "only pictures that share one home can turn";
            }
        }
        for (int f = 0; f < p.frames; ++f) {
            const int picture = picture_at(p, f);
            if (picture < 1 || picture > stage.placed) throw "a picture has no home on the stage";
            if (n + 2 >= Records) throw "the phases give more image steps than the record count";
            const Point home = stage.homes[static_cast<std::size_t>(picture)];
            steps[n++] = image(*stage.pictures, picture, home.x, home.y,
                               f + 1 == p.frames ? p.hold : p.delay);
        }
    }
    if (n + 2 != Records) throw "the phases give fewer image steps than the record count";
    steps[n++] = loop(repeats);
    steps[n++] = end_step();
    return steps;
}

}  // namespace zq

#endif
