/*
 * encode_index appends the count, then passes each entry to append_entry, which builds it from
 * append_16 and append_32. Nothing is checked, so oversized counts and lengths wrap in their
 * casts.
 */
#include "frameindex/writer/index_writer.h"

#include "frameindex/reader/index_format.h"

namespace zq::frameindex {

void append_16(std::vector<unsigned char>& out, std::int16_t value) {
    // Going through uint16 writes a negative value as its two's-complement bytes; for example, -1
    // becomes FF FF.
    const auto bits = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<unsigned char>(bits & 0xFF));
    out.push_back(static_cast<unsigned char>(bits >> 8));
}

void append_32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
}

void append_entry(std::vector<unsigned char>& out, const std::string& name,
                  std::int32_t frame_value) {
    append_16(out, static_cast<std::int16_t>(name.size()));
    for (const char c : name) out.push_back(static_cast<unsigned char>(c) ^ scramble_key);
    // store_value adds the bias mod 2^32, so frame value 0 is written as the bias itself, low byte
    // first.
    append_32(out, store_value(frame_value));
}

std::vector<unsigned char> encode_index(std::span<const IndexEntry> entries) {
    std::vector<unsigned char> out;
    append_16(out, static_cast<std::int16_t>(entries.size()));
    for (const IndexEntry& entry : entries) append_entry(out, entry.name, entry.frame_value);
    return out;
}

}  // namespace zq::frameindex
