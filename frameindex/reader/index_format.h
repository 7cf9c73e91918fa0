// The frame index file and the fixed numbers that reader and writers share.
//
// File layout, little-endian, no header:
//   int16 entry count
//   per entry: int16 name length (0..31), the name bytes each XORed with the
//              scramble key, uint32 frame value + value bias (mod 2^32)
#ifndef ZQ_ANM_FRAMEINDEX_READER_INDEX_FORMAT_H
#define ZQ_ANM_FRAMEINDEX_READER_INDEX_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace zq::frameindex {

// 0x9D is no character of code page 1252, so no real name loses a character
// to it (a name byte equal to the key would be stored as 0 and end the name).
inline constexpr unsigned char scramble_key = 0x9D;
inline constexpr std::uint32_t value_bias = 0x5A3C0F1Eu;

inline constexpr int max_entries = 1024;
inline constexpr int max_name_length = 31;
inline constexpr int max_frame_name_length = 63;

inline constexpr int slot_count = 1024;
// The probe sequence reaches every slot it ever will within its first 1024
// probes (after that it only repeats slot 0), so walks stop there.
inline constexpr int max_probes = 1024;

inline constexpr int entry_count_size = 2;
inline constexpr int name_length_size = 2;
inline constexpr int stored_value_size = 4;

// The most bytes an index file the module accepts can hold: the entry count
// and 1024 entries with 31-byte names.
inline constexpr std::size_t largest_index_size =
    entry_count_size + max_entries * (name_length_size + max_name_length + stored_value_size);

constexpr std::uint32_t store_value(std::int32_t frame_value) {
    return static_cast<std::uint32_t>(frame_value) + value_bias;
}
constexpr std::int32_t frame_value_of(std::uint32_t stored) {
    return static_cast<std::int32_t>(stored - value_bias);
}

}  // namespace zq::frameindex

#endif
