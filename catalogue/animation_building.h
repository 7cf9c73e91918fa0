// Building blocks for the course's animations: the places each part of a
// topic's machine takes on the stage, the pictures that show it there, the
// phases an animation plays, and the sequence those phases make. Everything
// here runs at compile time; a mistake in the content stops the build with
// the reason thrown at the place that breaks.
#ifndef ZQ_ANM_CATALOGUE_ANIMATION_BUILDING_H
#define ZQ_ANM_CATALOGUE_ANIMATION_BUILDING_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "catalogue/animation_rhythm.h"
#include "catalogue/animation_table.h"
#include "catalogue/file_names.h"
#include "zq_anm/course_module.h"

namespace zq {

// Delays the course uses (animation_rhythm.h): motion steps are short, a
// hold shows the state a phase reaches. Nothing lies between the two.
using rhythm::longest_motion_delay;
using rhythm::shortest_hold;

struct Point {
    std::int32_t x;
    std::int32_t y;
};

constexpr bool on_the_stage(Point p) {
    return p.x >= ZQ_ANM_STEP_X_MIN && p.x <= ZQ_ANM_STEP_X_MAX && p.y >= ZQ_ANM_STEP_Y_MIN &&
           p.y <= ZQ_ANM_STEP_Y_MAX;
}

// Laying out a topic's parts, place by place, in place-number order from 1.
// Each part of the machine (a rod, a flow front, a gauge) starts where it
// says, so no part inherits the place where another one stopped. Within a
// part, `walk` puts the next places one after another, each `dx`, `dy` beyond
// the one before (a rod running out, a flow front); `spot` puts them all at
// the pen (a part that changes in place: a turning gear, a gauge needle). The
// pen ends one step past the last place walked, so a second stroke of the same
// part picks the path up where the first left it (a front that speeds up in a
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

// How a part's pictures follow one another. A one-way part changes once (a
// valve switching, a gauge rising, a tank filling): it runs to its last
// picture and holds it. A cycling part really turns (a gear, a motor) and may
// go round as often as a phase needs.
enum class Change { one_way, cycling };

// A part is shown by a few pictures of its own (its looks). Along its places
// they recur in turn: a walk of thirteen places with one look shows the same
// small picture of an oil front at each of them. A part that changes in place
// has one look per place.
struct Part {
    Point start;
    std::array<Stroke, most_strokes_of_a_part> strokes;
    std::size_t stroke_count;
    int looks;
    Change change;
};

// A part that moves along its path, showing its `looks` pictures (one, or a
// short cycle) in turn at each place.
constexpr Part part(std::int32_t x, std::int32_t y, std::initializer_list<Stroke> strokes,
                    int looks = 1) {
    if (strokes.size() == 0 || strokes.size() > most_strokes_of_a_part)
        throw "a part has one to three strokes";
    if (looks < 1 || looks > 3) throw "a moving part has one to three looks";
    Part p{{x, y}, {}, 0, looks, Change::cycling};
    for (const Stroke& stroke : strokes) p.strokes[p.stroke_count++] = stroke;
    return p;
}
constexpr Part part(std::int32_t x, std::int32_t y, Stroke stroke, int looks = 1) {
    return part(x, y, {stroke}, looks);
}

// A part that changes in place over `pictures` pictures, one a place.
constexpr Part in_place(std::int32_t x, std::int32_t y, int pictures, Change change) {
    Part p = part(x, y, spot(pictures));
    p.looks = pictures;
    p.change = change;
    return p;
}

// Where the parts of a topic stand: each place knows its point, its part and
// the picture shown there; each part knows its places and pictures.
inline constexpr std::size_t most_places = 128;
inline constexpr std::size_t most_parts = 24;

struct PlacedPart {
    int first_place;
    int last_place;
    int first_picture;
    int looks;
    Change change;
};

struct Place {
    Point at;
    int part;
    int picture;
};

struct Stage {
    const PictureNames* pictures;
    std::array<Place, most_places> places;
    int placed;  // places 1 to `placed` are set
    std::array<PlacedPart, most_parts> parts;
    int part_count;
};

// Picture numbers follow the parts in order from 1, each part taking as many
// as it has looks.
constexpr Stage stage(const PictureNames& pictures, std::initializer_list<Part> parts) {
    Stage s{&pictures, {}, 0, {}, 0};
    int picture = 1;
    for (const Part& part : parts) {
        if (static_cast<std::size_t>(s.part_count) == most_parts)
            throw "a topic has at most 24 parts";
        if (picture + part.looks - 1 > 99) throw "picture numbers run from 1 to 99";
        PlacedPart& placed = s.parts[static_cast<std::size_t>(s.part_count)];
        placed = {s.placed + 1, s.placed, picture, part.looks, part.change};
        Point pen = part.start;
        int offset = 0;
        for (std::size_t k = 0; k < part.stroke_count; ++k) {
            const Stroke& stroke = part.strokes[k];
            if (stroke.count < 1) throw "a stroke puts at least one place";
            for (int i = 0; i < stroke.count; ++i) {
                if (static_cast<std::size_t>(s.placed) + 1 == most_places)
                    throw "a topic has at most 127 places";
                if (!on_the_stage(pen)) throw "a place lies outside the range of an image step";
                s.places[static_cast<std::size_t>(++s.placed)] = {pen, s.part_count,
                                                                  picture + offset % part.looks};
                pen = {pen.x + stroke.dx, pen.y + stroke.dy};
                ++offset;
            }
        }
        if (part.change == Change::one_way && offset != part.looks)
            throw "a part that changes in place has one picture a place";
        placed.last_place = s.placed;
        picture += part.looks;
        ++s.part_count;
    }
    return s;
}

constexpr const PlacedPart& part_of(const Stage& stage, int place) {
    if (place < 1 || place > stage.placed) throw "a phase names a place the stage does not have";
    return stage
        .parts[static_cast<std::size_t>(stage.places[static_cast<std::size_t>(place)].part)];
}

// One track of a phase: places `first` to `last` of one part in order
// (backwards when `last` is smaller), `frames` steps in all, each held
// `delay`. A run shows each place once; a turn goes round the places of a
// part that changes in place for as many frames as it needs, so a combined
// animation can play a shorter turn of the same phase. A one-way part never
// goes round: once on its last picture it stays there.
struct Track {
    int first;
    int last;
    int frames;
    std::int32_t delay;
};

constexpr int span_of(int first, int last) {
    return (last >= first ? last - first : first - last) + 1;
}

// A phase plays one track, or interleaves two or three so that parts that
// move together (a cause and its effect) take turns step by step; its last
// step holds `hold` to show the state the phase ends on.
inline constexpr std::size_t most_tracks = 3;

struct Phase {
    std::array<Track, most_tracks> tracks;
    std::size_t track_count;
    std::int32_t hold;
};

constexpr Phase run(int first, int last, std::int32_t delay, std::int32_t hold) {
    return {{Track{first, last, span_of(first, last), delay}}, 1, hold};
}
constexpr Phase show(int place, std::int32_t hold) {
    return {{Track{place, place, 1, 0}}, 1, hold};
}
constexpr Phase turn(int first, int last, int frames, std::int32_t delay, std::int32_t hold) {
    return {{Track{first, last, frames, delay}}, 1, hold};
}

// Interleaves the tracks of single-track phases in proportion to their
// lengths, so that they start and finish together; the first named moves
// first (the cause). The phase holds the longest of their holds.
constexpr Phase together(std::initializer_list<Phase> phases) {
    if (phases.size() < 2 || phases.size() > most_tracks) throw "two or three parts move together";
    Phase p{{}, 0, 0};
    for (const Phase& one : phases) {
        if (one.track_count != 1) throw "parts move together one track each";
        p.tracks[p.track_count++] = one.tracks[0];
        p.hold = one.hold > p.hold ? one.hold : p.hold;
    }
    return p;
}

constexpr int frame_count(const Phase& p) {
    int frames = 0;
    for (std::size_t t = 0; t < p.track_count; ++t) frames += p.tracks[t].frames;
    return frames;
}

// The place a track shows at one of its frames.
constexpr int place_at(const Stage& stage, const Track& t, int frame) {
    const int span = span_of(t.first, t.last);
    const bool one_way = part_of(stage, t.first).change == Change::one_way;
    const int offset = one_way ? (frame < span ? frame : span - 1) : frame % span;
    return t.last >= t.first ? t.first + offset : t.first - offset;
}

constexpr void check_track(const Stage& stage, const Track& t) {
    if (t.frames < 1) throw "a phase shows at least one picture";
    if (!rhythm::is_motion_delay(t.delay)) throw "a motion delay lies outside 0..3";
    const PlacedPart& part = part_of(stage, t.first);
    if (&part_of(stage, t.last) != &part) throw "a track stays within one part";
    if (part.change == Change::one_way && t.last != part.last_place)
        throw "a one-way part ends a phase on its last picture";
    if (part.change == Change::cycling && t.frames > span_of(t.first, t.last)) {
        for (int place = part.first_place; place <= part.last_place; ++place) {
            const Point a = stage.places[static_cast<std::size_t>(place)].at;
            const Point b = stage.places[static_cast<std::size_t>(part.first_place)].at;
            if (a.x != b.x || a.y != b.y) throw "only a part that stays in place can turn";
        }
    }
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
        if (!rhythm::is_hold(p.hold)) throw "a hold lies outside 15..30";
        std::array<int, most_tracks> shown{};
        for (std::size_t t = 0; t < p.track_count; ++t) check_track(stage, p.tracks[t]);
        const int frames = frame_count(p);
        for (int f = 0; f < frames; ++f) {
            // The track whose next frame falls earliest in its own time moves
            // next: after shown[t] of its frames[t], track t has gone
            // shown[t] / frames[t] of its way. On a tie the track named first
            // moves, so the cause leads.
            std::size_t next = 0;
            for (std::size_t t = 1; t < p.track_count; ++t) {
                if (shown[t] * p.tracks[next].frames < shown[next] * p.tracks[t].frames) next = t;
            }
            const Track& track = p.tracks[next];
            const Place& place =
                stage.places[static_cast<std::size_t>(place_at(stage, track, shown[next]++))];
            if (n + 2 >= Records) throw "the phases give more image steps than the record count";
            steps[n++] = image(*stage.pictures, place.picture, place.at.x, place.at.y,
                               f + 1 == frames ? p.hold : track.delay);
        }
    }
    if (n + 2 != Records) throw "the phases give fewer image steps than the record count";
    steps[n++] = loop(repeats);
    steps[n++] = end_step();
    return steps;
}

}  // namespace zq

#endif
