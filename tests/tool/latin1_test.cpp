// UTF-8 text to the module's Latin-1 bytes and back.
#include "tools/course/latin1.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::course {
namespace {

// Bytes 1 to 255 are each one Latin-1 character, and the round trip must give them all back
// unchanged.
TEST(Latin1, ConvertsEveryLatin1CharacterBothWays) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const std::string utf8 = latin1_to_utf8(all);
    // Bytes 1 to 127 stay single bytes and bytes 128 to 255 take two each in UTF-8: 127 + 2 × 128
    // = 383.
    EXPECT_EQ(utf8.size(), 127u + 2u * 128u);
    const Latin1Conversion back = utf8_to_latin1(utf8);
    ASSERT_TRUE(back.ok()) << describe(back);
    EXPECT_EQ(back.text, all);
    // The two-byte sequence C3 91 becomes the single byte D1, while the ASCII around it, backslash
    // included, passes through unchanged.
    EXPECT_EQ(utf8_to_latin1("M\\PE\xC3\x91"
                             "A.CMP")
                  .text,
              "M\\PE\xD1"
              "A.CMP");
}

TEST(Latin1, RefusesWhatLatin1CannotHoldAndWhatIsNotUtf8) {
    struct Case {
        const char* input;
        Latin1Error error;
        std::size_t offset;
        char32_t code_point;
    };
    // offset is where the offending sequence starts: "\xC3" followed by "A" fails at its second
    // byte but reports 0, and "ab\xC3" reports 2.
    const Case cases[] = {
        {"ab\xE2\x82\xAC", Latin1Error::not_latin1, 2, 0x20AC},  // the euro sign
        {"\xF0\x9F\x98\x80x", Latin1Error::not_latin1, 0, 0x1F600},
        {"\xC4\x80", Latin1Error::not_latin1, 0, 0x100},  // first one past Latin-1
        {"a\xE1"
         "b",
         Latin1Error::invalid_utf8, 1, 0},            // Latin-1, not UTF-8
        {"\x80", Latin1Error::invalid_utf8, 0, 0},    // stray continuation
        {"ab\xC3", Latin1Error::invalid_utf8, 2, 0},  // cut short
        {"\xC3"
         "A",
         Latin1Error::invalid_utf8, 0, 0},                      // no continuation
        {"\xC0\xAF", Latin1Error::invalid_utf8, 0, 0},          // overlong "/"
        {"\xE0\x80\xAF", Latin1Error::invalid_utf8, 0, 0},      // overlong, 3 bytes
        {"\xED\xA0\x80", Latin1Error::invalid_utf8, 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", Latin1Error::invalid_utf8, 0, 0},  // above U+10FFFF
        {"\xFF", Latin1Error::invalid_utf8, 0, 0},
    };
    for (const Case& c : cases) {
        const Latin1Conversion result = utf8_to_latin1(c.input);
        EXPECT_EQ(result.error, c.error) << describe(result);
        EXPECT_EQ(result.offset, c.offset) << describe(result);
        // code_point is compared only for valid UTF-8 beyond Latin-1; the invalid cases carry 0
        // there.
        if (c.error == Latin1Error::not_latin1) {
            EXPECT_EQ(result.code_point, c.code_point);
        }
        // Any error leaves text empty, so nothing converted before the bad byte comes back.
        EXPECT_TRUE(result.text.empty());
    }
    EXPECT_EQ(describe(utf8_to_latin1("ab\xE2\x82\xAC")),
              "character U+20AC at byte 2 has no Latin-1 code");
}

}  // namespace
}  // namespace zq::course
