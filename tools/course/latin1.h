// Converting between the module's Latin-1 bytes and UTF-8 text.
#ifndef ZQ_ANM_TOOLS_COURSE_LATIN1_H
#define ZQ_ANM_TOOLS_COURSE_LATIN1_H

#include <cstddef>
#include <string>
#include <string_view>

namespace zq::course {

enum class Latin1Error {
    none,
    invalid_utf8,  // a byte sequence that is not UTF-8
    not_latin1,    // a character above U+00FF
};

struct Latin1Conversion {
    Latin1Error error = Latin1Error::none;
    std::string text;         // the Latin-1 bytes, when there was no error
    std::size_t offset = 0;   // byte offset of the offending sequence in the input
    char32_t code_point = 0;  // the character that Latin-1 cannot hold
    bool ok() const { return error == Latin1Error::none; }
};

// The tool's one UTF-8 decoder: the length of the sequence starting at `at`
// (1 to 4) and its code point, or 0 when the bytes there are not UTF-8
// (overlong forms, surrogates, code points above U+10FFFF, cut sequences).
std::size_t decode_utf8(std::string_view text, std::size_t at, char32_t& code_point);

// Each character U+0000 to U+00FF becomes the byte of the same value.
// Overlong forms, surrogates and code points above U+10FFFF are not UTF-8.
Latin1Conversion utf8_to_latin1(std::string_view utf8);

// Each byte becomes the character of the same value; never fails.
std::string latin1_to_utf8(std::string_view latin1);

// "U+20AC", for messages.
std::string code_point_text(char32_t code_point);

// One line of English for a failed conversion, naming the byte offset.
std::string describe(const Latin1Conversion& failed);

}  // namespace zq::course

#endif
