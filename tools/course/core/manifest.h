// The manifest a course maintainer writes: one frame per line,
// NAME<TAB>VALUE, "#" comments and blank lines ignored, UTF-8 text.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_MANIFEST_H
#define ZQ_ANM_TOOLS_COURSE_CORE_MANIFEST_H

#include <cstddef>
#include <cstdint>
#include <functional>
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
    enum Kind { problem, note };  // a problem: the index must not be written
    int line = 0;
    std::string text;  // one line of English (UTF-8), without file name and line
};

// Takes each message as it is found: in line order, a line's own problems
// before those it has with earlier lines.
using ManifestListener = std::function<void(ManifestMessage::Kind, ManifestMessage)>;

struct ManifestScan {
    // The lines that hold a frame, in order, up to the index's entry limit:
    // any further line is refused (a problem), so none is kept.
    std::vector<ManifestEntry> entries;
    std::size_t problems = 0;
    std::size_t notes = 0;  // worth knowing; the index may be written
};

// Reads a whole manifest and checks every frame the way the module will see
// it: name length, the scramble key byte, duplicates, the entry limit, names
// no query can reach after the module's rewriting, and names the name table
// cannot place within its probe bound. The first `wanted` problems and notes
// go to `listener` as they are found, the rest are only counted; what is
// kept is bounded by the entry limit, so memory stays bounded whatever the
// input. Any bytes are accepted as input; nothing here touches a file.
ManifestScan scan_manifest(std::string_view text, const ManifestListener& listener,
                           std::size_t wanted);

// The same, with every message kept: for manifests known to be small.
struct Manifest {
    std::vector<ManifestEntry> entries;
    std::vector<ManifestMessage> problems;
    std::vector<ManifestMessage> notes;
};
Manifest parse_manifest(std::string_view text);

// A frame value as the manifest writes it: decimal or 0x hex, with an
// optional sign. Hex reads the 32-bit pattern, so 0xFFFFFFFF is -1. False
// when the text is no such number or does not fit 32 bits.
bool parse_frame_value(std::string_view text, std::int32_t& value);

}  // namespace zq::course

#endif
