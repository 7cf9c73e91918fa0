#include "frameindex/reader/frame_name.h"

namespace zq::frameindex {

bool rewrite_frame_name(const char* name, char (&out)[max_frame_name_length + 1]) {
    std::size_t length = 0;
    while (name[length] != '\0') {
        if (length == max_frame_name_length) return false;
        out[length] = name[length];
        ++length;
    }
    std::memset(out + length, 0, sizeof out - length);
    rewrite_in_place(out, length);
    return true;
}

}  // namespace zq::frameindex
