// The manifest reader: what it accepts, and that it refuses every frame the
// module would not serve as written.
#include "tools/course/core/manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "frameindex/reader/index_format.h"
#include "frameindex/writer/index_writer.h"
#include "tools/course/core/index_analysis.h"

namespace zq::course {
namespace {

std::string problems_of(const Manifest& manifest) {
    std::string text;
    for (const ManifestMessage& problem : manifest.problems) {
        text += std::to_string(problem.line) + ": " + problem.text + "\n";
    }
    return text;
}

TEST(Manifest, ReadsFramesCommentsAndNumberForms) {
    const Manifest manifest = parse_manifest(
        "\xEF\xBB\xBF# course frames\r\n"
        "M\\KAP07.AVI\t7000\r\n"
        "\n"
        "   \t  \n"
        "  # indented comment\n"
        "P\\PAUSE.CMP\t 0x76 \t# the break\n"
        "M\\PE\xC3\x91"
        "A.CMP\t-42\n"
        "name with spaces#and hash\t0xFFFFFFFF\n"
        "min\t-2147483648\n"
        "max\t+2147483647\n"
        "neg hex\t-0x10");
    ASSERT_TRUE(manifest.problems.empty()) << problems_of(manifest);
    struct Expected {
        int line;
        const char* name;
        std::int32_t value;
    };
    const Expected expected[] = {
        {2, "M\\KAP07.AVI", 7000},
        {6, "P\\PAUSE.CMP", 0x76},
        {7,
         "M\\PE\xD1"
         "A.CMP",
         -42},
        {8, "name with spaces#and hash", -1},
        {9, "min", INT32_MIN},
        {10, "max", INT32_MAX},
        {11, "neg hex", -16},
    };
    ASSERT_EQ(manifest.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(manifest.entries[i].line, expected[i].line);
        EXPECT_EQ(manifest.entries[i].name, expected[i].name);
        EXPECT_EQ(manifest.entries[i].value, expected[i].value);
        EXPECT_TRUE(manifest.entries[i].placement.placed());
    }
    // -1 is a frame value, but the player reads it as "not found".
    ASSERT_EQ(manifest.notes.size(), 1u);
    EXPECT_EQ(manifest.notes[0].line, 8);
}

TEST(Manifest, RefusesEachProblemOnItsOwnLine) {
    struct Case {
        const char* line;
        const char* problem;  // a part of the message
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\t1", "is 32 bytes long"},
        {"M\\X\xC2\x9D"
         "Y\t1",
         "0x9D"},
        // A character with no byte asks for another character; bytes that
        // are not UTF-8 ask for the file to be saved as UTF-8.
        {"M\\\xCE\xA9.CMP\t1",
         "character \"\xCE\xA9\" (U+03A9) at byte 2 has no Windows-1252 code; replace the "
         "character with one of Windows-1252"},
        {"M\\\xE1.CMP\t1", "invalid UTF-8 at byte 2; save the manifest as UTF-8"},
        {"P\\BREAK.CMP\t1", "store it as \"P\\PAUSE.CMP\""},
        {"M\\XYE1.CMP\t1", "store it as \"M\\XYD1.CMP\""},
        {"M\\CHAP07.AVI\t1", "store it as \"M\\KAP07.AVI\""},
        {"M\\KAP07.AVI 1", "no tab"},
        {"M\\KAP07.AVI\t", "no frame value"},
        {"M\\KAP07.AVI\t12x", "\"12x\" is not"},
        {"M\\KAP07.AVI\t2147483648", "not a 32-bit"},
        {"M\\KAP07.AVI\t-2147483649", "not a 32-bit"},
        {"M\\KAP07.AVI\t0x100000000", "not a 32-bit"},
        {"M\\KAP07.AVI\t0x", "not a 32-bit"},
        {"\t5", "empty"},
        {"  \t5", "only spaces"},
        {" M\\KAP07.AVI\t1",
         "begins with a space, which no query holds: store it as "
         "\"M\\KAP07.AVI\""},
        {"M\\KAP07.AVI \t1",
         "ends with a space, which no query holds: store it as "
         "\"M\\KAP07.AVI\""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("OK\t1\n") + c.line + "\nALSO OK\t2\n";
        const Manifest manifest = parse_manifest(text);
        ASSERT_EQ(manifest.problems.size(), 1u) << c.line << "\n" << problems_of(manifest);
        EXPECT_EQ(manifest.problems[0].line, 2);
        EXPECT_NE(manifest.problems[0].text.find(c.problem), std::string::npos)
            << manifest.problems[0].text;
    }
    // The euro sign is the module's byte 0x80.
    const Manifest euro = parse_manifest("M\\\xE2\x82\xAC.CMP\t1\n");
    ASSERT_TRUE(euro.problems.empty()) << problems_of(euro);
    EXPECT_EQ(euro.entries[0].name, "M\\\x80.CMP");
    // A NUL byte inside the name (the table above stops at it).
    const Manifest nul = parse_manifest(std::string("A\0B\t5\n", 6));
    ASSERT_EQ(nul.problems.size(), 1u);
    EXPECT_NE(nul.problems[0].text.find("NUL"), std::string::npos);
}

TEST(Manifest, RefusesDuplicatesAndTooManyEntriesOnceEach) {
    std::string text = "SAME\t1\nOTHER\t2\nSAME\t3\n";
    for (int i = 0; i < 1030; ++i) {
        const std::string number = std::to_string(i);
        text.append("N").append(number).append("\t").append(number).append("\n");
    }
    const Manifest manifest = parse_manifest(text);
    // So many names also crowd the name table; only these two matter here.
    std::vector<ManifestMessage> problems;
    for (const ManifestMessage& problem : manifest.problems) {
        if (problem.text.find("no free slot") == std::string::npos) problems.push_back(problem);
    }
    ASSERT_EQ(problems.size(), 2u) << problems_of(manifest);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_NE(problems[0].text.find("already stands on line 1"), std::string::npos);
    EXPECT_EQ(problems[1].line, 1025);
    EXPECT_NE(problems[1].text.find("entry 1025"), std::string::npos);
}

// However long the manifest, the messages come in line order, only the first
// ones wanted carry their text, every one is counted, and no more entries are
// kept than an index holds.
TEST(Manifest, PassesOnTheFirstMessagesAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 2 * frameindex::max_entries; ++i) {
        text += i % 3 == 0 ? "no tab\n" : "SAME\t-1\n";
    }
    struct Seen {
        ManifestMessage::Kind kind;
        int line;
        std::string text;
        bool operator==(const Seen&) const = default;
    };
    const auto scan = [&text](std::size_t wanted, std::vector<Seen>& seen) {
        return scan_manifest(
            text,
            [&seen](ManifestMessage::Kind kind, const ManifestMessage& message) {
                seen.push_back({kind, message.line, message.text});
            },
            wanted);
    };
    std::vector<Seen> all;
    const ManifestScan whole = scan(SIZE_MAX, all);
    ASSERT_EQ(all.size(), whole.problems + whole.notes);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const Seen& a, const Seen& b) { return a.line < b.line; }));
    EXPECT_EQ(whole.entries.size(), static_cast<std::size_t>(frameindex::max_entries));

    std::vector<Seen> first;
    const ManifestScan part = scan(7, first);
    ASSERT_EQ(first.size(), 7u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()));
    EXPECT_EQ(part.problems, whole.problems);
    EXPECT_EQ(part.notes, whole.notes);
    EXPECT_EQ(part.entries.size(), whole.entries.size());
}

// Names of the form "abab" all start at slot 0, and the probe sequence from
// one slot reaches only part of the table: past that, names find no slot.
TEST(Manifest, RefusesNamesTheNameTableCannotPlace) {
    std::string text;
    int lines = 0;
    for (char a = 'A'; a <= 'Z' && lines < 700; ++a) {
        for (char b = '0'; b <= 'z' && lines < 700; ++b) {
            if (b == '\\') continue;  // "C\C\" would be unreachable for another reason
            const std::string name{a, b, a, b};
            text += name + "\t" + std::to_string(lines++) + "\n";
        }
    }
    const Manifest manifest = parse_manifest(text);
    ASSERT_FALSE(manifest.problems.empty());
    std::set<int> unplaced_lines;
    for (const ManifestMessage& problem : manifest.problems) {
        EXPECT_NE(problem.text.find("no free slot within 1024 probes"), std::string::npos)
            << problem.text;
        EXPECT_NE(problem.text.find("from slot 0"), std::string::npos) << problem.text;
        unplaced_lines.insert(problem.line);
    }
    // The walk from slot 0 reaches 525 slots: lines 1 to 525 fit, the other
    // 175 do not.
    EXPECT_EQ(*unplaced_lines.begin(), 526);
    EXPECT_EQ(unplaced_lines.size(), 175u);
    for (const ManifestEntry& entry : manifest.entries) {
        EXPECT_EQ(entry.placement.placed(), unplaced_lines.count(entry.line) == 0);
    }
}

// What the manifest says about the name table is what a check of the
// written file finds.
TEST(Manifest, PlacesNamesWhereTheWrittenIndexPutsThem) {
    std::string text;
    for (int i = 0; i < 900; ++i)
        text += "M\\F" + std::to_string(i * 7919) + ".CMP\t" + std::to_string(i) + "\n";
    const Manifest manifest = parse_manifest(text);
    ASSERT_TRUE(manifest.problems.empty()) << problems_of(manifest);
    std::vector<frameindex::IndexEntry> entries;
    for (const ManifestEntry& entry : manifest.entries)
        entries.push_back({entry.name, entry.value});
    const auto bytes = frameindex::encode_index(entries);
    const IndexFileReport report = analyse_index_file(bytes, bytes.size());
    EXPECT_FALSE(report.has_problems());
    ASSERT_EQ(report.entries.size(), manifest.entries.size());
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        EXPECT_EQ(report.entries[i].placement.slot, manifest.entries[i].placement.slot);
        EXPECT_EQ(report.entries[i].placement.probes, manifest.entries[i].placement.probes);
    }
}

TEST(Manifest, RecognisesUtf16) {
    auto utf16 = [](std::string_view ascii, bool big_endian, bool mark) {
        std::string text = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : ascii) {
            text += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return text;
    };
    for (const bool big_endian : {false, true}) {
        for (const bool mark : {false, true}) {
            const Manifest manifest =
                parse_manifest(utf16("M\\KAP07.AVI\t1\r\n", big_endian, mark));
            ASSERT_EQ(manifest.problems.size(), 1u) << problems_of(manifest);
            EXPECT_EQ(manifest.problems[0].text, "the file is UTF-16; save it as UTF-8");
            EXPECT_TRUE(manifest.entries.empty());
        }
    }
}

TEST(Manifest, TakesAnyBytesWithoutFailing) {
    std::string text;
    for (int i = 0; i < 4096; ++i) text.push_back(static_cast<char>((i * 37 + i / 256) & 0xFF));
    const Manifest manifest = parse_manifest(text);
    EXPECT_FALSE(manifest.problems.empty());
    EXPECT_TRUE(parse_manifest("").entries.empty());
    EXPECT_TRUE(parse_manifest("").problems.empty());
}

}  // namespace
}  // namespace zq::course
