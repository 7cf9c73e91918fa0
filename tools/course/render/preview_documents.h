// The preview's two documents, drawn from what the module answered about the
// animations (core/animation_preview.h), and their writing.
#ifndef ZQ_ANM_TOOLS_COURSE_RENDER_PREVIEW_DOCUMENTS_H
#define ZQ_ANM_TOOLS_COURSE_RENDER_PREVIEW_DOCUMENTS_H

#include <string>
#include <vector>

#include "tools/course/core/animation_preview.h"
#include "tools/course/core/reports.h"

namespace zq::course {

// The 640 x 480 stage with its title above and its timeline and legend
// below, as a standalone SVG document (UTF-8) that needs no script.
std::string preview_svg(const AnimationPreview& animation);
// Every animation on one HTML page, each as an inline SVG with controls to
// play, pause, step and seek it, its flags and changes listed as links.
std::string preview_html(const std::vector<AnimationPreview>& animations);

// Draws the report's document and writes it to the report's file, listing
// the flags that count on standard error and then what it wrote. Returns
// `status`, or exit_problems when the file could not be written.
int emit_preview(const PreviewReport& report, int status);

}  // namespace zq::course

#endif
