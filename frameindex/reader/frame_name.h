// How the host player's frame names map onto the names stored in the index.
#ifndef ZQ_ANM_FRAMEINDEX_READER_FRAME_NAME_H
#define ZQ_ANM_FRAMEINDEX_READER_FRAME_NAME_H

#include <cstddef>
#include <cstring>

#include "frameindex/reader/index_format.h"

namespace zq::frameindex {

// Rewrites the frame name of `length` characters in `text` in place into the
// name as the index stores it, and answers its new length. `text` is zero
// from the name's terminator to its end, and stays so. At most one rule
// applies:
//   "P\BREAK.CMP" exactly      -> "P\PAUSE.CMP"
//   second character '\':
//     fifth character 'E'      -> that 'E' becomes 'D'
//     else third character 'C' -> 'K', and the fourth character is dropped
// A position past the end of the name holds a zero, which matches nothing.
template <std::size_t N>
std::size_t rewrite_in_place(char (&text)[N], std::size_t length) {
    static_assert(N > 5, "the rules look at the first five characters");
    if (length == 11 && std::memcmp(text, "P\\BREAK.CMP", 11) == 0) {
        std::memcpy(text + 2, "PAUSE", 5);
    } else if (text[1] == '\\') {
        if (text[4] == 'E') {
            text[4] = 'D';
        } else if (text[2] == 'C') {
            text[2] = 'K';
            if (length >= 4) {
                // All behind the fourth character moves one place left, the
                // terminator and the zeros after it with it: the whole rest
                // of the buffer, copied out and back in moves of one fixed
                // size, which need no call.
                char rest[N - 4];
                std::memcpy(rest, text + 4, N - 4);
                std::memcpy(text + 3, rest, N - 4);
                return length - 1;
            }
        }
    }
    return length;
}

// The frame name rewritten into `out`. Returns false, leaving `out`
// unspecified, when the name does not fit the 64-byte working copy (more than
// 63 characters).
bool rewrite_frame_name(const char* name, char (&out)[max_frame_name_length + 1]);

}  // namespace zq::frameindex

#endif
