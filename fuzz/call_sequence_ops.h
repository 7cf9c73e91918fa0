// How the call-sequence fuzz target reads its input: a program of calls, one
// operation byte and its arguments after another. The seed writer encodes
// its seeds with the same numbers.
#ifndef ZQ_ANM_FUZZ_CALL_SEQUENCE_OPS_H
#define ZQ_ANM_FUZZ_CALL_SEQUENCE_OPS_H

#include <cstdint>

namespace zq::fuzz {

enum class Op : std::uint8_t {
    init,          // file choice byte (IndexChoice)
    open_frame,    // length byte, text bytes
    get_title,     // kind, index
    get_anm,       // kind, index, cursor slot byte, cursor override
    run_anm,       // kind, index, cursor slot byte, cursor override: until 0
    next_tpc,      // group, continue flag, list (for groups outside 0 to 4)
    run_tpc,       // group, list: continue flag 0, then 1 until 0
    context_help,  // length byte, text bytes
    count
};

// The files an init operation can name.
enum class IndexChoice : std::uint8_t {
    good,
    missing,
    null_path,
    damaged,
    oversized,
    empty,
    count
};

// Arguments that are numbers take one byte for the values -16 to 191 (byte
// value + 16), 0xD0 to 0xD9 for edge values, and any other byte followed by
// four little-endian bytes for an arbitrary value.
constexpr std::uint8_t small_number(int value) {
    return static_cast<std::uint8_t>(value + 16);
}

// A cursor override byte below 0x80 keeps the slot's cursor as the earlier
// calls left it; from 0x80 on, a number follows that replaces it.
constexpr std::uint8_t keep_cursor = 0x00;
constexpr std::uint8_t set_cursor = 0x80;

// A caller list is its length byte (0 to 255, more than the module copies
// when high) followed by that many numbers; a negative number ending it is
// always added after them.

}  // namespace zq::fuzz

#endif
