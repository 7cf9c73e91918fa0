// Writing frame index files that the module reads back as written. Not part of
// the module itself: tests and the course tool use it.
#ifndef ZQ_ANM_FRAMEINDEX_WRITER_INDEX_WRITER_H
#define ZQ_ANM_FRAMEINDEX_WRITER_INDEX_WRITER_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zq::frameindex {

struct IndexEntry {
    std::string name;  // Latin-1 bytes, at most 31, without the scramble key byte
    std::int32_t frame_value;
};

// The file image for these entries, in this order. Names are written as given
// (even ones the reader would cut short), so tests can build damaged files.
std::vector<unsigned char> encode_index(std::span<const IndexEntry> entries);

// Lower-level pieces for files that break the format on purpose.
void append_16(std::vector<unsigned char>& out, std::int16_t value);
void append_32(std::vector<unsigned char>& out, std::uint32_t value);
void append_entry(std::vector<unsigned char>& out, const std::string& name,
                  std::int32_t frame_value);

}  // namespace zq::frameindex

#endif
