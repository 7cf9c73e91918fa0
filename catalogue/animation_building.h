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
// narrowing, a pipe that turns a corner). `onward` instead goes on from the
// last place in steps of its own, its first place one of its steps beyond the
// last: a rod that slows in its cushion, or (`back`) a rod that returns the
// way it came in longer strides than it went out.
struct Stroke {
    int count;
    std::int32_t dx;
    std::int32_t dy;
    bool from_last_place;
};
constexpr Stroke walk(int count, std::int32_t dx, std::int32_t dy) {
    return {count, dx, dy, false};
}
constexpr Stroke spot(int count) {
    return {count, 0, 0, false};
}
constexpr Stroke onward(int count, std::int32_t dx, std::int32_t dy) {
    return {count, dx, dy, true};
}
constexpr Stroke back(int count, std::int32_t dx, std::int32_t dy) {
    return onward(count, dx, dy);
}

inline constexpr std::size_t most_strokes_of_a_part = 4;

// How a part's pictures follow one another. A one-way part changes once (a
// valve switching, a gauge rising, a tank filling): it runs to its last
// picture and holds it, or runs back to its first. A cycling part really
// turns (a gear, a motor) and may go round as often as a phase needs.
enum class Change { one_way, cycling };

// What a part does between the passes of an animation that repeats: a part
// that holds a state (a rod, a spool, a spring, a valve, a gauge, a tank level)
// ends each pass where the pass found it; an oil front starts again at the
// beginning of its pipe; a turning part goes on round.
enum class Role { state, front, turning };

// A part that moves because another one does (a rod pushed by its oil, the oil
// a piston pushes out, a flow and its pump) names the part that drives it by
// one of that part's places; it moves only while one of its drivers moves.
inline constexpr std::size_t most_drivers = 2;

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
    Role role;
    std::array<int, most_drivers> drivers;  // a place of each driving part
    std::size_t driver_count;

    constexpr Part driven_by(int place) const {
        Part p = *this;
        if (p.driver_count == most_drivers) throw "a part names at most two drivers";
        p.drivers[p.driver_count++] = place;
        return p;
    }
    constexpr Part driven_by(int place, int other_place) const {
        return driven_by(place).driven_by(other_place);
    }
};

constexpr Part laid_out(std::int32_t x, std::int32_t y, std::initializer_list<Stroke> strokes,
                        int looks, Role role) {
    if (strokes.size() == 0 || strokes.size() > most_strokes_of_a_part)
        throw "a part has one to four strokes";
    if (looks < 1 || looks > 3) throw "a moving part has one to three looks";
    Part p{{x, y}, {}, 0, looks, Change::cycling, role, {}, 0};
    for (const Stroke& stroke : strokes) p.strokes[p.stroke_count++] = stroke;
    return p;
}

// A part of the machine that moves along its path and stays where it stops (a
// rod, a piston, a spool, a bladder), showing its `looks` pictures (one, or a
// short cycle) in turn at each place.
constexpr Part part(std::int32_t x, std::int32_t y, std::initializer_list<Stroke> strokes,
                    int looks = 1) {
    return laid_out(x, y, strokes, looks, Role::state);
}
constexpr Part part(std::int32_t x, std::int32_t y, Stroke stroke, int looks = 1) {
    return part(x, y, {stroke}, looks);
}

// The front of a flow along its pipe (or what the flow carries), starting
// again at the beginning of the pipe each time it flows anew.
constexpr Part front(std::int32_t x, std::int32_t y, std::initializer_list<Stroke> strokes,
                     int looks = 1) {
    return laid_out(x, y, strokes, looks, Role::front);
}
constexpr Part front(std::int32_t x, std::int32_t y, Stroke stroke, int looks = 1) {
    return front(x, y, {stroke}, looks);
}

// A part that changes in place over `pictures` pictures, one a place.
constexpr Part in_place(std::int32_t x, std::int32_t y, int pictures, Change change) {
    Part p = part(x, y, spot(pictures));
    p.looks = pictures;
    p.change = change;
    p.role = change == Change::one_way ? Role::state : Role::turning;
    return p;
}

// Where the parts of a topic stand: each place knows its point, its part and
// the picture shown there; each part knows its places and pictures.
inline constexpr std::size_t most_places = 160;
inline constexpr std::size_t most_parts = 24;

struct PlacedPart {
    int first_place;
    int last_place;
    int first_picture;
    int looks;
    Change change;
    Role role;
    std::array<int, most_drivers> drivers;  // part numbers
    std::size_t driver_count;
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
        placed = {s.placed + 1, s.placed, picture, part.looks, part.change, part.role, {}, 0};
        Point pen = part.start;
        int offset = 0;
        for (std::size_t k = 0; k < part.stroke_count; ++k) {
            const Stroke& stroke = part.strokes[k];
            if (stroke.count < 1) throw "a stroke puts at least one place";
            if (stroke.from_last_place) {
                if (offset == 0) throw "a part's first stroke starts where the part does";
                const Point last = s.places[static_cast<std::size_t>(s.placed)].at;
                pen = {last.x + stroke.dx, last.y + stroke.dy};
            }
            for (int i = 0; i < stroke.count; ++i) {
                if (static_cast<std::size_t>(s.placed) + 1 == most_places)
                    throw "a topic has at most 159 places";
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
    // Drivers are named by a place, which may lie in a part laid out later.
    int number = 0;
    for (const Part& part : parts) {
        PlacedPart& placed = s.parts[static_cast<std::size_t>(number)];
        for (std::size_t d = 0; d < part.driver_count; ++d) {
            const int place = part.drivers[d];
            if (place < 1 || place > s.placed) throw "a driver is named by a place of the stage";
            const int driver = s.places[static_cast<std::size_t>(place)].part;
            if (driver == number) throw "a part does not drive itself";
            placed.drivers[placed.driver_count++] = driver;
        }
        ++number;
    }
    return s;
}

constexpr const PlacedPart& part_of(const Stage& stage, int place) {
    if (place < 1 || place > stage.placed) throw "a phase names a place the stage does not have";
    return stage
        .parts[static_cast<std::size_t>(stage.places[static_cast<std::size_t>(place)].part)];
}

constexpr int part_number(const Stage& stage, int place) {
    part_of(stage, place);
    return stage.places[static_cast<std::size_t>(place)].part;
}

constexpr bool drives(const PlacedPart& driven, int driver) {
    for (std::size_t d = 0; d < driven.driver_count; ++d)
        if (driven.drivers[d] == driver) return true;
    return false;
}

// One track of a phase: places of one part, `frames` steps in all, each held
// `delay`. A run shows each place from `first` to `last` once (backwards when
// `last` is smaller); a turn goes round a turning part from `first`, forwards
// or backwards, for as many frames as it needs, so a combined animation can
// play a shorter turn of the same phase.
enum class Way { run, round, round_back };

struct Track {
    int first;
    int last;
    int frames;
    std::int32_t delay;
    Way way;
};

constexpr int span_of(int first, int last) {
    return (last >= first ? last - first : first - last) + 1;
}

// A phase plays one track, or two to six parts together; its last step holds
// `hold` to show the state the phase ends on.
inline constexpr std::size_t most_tracks = 6;

struct Phase {
    std::array<Track, most_tracks> tracks;
    std::size_t track_count;
    std::int32_t hold;
};

constexpr Phase run(int first, int last, std::int32_t delay, std::int32_t hold) {
    return {{Track{first, last, span_of(first, last), delay, Way::run}}, 1, hold};
}
constexpr Phase show(int place, std::int32_t hold) {
    return run(place, place, 0, hold);
}
constexpr Phase turn(int first, int frames, std::int32_t delay, std::int32_t hold) {
    return {{Track{first, first, frames, delay, Way::round}}, 1, hold};
}
constexpr Phase turn_back(int first, int frames, std::int32_t delay, std::int32_t hold) {
    return {{Track{first, first, frames, delay, Way::round_back}}, 1, hold};
}

// Parts that move at the same time, one track each. A part moves inside the
// frames of the part in the phase that drives it (its first and last frames
// come between the driver's first and last), so a cause starts and ends the
// motion it causes; parts that drive one another nest. Parts that no other
// part of the phase drives share the phase evenly. The phase holds the
// longest of their holds.
constexpr Phase together(std::initializer_list<Phase> phases) {
    if (phases.size() < 2 || phases.size() > most_tracks) throw "two to six parts move together";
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
    if (t.way == Way::run) return t.last >= t.first ? t.first + frame : t.first - frame;
    const PlacedPart& part = part_of(stage, t.first);
    const int cycle = part.last_place - part.first_place + 1;
    const int from = t.first - part.first_place;
    const int step = t.way == Way::round ? frame : cycle - frame % cycle;
    return part.first_place + (from + step) % cycle;
}

constexpr void check_track(const Stage& stage, const Track& t) {
    if (t.frames < 1) throw "a phase shows at least one picture";
    if (t.delay < ZQ_ANM_STEP_DELAY_MIN || t.delay > longest_motion_delay)
        throw "a motion delay lies outside 0..3";
    const PlacedPart& part = part_of(stage, t.first);
    if (&part_of(stage, t.last) != &part) throw "a track stays within one part";
    if (t.way != Way::run && part.role != Role::turning) throw "only a turning part goes round";
    if (part.change == Change::one_way && t.last != part.last_place && t.last != part.first_place)
        throw "a one-way part ends a phase on its last picture, or back on its first";
}

// How deep a track sits inside the tracks that drive it within one phase.
constexpr int depth_of(const Stage& stage, const Phase& p, std::size_t track) {
    int depth = 0;
    for (std::size_t hops = 0;; ++hops) {
        if (hops > p.track_count) throw "parts of a phase drive one another in a circle";
        const PlacedPart& part = part_of(stage, p.tracks[track].first);
        bool found = false;
        for (std::size_t t = 0; t < p.track_count && !found; ++t) {
            if (t != track && drives(part, part_number(stage, p.tracks[t].first))) {
                track = t;
                found = true;
            }
        }
        if (!found) return depth;
        ++depth;
    }
}

// When frame `frame` of a track falls within its phase, as the fraction
// `numerator / denominator` of a scale of 2^20: a track `depth` deep spans the
// phase less `depth` units at each end, so it lies strictly inside the track
// that drives it; a single frame falls in the middle.
struct Moment {
    std::int64_t numerator;
    std::int64_t denominator;
};
inline constexpr std::int64_t phase_scale = std::int64_t{1} << 20;

constexpr Moment moment(int depth, int frames, int frame) {
    if (frames == 1) return {phase_scale / 2, 1};
    const std::int64_t from = depth;
    const std::int64_t length = phase_scale - 2 * from;
    return {from * (frames - 1) + frame * length, frames - 1};
}

constexpr bool earlier(Moment a, Moment b) {
    return a.numerator * b.denominator < b.numerator * a.denominator;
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
        if (p.hold < shortest_hold || p.hold > ZQ_ANM_STEP_DELAY_MAX)
            throw "a hold lies outside 15..30";
        std::array<int, most_tracks> shown{};
        std::array<int, most_tracks> depth{};
        for (std::size_t t = 0; t < p.track_count; ++t) {
            check_track(stage, p.tracks[t]);
            depth[t] = depth_of(stage, p, t);
        }
        const int frames = frame_count(p);
        for (int f = 0; f < frames; ++f) {
            // The track whose next frame falls earliest moves next; on a tie
            // the track named first.
            std::size_t next = most_tracks;
            for (std::size_t t = 0; t < p.track_count; ++t) {
                if (shown[t] == p.tracks[t].frames) continue;
                if (next == most_tracks ||
                    earlier(moment(depth[t], p.tracks[t].frames, shown[t]),
                            moment(depth[next], p.tracks[next].frames, shown[next])))
                    next = t;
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
