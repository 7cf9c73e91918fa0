// Index files committed as bytes, with the answers DLLOpenFrame must give for
// them written out as literals. The expected values are not worked out from
// the module's constants: a change of the scramble key or the value bias makes
// the module misread files that already exist, and fails here by name.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "module_exports.h"
#include "testing/source_path.h"

namespace zq::test {
namespace {

struct Answer {
    const char* query;
    std::int32_t frame_value;
    std::uint32_t stored;  // the entry's stored word in the file; 0 when none
};

struct GoldenIndex {
    const char* file;
    std::vector<Answer> answers;
};

// The bias these files were written with; stored = frame value + bias, mod 2^32.
constexpr std::uint32_t golden_bias = 0x5A3C0F1Eu;

const GoldenIndex golden_indexes[] = {
    {"values.idx",
     {
         {"M\\KAP07.AVI", 7000, 0x5A3C2A76u},
         {"M\\CHAP07.AVI", 7000, 0x5A3C2A76u},  // third "C" to "K", fourth dropped
         {"P\\BREAK.CMP", 118, 0x5A3C0F94u},    // the one renamed frame
         {"P\\PAUSE.CMP", 118, 0x5A3C0F94u},
         {"M\\XYE1.CMP", 42, 0x5A3C0F48u},  // fifth "E" to "D"
         {"M\\XYD1.CMP", 42, 0x5A3C0F48u},
         {"M\\PE\xD1"
          "A.CMP",
          -5, 0x5A3C0F19u},  // value plus bias wrapped past 2^32
         {"Q3E033.CMP", -2147483647 - 1, 0xDA3C0F1Eu},
         {"Q3E001.CMP", 2147483647, 0xDA3C0F1Du},
         {"Z", 0, 0x5A3C0F1Eu},
         {"M\\XYe1.CMP", -1, 0},  // case matters: looked up unchanged
         {"m\\kap07.avi", -1, 0},
         {"M\\PEXA.CMP", -1, 0},
     }},
    {"probing.idx",
     {
         // One-character names all start at slot 0: "C" sits third on the walk.
         {"A", 1, 0x5A3C0F1Fu},
         {"B", 2, 0x5A3C0F20u},
         {"C", 3, 0x5A3C0F21u},
         {"D", -1, 0},  // passes slots 0, 1 and 3, ends at the empty slot 6
         {"ABC", 514, 0x5A3C1120u},
         {"ABCD", 515,
          0x5A3C1121u},  // same start slot as "ABC", one further on
                         // Nine names starting at 1001; the walk runs past the table end, meets
                         // "A" in slot 0 and goes on to 8 and 17. Each value is its slot.
         {"\xE9"
          "C",
          1001, 0x5A3C1307u},
         {"\xE9"
          "G",
          1002, 0x5A3C1308u},
         {"\xE9"
          "K",
          1004, 0x5A3C130Au},
         {"\xE9"
          "O",
          1007, 0x5A3C130Du},
         {"\xE9"
          "S",
          1011, 0x5A3C1311u},
         {"\xE9"
          "W",
          1016, 0x5A3C1316u},
         {"\xE9"
          "[",
          1022, 0x5A3C131Cu},
         {"\xE9"
          "_",
          8, 0x5A3C0F26u},
         {"\xE9"
          "c",
          17, 0x5A3C0F2Fu},
         {"\xE9"
          "g",
          -1, 0},  // the same start slot, not in the file
     }},
    {"empty.idx",
     {
         {"A", -1, 0},
         {"M\\KAP07.AVI", -1, 0},
     }},
};

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// What a wrong answer says about the file format.
std::string diagnose(const Answer& a, int got) {
    if (a.frame_value == -1) return "a name that is not in the file was found";
    if (got == -1)
        return "the name was not found: the names are unscrambled with another key than "
               "0x9D, or the name rewriting or the name table walk changed";
    const std::uint32_t bias = a.stored - static_cast<std::uint32_t>(got);
    if (bias != golden_bias)
        return "the value bias changed: the module subtracted " + hex(bias) + " from the stored " +
               hex(a.stored) + ", files are written with " + hex(golden_bias);
    return "another entry answered";
}

class GoldenIndexFiles : public ExportsTest {};

TEST_F(GoldenIndexFiles, AnswerTheWrittenDownFrameValues) {
    for (const GoldenIndex& golden : golden_indexes) {
        SCOPED_TRACE(golden.file);
        fresh_module();
        const std::string path =
            source_path("ZQ_GOLDEN_DIR", ZQ_GOLDEN_DIR) + "/index/" + golden.file;
        ASSERT_EQ(api().init_anm(path.c_str()), 1) << path;
        for (const Answer& a : golden.answers) {
            // The table itself must be consistent: stored = value + bias.
            if (a.stored != 0) {
                ASSERT_EQ(a.stored - golden_bias, static_cast<std::uint32_t>(a.frame_value))
                    << a.query;
            }
            const int got = api().open_frame(a.query);
            EXPECT_EQ(got, a.frame_value)
                << "DLLOpenFrame(\"" << a.query << "\") on " << golden.file << ": "
                << (got == a.frame_value ? "" : diagnose(a, got));
        }
    }
}

}  // namespace
}  // namespace zq::test
