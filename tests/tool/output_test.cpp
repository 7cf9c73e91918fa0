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
        // ISO-8859-15 is a code page of its own, though its name starts
        // like Latin-1's.
        {"fr_FR.ISO-8859-15", nullptr, nullptr, TextEncoding::latin9},
        {"fr_FR@euro.iso885915", nullptr, nullptr, TextEncoding::latin9},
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
    // ISO-8859-1 has no euro sign: it gets the escape an ASCII terminal
    // shows, as any character of Windows-1252 that the terminal lacks.
    EXPECT_EQ(encode_for(title, TextEncoding::latin1), "V\xE1lvula <80> (Animaci\xF3n)");
    EXPECT_EQ(encode_for(title, TextEncoding::ascii), "V<E1>lvula <80> (Animaci<F3>n)");
}

TEST(Output, WritesEachCharacterAsTheSingleByteTerminalsHaveIt) {
    // € Š š Ÿ ¤ ñ, then Ω, which Windows-1252 lacks too.
    const std::string text = windows1252_to_utf8("\x80\x8A\x9A\x9F\xA4\xF1") + "\xCE\xA9";
    EXPECT_EQ(encode_for(text, TextEncoding::latin1), "<80><8A><9A><9F>\xA4\xF1?");
    EXPECT_EQ(encode_for(text, TextEncoding::latin9), "\xA4\xA6\xA8\xBE<A4>\xF1?");
    EXPECT_EQ(encode_for(text, TextEncoding::windows1252), "\x80\x8A\x9A\x9F\xA4\xF1?");
}

TEST(Output, ReadsTypedTextAsTheTerminalWritesIt) {
    // What the terminal shows as ñ and €, typed back, is the same text.
    const std::string text = windows1252_to_utf8(
        "Pe\xF1"
        "a \x80");
    for (const TextEncoding encoding :
         {TextEncoding::latin9, TextEncoding::windows1252, TextEncoding::utf8}) {
        EXPECT_EQ(decode_from(encode_for(text, encoding), encoding), text);
    }
    EXPECT_EQ(decode_from("Pe\xF1"
                          "a",
                          TextEncoding::latin1),
              "Pe\xC3\xB1"
              "a");
    // Every byte stands for a character: nothing typed is lost.
    EXPECT_EQ(decode_from("\x81\xA4", TextEncoding::latin1), "\xC2\x81\xC2\xA4");
    EXPECT_EQ(decode_from("\xA4", TextEncoding::latin9), "\xE2\x82\xAC");
    // UTF-8 and ASCII terminals pass the bytes on.
    EXPECT_EQ(decode_from("Pe\xC3\xB1"
                          "a",
                          TextEncoding::utf8),
              "Pe\xC3\xB1"
              "a");
    EXPECT_EQ(decode_from("Pe\xF1"
                          "a",
                          TextEncoding::ascii),
              "Pe\xF1"
              "a");
}

TEST(Output, EscapesTheControlCharactersOfAJsonDocument) {
    // What a JSON writer leaves as they are: C1 controls (the five
    // unassigned bytes become some of them) and DEL.
    EXPECT_EQ(escape_json_controls("{\"a\": \"x\xC2\x81y\xC2\x9D\x7F\xC3\x91\xC2\xA0\"}"),
              "{\"a\": \"x\\u0081y\\u009D\\u007F\xC3\x91\xC2\xA0\"}");
}

}  // namespace
}  // namespace zq::course
