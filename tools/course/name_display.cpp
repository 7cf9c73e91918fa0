/*
 * Converts Latin-1 text to UTF-8 for messages one byte at a time, writing each C0 or C1 control
 * byte as two hex digits in angle brackets.
 */
#include "tools/course/name_display.h"

#include <cstdio>

#include "tools/course/latin1.h"

namespace zq::course {

std::string printable(std::string_view latin1) {
    std::string shown;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        // Escape (0x1B) becomes <1B>, while 0xA0 and above go through as UTF-8.
        if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "<%02X>", byte);
            shown += escaped;
        } else {
            shown += latin1_to_utf8(std::string_view(&c, 1));
        }
    }
    return shown;
}

std::string quoted_name(std::string_view latin1) {
    return '"' + printable(latin1) + '"';
}

}  // namespace zq::course
