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

namespace zq {

// Delays the course uses: motion steps are short, a hold shows a state long
// enough to be read. Nothing lies between the two.
inline constexpr std::int32_t longest_motion_delay = 3;
inline constexpr std::int32_t shortest_hold = 8;

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Laying out a topic's pictures, in picture-number order from 1. `from` moves
// the pen without placing a picture; `walk` places the next pictures one
// after another, each `dx`, `dy` beyond the one before (a part moving along a
// path: a rod running out, a flow front); `spot` places the next pictures all
// at the pen (a part that changes in place: a turning gear, a gauge needle).
// The pen ends one step past the last picture walked, so the next part picks
// the path up where this one left it.
struct Stroke {
    bool move;
    int count;
    std::int32_t a;
    std::int32_t b;
};
constexpr Stroke from(std::int32_t x, std::int32_t y) {
    return {true, 0, x, y};
}
constexpr Stroke walk(int count, std::int32_t dx, std::int32_t dy) {
    return {false, count, dx, dy};
}
constexpr Stroke spot(int count) {
    return {false, count, 0, 0};
}

// The pictures of one topic with their home positions: a picture appears at
// its home wherever the topic's animations show it.
struct Stage {
    const PictureNames* pictures;
    std::array<Point, 100> homes;
    int placed;  // pictures 1 to `placed` have a home
};

constexpr Stage stage(const PictureNames& pictures, std::initializer_list<Stroke> strokes) {
    Stage s{&pictures, {}, 0};
    Point pen{-1, -1};
    for (const Stroke& stroke : strokes) {
        if (stroke.move) {
            pen = {stroke.a, stroke.b};
            continue;
        }
        if (pen.x < 0) throw "a stage must start with from(x, y)";
        for (int i = 0; i < stroke.count; ++i) {
            if (s.placed == 99) throw "a topic has at most 99 pictures";
            if (pen.x < 0 || pen.x > 588 || pen.y < 33 || pen.y > 378)
                throw "a home lies outside x 0..588, y 33..378";
            s.homes[static_cast<std::size_t>(++s.placed)] = pen;
            pen = {pen.x + stroke.a, pen.y + stroke.b};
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
        if (p.delay < 0 || p.delay > longest_motion_delay) throw "a motion delay lies outside 0..3";
        if (p.hold < shortest_hold || p.hold > 30) throw "a hold lies outside 8..30";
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
