// What an edit did to an animation: its answers now against the answers of
// the release. The first passes are compared as a diff compares lines: the
// steps both have in the same order stay, and what lies between is steps
// added, removed, played in another order, or changed in place (moved on
// the stage, given another picture or another delay). The background, the
// repeat count and the pictures' names are compared as well: a picture
// renamed in every step that shows it is one change, not one a step.
#ifndef ZQ_ANM_TOOLS_COURSE_STEP_CHANGES_H
#define ZQ_ANM_TOOLS_COURSE_STEP_CHANGES_H

#include <string>
#include <vector>

#include "tools/course/core/storyboard.h"

namespace zq::course {

// What the module answers about one animation, as far as changes go.
struct AnimationAnswers {
    std::string background;  // Latin-1
    std::vector<PreviewStep> steps;
    int passes = 0;  // the first pass and its repeats
};

enum class ChangeKind {
    background,    // another background
    repeat_count,  // the loop step repeats the pass another number of times
    renamed,       // a picture shown under another name in every step
    added,         // a step the release does not have
    removed,       // a step of the release that is gone
    reordered,     // a step of the release played at another place in the pass
    changed,       // a step changed in place: moved, another picture, another delay
};

struct StepChange {
    ChangeKind kind = ChangeKind::changed;
    int step = -1;           // an index into the steps now; -1 when there is none
    int release_step = -1;   // an index into the release's steps; -1 when there is none
    PreviewStep before;      // the release's step (for a rename: its picture in `file`)
    PreviewStep after;       // the step now (for a rename: its picture in `file`)
    std::vector<int> steps;  // a rename: the steps that show the picture now
    bool moved = false;      // for a changed step: what changed
    bool picture = false;
    bool delay = false;
};

std::vector<StepChange> compare_animation(const AnimationAnswers& release,
                                          const AnimationAnswers& now);

// "step 10 moved: Q3D08701.CMP 222, 150 -> 282, 150" (Latin-1, as the file
// names are); the whole animation's changes name no step.
std::string describe(const StepChange& change);

}  // namespace zq::course

#endif
