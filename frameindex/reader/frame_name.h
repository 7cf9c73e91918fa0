// How the host player's frame names map onto the names stored in the index.
#ifndef ZQ_ANM_FRAMEINDEX_READER_FRAME_NAME_H
#define ZQ_ANM_FRAMEINDEX_READER_FRAME_NAME_H

#include "frameindex/reader/index_format.h"

namespace zq::frameindex {

// The frame name as the index stores it. At most one rule applies:
//   "P\BREAK.CMP" exactly      -> "P\PAUSE.CMP"
//   second character '\':
//     fifth character 'E'      -> that 'E' becomes 'D'
//     else third character 'C' -> 'K', and the fourth character is dropped
// Returns false, leaving `out` unspecified, when the name does not fit the
// 64-byte working copy (more than 63 characters).
bool rewrite_frame_name(const char* name, char (&out)[max_frame_name_length + 1]);

}  // namespace zq::frameindex

#endif
