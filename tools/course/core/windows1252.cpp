/*
 * Converts between UTF-8 and single-byte Windows-1252 text. A 32-entry table gives the characters
 * of bytes 0x80 to 0x9F, and every other byte stands for the code point of the same value.
 * windows1252_to_utf8 maps each byte through character_of and append_utf8, so it cannot fail.
 * utf8_to_windows1252 walks the input with decode_utf8 and windows1252_byte and stops at the first
 * sequence that is not UTF-8 or has no byte, and describe turns that failure into a message.
 */
#include "tools/course/core/windows1252.h"

#include <cstdio>

namespace zq::course {
namespace {

// The characters of 0x80 to 0x9F; the unassigned bytes keep their own value.
constexpr char16_t high_characters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t character_of(unsigned char byte) {
    // Bytes outside 0x80 to 0x9F, including all of 0xA0 to 0xFF, are their own code point.
    return byte >= 0x80 && byte <= 0x9F ? high_characters[byte - 0x80] : byte;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::size_t decode_utf8(std::string_view text, std::size_t at, char32_t& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must keep `at` below text.size(), since string_view's operator[] does not check
    // bounds.
    const unsigned lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text, such as a final 0xE2 0x82, fails here before any
    // missing byte is read.
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = byte(at + i);
        if ((next & 0xC0u) != 0x80u) return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code_point = value;
    return length;
}

std::optional<unsigned char> windows1252_byte(char32_t code_point) {
    // Below 0x80 and from 0xA0 to 0xFF the code point is the byte. The five unassigned bytes are
    // found by the loop because their table entry holds their own value.
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
        return static_cast<unsigned char>(code_point);
    }
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
        if (high_characters[byte - 0x80] == code_point) return static_cast<unsigned char>(byte);
    }
    return std::nullopt;
}

bool is_unassigned_windows1252(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F && character_of(byte) == byte;
}

Windows1252Conversion utf8_to_windows1252(std::string_view utf8) {
    Windows1252Conversion result;
    result.text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code_point = 0;
        const std::size_t length = decode_utf8(utf8, at, code_point);
        const auto byte = length == 0 ? std::nullopt : windows1252_byte(code_point);
        if (!byte) {
            // On failure the bytes converted so far are dropped, so `text` never holds a partial
            // result.
            result.error = length == 0 ? TextError::invalid_utf8 : TextError::no_byte;
            result.offset = at;
            // A sequence that is not UTF-8 has no character, so code_point stays 0.
            result.code_point = length == 0 ? 0 : code_point;
            result.text.clear();
            return result;
        }
        result.text.push_back(static_cast<char>(*byte));
        at += length;
    }
    return result;
}

std::string windows1252_to_utf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    for (const char c : bytes) append_utf8(utf8, character_of(static_cast<unsigned char>(c)));
    return utf8;
}

std::string code_point_text(char32_t code_point) {
    char text[16];
    // %04lX pads to four hex digits, so byte 0x81 reads U+0081; the buffer also holds the longest
    // form, U+10FFFF.
    std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(code_point));
    return text;
}

std::string describe(const Windows1252Conversion& failed) {
    switch (failed.error) {
        case TextError::none:
            return "no problem";
        case TextError::invalid_utf8:
            return "invalid UTF-8 at byte " + std::to_string(failed.offset);
        case TextError::no_byte: {
            // A control character would act on the terminal instead of showing.
            const char32_t c = failed.code_point;
            std::string shown;
            if (c >= 0xA0) {
                append_utf8(shown, c);
                shown = "\"" + shown + "\" ";
            }
            return "character " + shown + "(" + code_point_text(c) + ") at byte " +
                   std::to_string(failed.offset) + " has no Windows-1252 code";
        }
    }
    // Reached only for an error value outside the enum's listed ones.
    return "unknown problem";
}

}  // namespace zq::course
