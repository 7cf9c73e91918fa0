// What an edit did to an animation: its first pass now against the first
// pass of the release, step by step.
#ifndef ZQ_ANM_TOOLS_COURSE_STEP_CHANGES_H
#define ZQ_ANM_TOOLS_COURSE_STEP_CHANGES_H

#include <string>
#include <vector>

#include "tools/course/core/storyboard.h"

namespace zq::course {

enum class ChangeKind { changed, added, removed };

struct StepChange {
    ChangeKind kind = ChangeKind::changed;
    int step = 0;        // an index into the steps (of the release's for a removed one)
    PreviewStep before;  // empty for an added step
    PreviewStep after;   // empty for a removed step
};

// Steps compared by their place in the pass; the longer pass's extra steps
// are added or removed.
std::vector<StepChange> compare_steps(const std::vector<PreviewStep>& release,
                                      const std::vector<PreviewStep>& now);

// "step 10 changed: Q3D08710.CMP 222, 150, delay 0 -> Q3D08710.CMP 282, 150,
// delay 0" (Latin-1, as the file names are).
std::string describe(const StepChange& change);

}  // namespace zq::course

#endif
