// A preview of the course's animations for whoever edits them: the stage as
// an SVG drawing, built only from what the module answers (DLLGetTitle and
// DLLGetANM), with the steps played in time by SVG animation.
#ifndef ZQ_ANM_TOOLS_COURSE_PREVIEW_H
#define ZQ_ANM_TOOLS_COURSE_PREVIEW_H

#include <string>
#include <vector>

#include "tools/course/commands.h"

namespace zq::course {

// One image step as the player receives it.
struct PreviewStep {
    std::string file;  // Latin-1, as the module hands it out
    int x = 0;
    int y = 0;
    int delay = 0;
};

// What the module tells about one animation: its first pass and how often
// the player plays it.
struct AnimationPreview {
    int index = 0;
    std::string title;       // Latin-1; empty when the module gave none
    std::string background;  // Latin-1
    std::vector<PreviewStep> steps;
    int passes = 0;
};

// Seconds a step stays on the preview's stage: the player's timing is its
// own, the preview shows delay d for (d + 1) tenths of a second.
double preview_seconds(int delay);

// The 640 x 480 stage as a standalone SVG document (UTF-8).
std::string preview_svg(const AnimationPreview& animation);
// Every animation on one HTML page, each as an inline SVG.
std::string preview_html(const std::vector<AnimationPreview>& animations);

// zqcourse preview N -o FILE.svg | --all -o FILE.html
int preview_command(const Invocation& invocation);

}  // namespace zq::course

#endif
