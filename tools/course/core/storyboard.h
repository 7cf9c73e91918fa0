// What a course author needs to read an animation at a glance, worked out
// from its steps alone: the places pictures stand (each exact position once),
// the parts the steps belong to and the paths they walk, the walks of small
// moves along them, and the phases the animation pauses on.
#ifndef ZQ_ANM_TOOLS_COURSE_STORYBOARD_H
#define ZQ_ANM_TOOLS_COURSE_STORYBOARD_H

#include <string>
#include <vector>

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
// A step held at least this long is a hold: the state a phase ends on.
inline constexpr int hold_delay = 4;

// One exact position and the pictures shown there.
struct Place {
    int x = 0;
    int y = 0;
    std::vector<std::string> pictures;  // distinct, in the order first shown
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
    // step joins the path that showed the same picture at the same place
    // before, else the path that moved last of those whose last place lies
    // within the jump distance; a lone step far from its path whose next step comes back
    // to it is a slip inside that path; any other step starts a path.
    std::vector<int> path_of_step;
    int path_count = 0;
    std::vector<int> slips;        // steps that slipped away from their path
    std::vector<Walk> walks;       // each walked stretch drawn once
    std::vector<int> path_starts;  // steps that start a path after the first
    std::vector<StoryPhase> phases;
    std::vector<double> starts;  // per step, seconds from the start of the pass
    double total = 0;
};

// Seconds a step stays on the preview's stage: the player's timing is its
// own, the preview shows delay d for (d + 1) tenths of a second.
double preview_seconds(int delay);

Storyboard make_storyboard(const std::vector<PreviewStep>& steps);

// The place of step `step` (an index into the steps).
const Place& place_of(const Storyboard& board, int step);

// "01" for the course's pictures "Q3Dttt01.CMP", the stem otherwise.
std::string picture_label(const std::string& file);

double distance(const Place& a, const Place& b);

}  // namespace zq::course

#endif
