/*
 * Reads a frame name as 64 bits at a time into name words, applies the header's word-level
 * rewrite, then copies every word back out. The result is the rewritten name followed by zero
 * bytes.
 */
#include "frameindex/reader/frame_name.h"

namespace zq::frameindex {

bool rewrite_frame_name(const char* name, char (&out)[max_frame_name_length + 1]) {
    // Scanning at most 64 bytes for the terminator bounds the read and refuses any name of 64 or
    // more characters.
    const void* end = std::memchr(name, '\0', sizeof out);
    if (end == nullptr) return false;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - name);
    constexpr std::size_t words_in_out = sizeof out / sizeof(std::uint64_t);
    static_assert(words_in_out * sizeof(std::uint64_t) == sizeof out, "whole words fill the copy");
    NameWords<words_in_out> words = name_words<words_in_out>(name, length);
    rewrite_frame_name(words, length);
    std::memcpy(out, words.word, sizeof out);
    return true;
}

}  // namespace zq::frameindex
