// Showing Latin-1 names and titles in messages.
#ifndef ZQ_ANM_TOOLS_COURSE_NAME_DISPLAY_H
#define ZQ_ANM_TOOLS_COURSE_NAME_DISPLAY_H

#include <string>
#include <string_view>

namespace zq::course {

// The Latin-1 text as UTF-8 between double quotes, control bytes (below 0x20,
// 0x7F to 0x9F) written as <1B>, so a name never moves the terminal.
std::string quoted_name(std::string_view latin1);

// The same without the quotes.
std::string printable(std::string_view latin1);

}  // namespace zq::course

#endif
