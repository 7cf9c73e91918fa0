// UTF-8 text to the module's Windows-1252 bytes and back.
#include "tools/course/core/windows1252.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/course/core/name_display.h"

namespace zq::course {
namespace {

TEST(Windows1252, ConvertsEveryByteBothWays) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const std::string utf8 = windows1252_to_utf8(all);
    const Windows1252Conversion back = utf8_to_windows1252(utf8);
    ASSERT_TRUE(back.ok()) << describe(back);
    EXPECT_EQ(back.text, all);
}

TEST(Windows1252, MapsTheCharactersOf0x80To0x9F) {
    struct Case {
        const char* byte;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x80", "\xE2\x82\xAC"},  // the euro sign
        {"\x8A", "\xC5\xA0"},      // Š
        {"\x96", "\xE2\x80\x93"},  // en dash
        {"\x9F", "\xC5\xB8"},      // Ÿ
        {"\xD1", "\xC3\x91"},      // Ñ, as in ISO-8859-1
        // The five bytes that stand for no character keep their value.
        {"\x81", "\xC2\x81"},
        {"\x8D", "\xC2\x8D"},
        {"\x8F", "\xC2\x8F"},
        {"\x90", "\xC2\x90"},
        {"\x9D", "\xC2\x9D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows1252_to_utf8(c.byte), c.utf8) << c.utf8;
        EXPECT_EQ(utf8_to_windows1252(c.utf8).text, c.byte) << c.utf8;
    }
    // On a terminal, the five are escapes; every other character shows.
    EXPECT_EQ(printable("\x80\x81\x8D\x8F\x90\x9D\x9C"),
              "\xE2\x82\xAC<81><8D><8F><90><9D>\xC5\x93");
}

TEST(Windows1252, RefusesWhatItCannotHoldAndWhatIsNotUtf8) {
    struct Case {
        const char* input;
        TextError error;
        std::size_t offset;
        char32_t code_point;
    };
    const Case cases[] = {
        {"ab\xCE\xA9", TextError::no_byte, 2, 0x3A9},  // Ω
        {"\xF0\x9F\x98\x80x", TextError::no_byte, 0, 0x1F600},
        {"\xC4\x80", TextError::no_byte, 0, 0x100},
        {"\xC2\x80", TextError::no_byte, 0, 0x80},  // a C1 control that 0x80 does not stand for
        {"a\xE1"
         "b",
         TextError::invalid_utf8, 1, 0},                      // Windows-1252, not UTF-8
        {"\x80", TextError::invalid_utf8, 0, 0},              // stray continuation
        {"ab\xC3", TextError::invalid_utf8, 2, 0},            // cut short
        {"\xC0\xAF", TextError::invalid_utf8, 0, 0},          // overlong "/"
        {"\xED\xA0\x80", TextError::invalid_utf8, 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", TextError::invalid_utf8, 0, 0},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        const Windows1252Conversion result = utf8_to_windows1252(c.input);
        EXPECT_EQ(result.error, c.error) << describe(result);
        EXPECT_EQ(result.offset, c.offset) << describe(result);
        EXPECT_EQ(result.code_point, c.code_point);
        EXPECT_TRUE(result.text.empty());
    }
    // The character itself, so the user sees which one.
    EXPECT_EQ(describe(utf8_to_windows1252("ab\xCE\xA9")),
              "character \"\xCE\xA9\" (U+03A9) at byte 2 has no Windows-1252 code");
    EXPECT_EQ(describe(utf8_to_windows1252("\xC2\x85")),
              "character (U+0085) at byte 0 has no Windows-1252 code");
}

}  // namespace
}  // namespace zq::course
