// The manifest a course maintainer writes: one frame per line,
// NAME<TAB>VALUE, "#" comments and blank lines ignored, UTF-8 text.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_MANIFEST_H
#define ZQ_ANM_TOOLS_COURSE_CORE_MANIFEST_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/course/core/index_analysis.h"

namespace zq::course {

struct ManifestEntry {
    int line = 0;
    std::string name;  // Latin-1 bytes, as the index stores them
    std::int32_t value = 0;
    Placement placement;  // where loading puts it, in manifest order
};

struct ManifestMessage {
    int line = 0;
    std::string text;  // one line of English (UTF-8), without file name and line
};

struct Manifest {
    std::vector<ManifestEntry> entries;     // the lines that hold a frame, in order
    std::vector<ManifestMessage> problems;  // any problem: the index must not be written
    std::vector<ManifestMessage> notes;     // worth knowing; the index may be written
};

// Reads a whole manifest and checks every frame the way the module will see
// it: name length, the scramble key byte, duplicates, the entry limit, names
// no query can reach after the module's rewriting, and names the name table
// cannot place within its probe bound. Problems come in line order. Any bytes
// are accepted as input; nothing here touches a file.
Manifest parse_manifest(std::string_view text);

// A frame value as the manifest writes it: decimal or 0x hex, with an
// optional sign. Hex reads the 32-bit pattern, so 0xFFFFFFFF is -1. False
// when the text is no such number or does not fit 32 bits.
bool parse_frame_value(std::string_view text, std::int32_t& value);

}  // namespace zq::course

#endif
