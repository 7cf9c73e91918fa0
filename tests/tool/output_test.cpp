// Text for the terminal and for --json.
#include "tools/course/core/output.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/course/core/windows1252.h"

namespace zq::course {
namespace {

TEST(Output, ChoosesTheEncodingTheLocaleAsksFor) {
    struct Case {
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        TextEncoding expected;
    };
    const Case cases[] = {
        {"C.UTF-8", nullptr, nullptr, TextEncoding::utf8},
        {nullptr, nullptr, "es_ES.utf8", TextEncoding::utf8},
        {"", "de_DE.ISO-8859-1", "C.UTF-8", TextEncoding::latin1},
        {"C", nullptr, "es_ES.UTF-8", TextEncoding::ascii},  // LC_ALL wins
        {"POSIX", nullptr, nullptr, TextEncoding::ascii},
        {nullptr, nullptr, "en_US.CP1252", TextEncoding::windows1252},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoding_from_locale(c.lc_all, c.lc_ctype, c.lang), c.expected);
    }
}

TEST(Output, WritesTheModulesTitlesForEachTerminal) {
    const std::string title = windows1252_to_utf8("V\xE1lvula \x80 (Animaci\xF3n)");
    EXPECT_EQ(encode_for(title, TextEncoding::utf8),
              "V\xC3\xA1lvula \xE2\x82\xAC (Animaci\xC3\xB3n)");
    EXPECT_EQ(encode_for(title, TextEncoding::windows1252), "V\xE1lvula \x80 (Animaci\xF3n)");
    // ISO-8859-1 has no euro sign.
    EXPECT_EQ(encode_for(title, TextEncoding::latin1), "V\xE1lvula ? (Animaci\xF3n)");
    EXPECT_EQ(encode_for(title, TextEncoding::ascii), "V<E1>lvula <80> (Animaci<F3>n)");
}

TEST(Output, EscapesTheControlCharactersOfAJsonDocument) {
    // What a JSON writer leaves as they are: C1 controls (the five
    // unassigned bytes become some of them) and DEL.
    EXPECT_EQ(escape_json_controls("{\"a\": \"x\xC2\x81y\xC2\x9D\x7F\xC3\x91\xC2\xA0\"}"),
              "{\"a\": \"x\\u0081y\\u009D\\u007F\xC3\x91\xC2\xA0\"}");
}

}  // namespace
}  // namespace zq::course
