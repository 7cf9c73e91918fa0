// A preview of the course's animations for whoever edits them: each
// animation as a storyboard drawn on the player's stage, built only from what
// the module answers (DLLGetTitle and DLLGetANM), with the steps played in
// time by SVG animation and, on the HTML page, paused, stepped and sought on
// its timeline; the likely mistakes are flagged.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_ANIMATION_PREVIEW_H
#define ZQ_ANM_TOOLS_COURSE_CORE_ANIMATION_PREVIEW_H

#include <string>
#include <vector>

#include "tools/course/commands/commands.h"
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

// The 640 x 480 stage with its title above and its timeline and legend
// below, as a standalone SVG document (UTF-8) that needs no script.
std::string preview_svg(const AnimationPreview& animation);
// Every animation on one HTML page, each as an inline SVG with controls to
// play, pause, step and seek it, its flags and changes listed as links.
std::string preview_html(const std::vector<AnimationPreview>& animations);

// zqcourse preview N -o FILE.svg | --all -o FILE.html [--changes]
int preview_command(const Invocation& invocation);

}  // namespace zq::course

#endif
