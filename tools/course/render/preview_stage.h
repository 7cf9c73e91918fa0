// The player's stage as the preview draws it: each place a picture takes,
// the walks of each part in lanes, badges and names that never cover one
// another, the flagged steps in red, the release's places as a ghost when
// asked, and the picture on show as a numbered outline that hides nothing.
#ifndef ZQ_ANM_TOOLS_COURSE_PREVIEW_STAGE_H
#define ZQ_ANM_TOOLS_COURSE_PREVIEW_STAGE_H

#include <string>

#include "tools/course/core/animation_preview.h"

namespace zq::course {

inline constexpr int stage_width = 640;
inline constexpr int stage_height = 480;
// A place is drawn as a box this size with the picture's top left corner.
inline constexpr int box_width = 36;
inline constexpr int box_height = 20;
// Names of pictures, in stage units: the page never shows a stage unit
// smaller than a pixel, so names read at this size or larger.
inline constexpr int label_size = 12;

// The part of the stage a drawing shows, in stage units.
struct StageView {
    int x = 0;
    int y = 0;
    int width = stage_width;
    int height = stage_height;
};

// The area the animation's places use (and the release's, when compared),
// with room for names around it.
StageView fitted_view(const AnimationPreview& a);
std::string view_box(const StageView& view);

// Arrowheads and text styles, with ids prefixed by `id`.
std::string stage_definitions(const std::string& id);
// The stage in stage units, for an SVG whose origin is the stage's.
std::string stage_drawing(const AnimationPreview& a, const Storyboard& board,
                          const std::string& id);

}  // namespace zq::course

#endif
