// Showing the module's names and titles (Windows-1252 bytes) in messages.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_NAME_DISPLAY_H
#define ZQ_ANM_TOOLS_COURSE_CORE_NAME_DISPLAY_H

#include <string>
#include <string_view>

namespace zq::course {

// The Windows-1252 text as UTF-8 between double quotes; control bytes (below
// 0x20, 0x7F) and the five bytes that stand for no character written as
// <1B>, so a name never moves the terminal.
std::string quoted_name(std::string_view bytes);

// The same without the quotes.
std::string printable(std::string_view bytes);

}  // namespace zq::course

#endif
