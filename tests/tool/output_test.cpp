// Text for the terminal and for --json.
#include "tools/course/output.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/course/latin1.h"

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
        {nullptr, nullptr, "en_US.CP1252", TextEncoding::latin1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoding_from_locale(c.lc_all, c.lc_ctype, c.lang), c.expected);
    }
}

TEST(Output, WritesLatin1TitlesForEachTerminal) {
    const std::string title = latin1_to_utf8("V\xE1lvula (Animaci\xF3n)");
    EXPECT_EQ(encode_for(title, TextEncoding::utf8), "V\xC3\xA1lvula (Animaci\xC3\xB3n)");
    EXPECT_EQ(encode_for(title, TextEncoding::latin1), "V\xE1lvula (Animaci\xF3n)");
    EXPECT_EQ(encode_for(title, TextEncoding::ascii), "V<E1>lvula (Animaci<F3>n)");
    EXPECT_EQ(encode_for("\xE2\x82\xAC", TextEncoding::latin1), "?");
}

TEST(Output, EscapesJsonStrings) {
    EXPECT_EQ(json_string(latin1_to_utf8("M\\PE\xD1"
                                         "A \"x\"\t\x1B\x85")),
              "\"M\\\\PE\xC3\x91"
              "A \\\"x\\\"\\u0009\\u001B\\u0085\"");
    Json json;
    json.begin_object()
        .key("a")
        .value(1)
        .key("b")
        .begin_array()
        .value("x")
        .null()
        .end_array()
        .key("c")
        .begin_object()
        .end_object()
        .end_object();
    EXPECT_EQ(json.text(),
              "{\n  \"a\": 1,\n  \"b\": [\n    \"x\",\n    null\n  ],\n  \"c\": {}\n}\n");
}

}  // namespace
}  // namespace zq::course
