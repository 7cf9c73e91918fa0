/*
 * Turns Windows-1252 name bytes into UTF-8 for messages, one byte at a time, so every byte either
 * converts or shows as a bracketed two-digit hex tag.
 */
#include "tools/course/core/name_display.h"

#include <cstdio>

#include "tools/course/core/windows1252.h"

namespace zq::course {

std::string printable(std::string_view bytes) {
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Checked before conversion, so an escape byte never reaches the terminal raw.
        if (byte < 0x20 || byte == 0x7F || is_unassigned_windows1252(byte)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "<%02X>", byte);
            shown += escaped;
        } else {
            shown += windows1252_to_utf8(std::string_view(&c, 1));
        }
    }
    return shown;
}

std::string quoted_name(std::string_view bytes) {
    return '"' + printable(bytes) + '"';
}

}  // namespace zq::course
