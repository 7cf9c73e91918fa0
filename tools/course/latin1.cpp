/*
 * Converts text between UTF-8 and Latin-1 and formats conversion failures as messages. decode_utf8
 * is the single UTF-8 reader: utf8_to_latin1 steps through its input with it and stops at the
 * first sequence it rejects or the first character above U+00FF. latin1_to_utf8 is the reverse and
 * cannot fail, and describe turns a failed Latin1Conversion into one English line.
 */
#include "tools/course/latin1.h"

#include <cstdio>

namespace zq::course {
// The caller must pass `at` < text.size(), since the lead byte is read without a bounds check.
std::size_t decode_utf8(std::string_view text, std::size_t at, char32_t& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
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
    // A sequence cut off by the end of the text counts as invalid rather than being read past the
    // end.
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = byte(at + i);
        if ((next & 0xC0u) != 0x80u) return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    // This catches overlong forms: E0 80 80 decodes to 0, which is below the three-byte minimum
    // 0x800. C3 A9, by contrast, gives (0x03 << 6) | 0x29 = 0xE9.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code_point = value;
    return length;
}

Latin1Conversion utf8_to_latin1(std::string_view utf8) {
    Latin1Conversion result;
    // The Latin-1 output is never longer than the input, since every accepted character takes at
    // least one input byte.
    result.text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code_point = 0;
        const std::size_t length = decode_utf8(utf8, at, code_point);
        if (length == 0) {
            result.error = Latin1Error::invalid_utf8;
            result.offset = at;
            // Text converted before the error is discarded, so a failed result never carries
            // partial output.
            result.text.clear();
            return result;
        }
        if (code_point > 0xFF) {
            result.error = Latin1Error::not_latin1;
            result.offset = at;
            result.code_point = code_point;
            result.text.clear();
            return result;
        }
        result.text.push_back(static_cast<char>(static_cast<unsigned char>(code_point)));
        at += length;
    }
    return result;
}

std::string latin1_to_utf8(std::string_view latin1) {
    std::string utf8;
    // Each byte becomes one or two UTF-8 bytes, so twice the input size is always enough.
    utf8.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            // Bytes 0x80 to 0xFF become two bytes. For 0xE9 these are 0xC0 | 3 = 0xC3 and 0x80 |
            // 0x29 = 0xA9.
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

std::string code_point_text(char32_t code_point) {
    char text[16];
    // At least four hex digits, so 0xE9 prints as "U+00E9"; larger code points use more digits, as
    // in "U+1F600".
    std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(code_point));
    return text;
}

std::string describe(const Latin1Conversion& failed) {
    switch (failed.error) {
        case Latin1Error::none:
            return "no problem";
        case Latin1Error::invalid_utf8:
            return "invalid UTF-8 at byte " + std::to_string(failed.offset);
        case Latin1Error::not_latin1:
            return "character " + code_point_text(failed.code_point) + " at byte " +
                   std::to_string(failed.offset) + " has no Latin-1 code";
    }
    // Reached only if `error` holds a value outside the listed enumerators.
    return "unknown problem";
}

}  // namespace zq::course
