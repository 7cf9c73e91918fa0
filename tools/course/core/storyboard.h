// What a course author needs to read an animation at a glance, worked out
// from its steps alone: the places pictures stand (each exact position once),
// the steps that left their picture's own walk, the parts the other steps
// belong to and the paths they walk, the walks of small moves along them, and
// the phases the animation pauses on.
#ifndef ZQ_ANM_TOOLS_COURSE_STORYBOARD_H
#define ZQ_ANM_TOOLS_COURSE_STORYBOARD_H

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/animation_rhythm.h"

namespace zq::course {

// One image step as the player receives it.
struct PreviewStep {
    std::string file;  // Latin-1, as the module hands it out
    int x = 0;
    int y = 0;
    int delay = 0;
};

// A move longer than this is a jump rather than a step along a path.
inline constexpr double jump_distance = 12.0;
// A step held longer than any move ends a phase: a hold, or a delay that
// should be one.
inline constexpr int hold_delay = rhythm::longest_motion_delay + 1;

// One exact position and the pictures shown there.
struct Place {
    int x = 0;
    int y = 0;
    std::vector<std::string> pictures;  // distinct, in the order first shown
};

// A move from one step to another, in 64 bits: the module may hand out any
// int.
struct Move {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    friend bool operator==(const Move&, const Move&) = default;
};

// A step that left its picture's walk: shown where the walk's own regular
// move does not put it while the moves around it agree (along the walk,
// across it, swapped with its neighbour, the step before shown again), once
// away from the one place its picture otherwise stands, or alone far from
// every path before its path goes on.
struct Slip {
    enum class How { off_its_walk, swapped, doubled, away_from_its_place, out_of_its_path };
    How how = How::off_its_walk;
    int step = 0;         // an index into the steps
    int before = -1;      // the step its picture (or path) showed before it, -1 if none
    int partner = -1;     // for a swap: the step it changed places with
    Move stride;          // the walk's regular move (0, 0 for a picture standing)
    bool placed = false;  // where the walk puts it is known:
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Steps of one part joined by small moves: the part walking along its path.
// Its steps need not follow each other in time: parts may take turns.
struct Walk {
    int path = 0;
    std::vector<int> steps;  // indexes into the steps, two or more places
};

// Steps up to and including a hold (or the last step).
struct StoryPhase {
    int first = 0;
    int last = 0;
    double seconds = 0;       // the whole phase
    double hold_seconds = 0;  // of which the closing hold (0 if it ends without one)
};

struct Storyboard {
    std::vector<Place> places;
    std::vector<int> place_of_step;  // per step, an index into places
    // The parts, as the steps tell them: per step the path it belongs to. A
    // step that slipped belongs to the path of the step its picture showed
    // before. Any other step joins the path that showed the same picture at
    // the same place before, else of the paths whose last place lies within
    // the jump distance the one that showed its picture, else the one that
    // moved last; a lone step far from its path whose next step comes back to
    // it is a slip inside that path; any other step starts a path.
    std::vector<int> path_of_step;
    int path_count = 0;
    std::vector<Slip> slips;       // in step order
    std::vector<Walk> walks;       // each walked stretch drawn once
    std::vector<int> path_starts;  // steps that start a path after the first
    std::vector<StoryPhase> phases;
    std::vector<double> starts;  // per step, seconds from the start of the pass
    double total = 0;

    // The slip of step `step`, or null.
    const Slip* slip_at(int step) const;
};

// Seconds a step stays on the preview's stage: the player's timing is its
// own, the preview shows delay d for (d + 1) tenths of a second; a delay
// outside the stated range (flagged) shows as the nearest end of it.
double preview_seconds(int delay);

Storyboard make_storyboard(const std::vector<PreviewStep>& steps);

// Whether a phase ends (a step holds) from step `first` up to the one before
// `last` (indexes into the steps).
bool phase_ends_between(const std::vector<PreviewStep>& steps, int first, int last);

// The place of step `step` (an index into the steps).
const Place& place_of(const Storyboard& board, int step);

// "01" for the course's pictures "Q3Dttt01.CMP", the stem otherwise.
std::string picture_label(const std::string& file);

// Distances in double from 64-bit differences, exact for any two ints.
double distance(const Place& a, const Place& b);
double distance(std::int64_t dx, std::int64_t dy);

}  // namespace zq::course

#endif
