// How the host player's frame names map onto the names stored in the index.
#ifndef ZQ_ANM_FRAMEINDEX_READER_FRAME_NAME_H
#define ZQ_ANM_FRAMEINDEX_READER_FRAME_NAME_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "frameindex/reader/index_format.h"

namespace zq::frameindex {

// A name held as whole 8-byte words: byte i of the name in bits 8 * (i % 8)
// up of word i / 8, and zeros past its end. Two names of at most 8 * Words
// bytes are equal when their words are. Names are read, rewritten, hashed and
// compared in this form, a word at a time.
template <std::size_t Words>
struct NameWords {
    std::uint64_t word[Words] = {};
};

// Words are read from memory as they lie there, which is the order above on
// the little-endian processors the module is built for.
static_assert(std::endian::native == std::endian::little, "name words are read little-endian");

// The words of the `length` bytes at `name` (at most 8 * Words): the whole
// words before the name's last one as they lie, the last one read as the
// eight bytes that end the name, which may overlap the word before, shifted
// down. No byte outside the name is read.
template <std::size_t Words>
inline NameWords<Words> name_words(const char* name, std::size_t length) {
    const auto load_64 = [](const char* at) {
        std::uint64_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    NameWords<Words> out;
    if (length > 8) {
        const std::size_t last = (length - 1) / 8;
        const std::uint64_t ending = load_64(name + length - 8);
        // One step for each word, unrolled, so that the words stay in
        // registers.
        const auto word = [&](std::size_t k) -> std::uint64_t {
            if (k < last) return load_64(name + 8 * k);
            if (k == last) return ending >> (8 * (8 * k + 8 - length));
            return 0;
        };
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            ((out.word[K] = word(K)), ...);
        }
        (std::make_index_sequence<Words>{});
    } else if (length >= 4) {
        const auto load_32 = [](const char* at) {
            std::uint32_t value;
            std::memcpy(&value, at, sizeof value);
            return std::uint64_t{value};
        };
        out.word[0] = load_32(name) | ((load_32(name + length - 4) >> (8 * (8 - length))) << 32);
    } else if (length > 0) {
        const auto byte = [name](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
        };
        out.word[0] = byte(0) | byte(length / 2) | byte(length - 1);
    }
    return out;
}

// The first eight bytes of a text as a name word.
constexpr std::uint64_t word_of(const char* text) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8 && text[i] != '\0'; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return value;
}

// Rewrites the frame name of `length` characters held in `name` into the name
// as the index stores it, and answers its new length. At most one rule
// applies:
//   "P\BREAK.CMP" exactly      -> "P\PAUSE.CMP"
//   second character '\':
//     fifth character 'E'      -> that 'E' becomes 'D'
//     else third character 'C' -> 'K', and the fourth character is dropped
// A position past the end of the name holds a zero, which matches nothing.
template <std::size_t Words>
inline std::size_t rewrite_frame_name(NameWords<Words>& name, std::size_t length) {
    static_assert(Words >= 2, "the renamed frame takes two words");
    std::uint64_t& first = name.word[0];
    const auto byte_at = [&first](int i) { return (first >> (8 * i)) & 0xFF; };
    constexpr auto shifted = [](char c, int i) {
        return std::uint64_t{static_cast<unsigned char>(c)} << (8 * i);
    };

    if (length == 11 && first == word_of("P\\BREAK.") && name.word[1] == word_of("CMP")) {
        first = word_of("P\\PAUSE.");
    } else if (byte_at(1) == '\\') {
        if (byte_at(4) == 'E') {
            first ^= shifted('E', 4) ^ shifted('D', 4);
        } else if (byte_at(2) == 'C') {
            first ^= shifted('C', 2) ^ shifted('K', 2);
            if (length >= 4) {
                // Everything behind the fourth character moves one place
                // towards the front, a byte across each word boundary.
                constexpr std::uint64_t kept = 0xFFFFFF;
                first = (first & kept) | ((first >> 8) & ~kept);
                [&name]<std::size_t... K>(std::index_sequence<K...>) {
                    ((name.word[K] |= name.word[K + 1] << 56, name.word[K + 1] >>= 8), ...);
                }
                (std::make_index_sequence<Words - 1>{});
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
