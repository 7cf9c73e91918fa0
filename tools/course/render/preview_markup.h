// Small pieces of SVG and HTML markup that the preview's drawings share.
#ifndef ZQ_ANM_TOOLS_COURSE_PREVIEW_MARKUP_H
#define ZQ_ANM_TOOLS_COURSE_PREVIEW_MARKUP_H

#include <string>
#include <vector>

#include "tools/course/core/animation_preview.h"

namespace zq::course {

// Latin-1 text as UTF-8 with the characters markup reserves escaped.
std::string xml_text(const std::string& text);
std::string decimal(double value, int places);
std::string number(int value);
// Appends an item to a list of items with `separator` between them.
void add_to(std::string& list, const std::string& item, const char* separator);

// "a50": the id of animation 50's section and the prefix of its drawing's ids.
std::string anchor(const AnimationPreview& a);

// The title as an element `tag`, marked Spanish when it is a course title.
std::string title_element(const std::string& tag, const AnimationPreview& a,
                          const std::string& attributes = "");

// SVG animation that makes an element visible from `start` to `end` seconds
// of each pass of `total` seconds, and hidden otherwise.
std::string shown_between(double start, double end, double total);
// SVG animation of one attribute through one value per step.
std::string stepped(const std::string& attribute, const std::vector<int>& values,
                    const Storyboard& board);

}  // namespace zq::course

#endif
