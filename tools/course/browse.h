// Text the browse commands and the demo share.
#ifndef ZQ_ANM_TOOLS_COURSE_BROWSE_H
#define ZQ_ANM_TOOLS_COURSE_BROWSE_H

#include <string>

#include "tools/course/course_module.h"

namespace zq::course {

// One line per entry (kind, index, file, title), or `nothing` when empty.
std::string listing_text(const Listing& listing, bool with_kind, const std::string& nothing);
// The steps with their passes; `summary` shows the background and the first
// pass and counts the rest.
std::string playback_text(const Playback& playback, bool summary);
std::string help_line(const std::string& key, int answer);
// The frame name, the name the module looks up for it and the answer.
std::string frame_line(const std::string& name, int answer);

}  // namespace zq::course

#endif
