// Converting between the module's Windows-1252 bytes and UTF-8 text.
//
// The module's texts (titles, file and frame names) are single bytes in the
// Windows Latin-1 code page, 1252: ISO-8859-1 with printable characters in
// 0x80 to 0x9F ("€" is 0x80). Five of those bytes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) have no character; they become U+0081 ... U+009D and back, as
// Windows' own conversion does, so no byte is ever lost.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_WINDOWS1252_H
#define ZQ_ANM_TOOLS_COURSE_CORE_WINDOWS1252_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zq::course {

enum class TextError {
    none,
    invalid_utf8,  // a byte sequence that is not UTF-8
    no_byte,       // a character that Windows-1252 cannot hold
};

struct Windows1252Conversion {
    TextError error = TextError::none;
    std::string text;         // the Windows-1252 bytes, when there was no error
    std::size_t offset = 0;   // byte offset of the offending sequence in the input
    char32_t code_point = 0;  // the character that has no byte
    bool ok() const { return error == TextError::none; }
};

// The tool's one UTF-8 decoder: the length of the sequence starting at `at`
// (1 to 4) and its code point, or 0 when the bytes there are not UTF-8
// (overlong forms, surrogates, code points above U+10FFFF, cut sequences).
std::size_t decode_utf8(std::string_view text, std::size_t at, char32_t& code_point);

// Appends the character's UTF-8 bytes.
void append_utf8(std::string& out, char32_t code_point);

// The byte of a character, if Windows-1252 has one.
std::optional<unsigned char> windows1252_byte(char32_t code_point);

// True for the five bytes that stand for no character.
bool is_unassigned_windows1252(unsigned char byte);

Windows1252Conversion utf8_to_windows1252(std::string_view utf8);

// Each byte becomes its character; never fails.
std::string windows1252_to_utf8(std::string_view bytes);

// "U+20AC", for messages.
std::string code_point_text(char32_t code_point);

// One line of English for a failed conversion, naming the character (shown
// itself when it is printable) and the byte offset.
std::string describe(const Windows1252Conversion& failed);

}  // namespace zq::course

#endif
