#include "frameindex/reader/frame_name.h"

#include <cstring>

namespace zq::frameindex {

bool rewrite_frame_name(const char* name, char (&out)[max_frame_name_length + 1]) {
    std::size_t length = 0;
    while (name[length] != '\0') {
        if (length == max_frame_name_length) return false;
        out[length] = name[length];
        ++length;
    }
    out[length] = '\0';

    if (std::strcmp(out, "P\\BREAK.CMP") == 0) {
        std::memcpy(out, "P\\PAUSE.CMP", sizeof "P\\PAUSE.CMP");
    } else if (length >= 2 && out[1] == '\\') {
        if (length >= 5 && out[4] == 'E') {
            out[4] = 'D';
        } else if (length >= 3 && out[2] == 'C') {
            out[2] = 'K';
            if (length >= 4) std::memmove(out + 3, out + 4, length - 3);
        }
    }
    return true;
}

}  // namespace zq::frameindex
