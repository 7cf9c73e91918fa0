// What the preview knows of an animation: only what the module answers
// (DLLGetTitle and DLLGetANM), the likely mistakes flagged in it and, when
// asked, what changed since the release. The preview command gathers it;
// the renderers draw it as a storyboard on the player's stage.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_ANIMATION_PREVIEW_H
#define ZQ_ANM_TOOLS_COURSE_CORE_ANIMATION_PREVIEW_H

#include <string>
#include <vector>

#include "tools/course/core/animation_flags.h"
#include "tools/course/core/step_changes.h"
#include "tools/course/core/storyboard.h"

namespace zq::course {

// What the module tells about one animation: its first pass and how often
// the player plays it.
struct AnimationPreview {
    int index = 0;
    std::string title;       // Latin-1; empty when the module gave none
    std::string background;  // Latin-1
    std::vector<PreviewStep> steps;
    int passes = 0;
    std::vector<Flag> flags;
    // With --changes: the release's first pass, drawn as a ghost, and what
    // changed since.
    bool compared = false;
    std::vector<PreviewStep> release;
    std::vector<StepChange> changes;
};

// "[87a]" for a course animation, "#0" for one without a title key: how the
// list of expected flags and the messages name it.
std::string animation_name(const AnimationPreview& animation);

// The flags that count: those the course does not have on purpose.
int counted_flags(const AnimationPreview& animation);

}  // namespace zq::course

#endif
