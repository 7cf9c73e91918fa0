// Text the browse commands and the demo share.
#ifndef ZQ_ANM_TOOLS_COURSE_BROWSE_H
#define ZQ_ANM_TOOLS_COURSE_BROWSE_H

#include <string>
#include <utility>
#include <vector>

#include "tools/course/course_module.h"

namespace zq::course {

// One line per entry (kind, index, file, title), or `nothing` when empty.
std::string listing_text(const Listing& listing, bool with_kind, const std::string& nothing);
// The steps with their passes; `summary` shows the background and the first
// pass and counts the rest.
std::string playback_text(const Playback& playback, bool summary);
// Each title key (Latin-1) and its help context number.
std::string context_table(const std::vector<std::pair<std::string, int>>& answers);
// Each frame name (Latin-1), the name the module looks up for it and the answer.
std::string frame_table(const std::vector<std::pair<std::string, int>>& answers);

}  // namespace zq::course

#endif
