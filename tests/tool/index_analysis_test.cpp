// Reading index files the way the module does: damage with its place, and
// entries that no lookup returns.
#include "tools/course/core/index_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frameindex/reader/index_format.h"
#include "frameindex/writer/index_writer.h"

namespace zq::course {
namespace {

using frameindex::IndexProblem;

// Builds only the 16-bit entry count that opens an index; an int16 holds both -1 and 1025, so the
// tests can also write counts the reader must refuse.
std::vector<unsigned char> with_count(int count) {
    std::vector<unsigned char> bytes;
    frameindex::append_16(bytes, static_cast<std::int16_t>(count));
    return bytes;
}

// Joins the code, entry and byte offset of each finding as "code@entry:offset", so a single
// comparison checks all three for every finding, and their order too.
std::vector<std::string> codes_of(const IndexFileReport& report) {
    std::vector<std::string> codes;
    for (const Finding& finding : report.findings) {
        codes.push_back(finding.code + "@" + std::to_string(finding.entry) + ":" +
                        std::to_string(finding.offset));
    }
    return codes;
}

TEST(IndexAnalysis, PlacesDamageAtItsEntryAndByte) {
    // Two good entries of 6 + 4 bytes each, from byte 2: entry 2 starts at 22.
    auto good = with_count(3);
    frameindex::append_entry(good, "ABCD", 1);
    frameindex::append_entry(good, "EFGH", 2);
    struct Case {
        std::vector<unsigned char> bytes;
        IndexProblem problem;
        int entry;
        long offset;
        int value;
    };
    // Appends a third entry of 10 bytes (bytes 22 to 31) and cuts the file to the given size: 23
    // stops inside its length field, 26 inside its name (bytes 24 to 27), and 31 inside its value
    // (bytes 28 to 31).
    auto cut = [&](std::size_t size) {
        auto bytes = good;
        frameindex::append_entry(bytes, "IJKL", 3);
        bytes.resize(size);
        return bytes;
    };
    // Writes only a name length at byte 22, where the count of 3 promises entry 2; both 32 and -1
    // are refused there.
    auto bad_length = [&](int length) {
        auto bytes = good;
        frameindex::append_16(bytes, static_cast<std::int16_t>(length));
        return bytes;
    };
    // Entry -1 marks damage in the count itself, before any entry; a value of 0 skips the check
    // for the "found" number in the message.
    const Case cases[] = {
        {{0x05}, IndexProblem::truncated_entry_count, -1, 0, 0},
        {with_count(1025), IndexProblem::too_many_entries, -1, 0, 1025},
        {bad_length(32), IndexProblem::bad_name_length, 2, 22, 32},
        {bad_length(-1), IndexProblem::bad_name_length, 2, 22, -1},
        {cut(23), IndexProblem::truncated_name_length, 2, 22, 0},
        {cut(26), IndexProblem::truncated_name, 2, 24, 0},
        {cut(31), IndexProblem::truncated_value, 2, 28, 0},
    };
    for (const Case& c : cases) {
        const IndexFileReport report = analyse_index_file(c.bytes, c.bytes.size());
        EXPECT_EQ(report.damage.problem, c.problem) << describe(c.problem);
        // Whatever the damage, the report carries exactly one finding, coded "damaged", with
        // nothing else beside it.
        ASSERT_EQ(report.findings.size(), 1u);
        const Finding& finding = report.findings[0];
        EXPECT_TRUE(finding.problem);
        EXPECT_EQ(finding.code, "damaged");
        EXPECT_EQ(finding.entry, c.entry);
        EXPECT_EQ(finding.offset, static_cast<std::size_t>(c.offset));
        if (c.value != 0) {
            EXPECT_NE(finding.message.find("found " + std::to_string(c.value)), std::string::npos)
                << finding.message;
        }
        // The entries before the damage stay readable; the module loads none.
        ASSERT_EQ(report.entries.size(), static_cast<std::size_t>(c.entry < 0 ? 0 : c.entry));
        // Entry 1 starts at byte 12: the 2 bytes of the count plus the 10 bytes of entry 0.
        if (c.entry == 2) {
            EXPECT_EQ(report.entries[0].name, "ABCD");
            EXPECT_EQ(report.entries[1].value, 2);
            EXPECT_EQ(report.entries[1].offset, 12u);
        }
    }
}

// Each of the six entries is unreachable or odd in its own way; the findings come in file order,
// each with its entry's start byte.
TEST(IndexAnalysis, FlagsEntriesNoLookupReturns) {
    auto bytes = with_count(6);
    frameindex::append_entry(bytes, "M\\KAP07.AVI", 7000);  // entry 0 at byte 2
    frameindex::append_entry(bytes, "M\\XYE1.CMP", 1);      // entry 1 at byte 19
    frameindex::append_entry(bytes, "M\\KAP07.AVI", 7001);  // entry 2 at byte 35
    frameindex::append_entry(bytes,
                             "AB\x9D"
                             "CD",
                             3);                           // entry 3 at byte 52
    frameindex::append_entry(bytes, "LOST", -1);           // entry 4 at byte 63
    frameindex::append_entry(bytes, "P\\BREAK.CMP", 118);  // entry 5 at byte 73
    // The count says 6, so this byte after entry 5 is never read as an entry.
    bytes.push_back(0);                                    // never read, at byte 90
    const IndexFileReport report = analyse_index_file(bytes, bytes.size());
    EXPECT_EQ(codes_of(report),
              (std::vector<std::string>{"unreachable@1:19", "duplicate@2:35", "cut_short@3:52",
                                        "value_minus_one@4:63", "unreachable@5:73",
                                        "trailing_bytes@-1:90"}));
    EXPECT_TRUE(report.has_problems());
    ASSERT_EQ(report.entries.size(), 6u);
    // The second "M\KAP07.AVI" points back to entry 0, which keeps its value 7000.
    EXPECT_EQ(report.entries[2].duplicate_of, 0);
    // The name is kept only up to the 0x9D byte, while stored_length still counts all 5 stored
    // bytes.
    EXPECT_EQ(report.entries[3].name, "AB");
    EXPECT_EQ(report.entries[3].stored_length, 5);
    EXPECT_EQ(report.entries[0].value, 7000);
    // findings[0] belongs to entry 1, and its message names the spelling under which a lookup
    // would reach it.
    EXPECT_NE(report.findings[0].message.find("store it as \"M\\XYD1.CMP\""), std::string::npos);
    // A value of -1 and bytes after the last entry are notes, not problems.
    EXPECT_FALSE(report.findings[3].problem);
    EXPECT_FALSE(report.findings[5].problem);
}

TEST(IndexAnalysis, FlagsNamesWithoutASlotAndEmptyOrNegativeCounts) {
    // 600 names that all start at slot 0: the probe walk from there reaches
    // 525 slots, so the last 75 names find none.
    std::vector<frameindex::IndexEntry> entries;
    // a runs from 'A' to 'J' and b from 0x60 to 0x9B, so all 600 four-byte names differ.
    for (int i = 0; i < 600; ++i) {
        const char a = static_cast<char>('A' + i / 60);
        const char b = static_cast<char>(0x60 + i % 60);  // no backslash: no rewriting
        entries.push_back({std::string{a, b, a, b}, i});
    }
    const auto bytes = frameindex::encode_index(entries);
    const IndexFileReport report = analyse_index_file(bytes, bytes.size());
    ASSERT_EQ(report.entries.size(), 600u);
    // Slots go to names in file order, so exactly the first 525 are placed.
    for (std::size_t i = 0; i < report.entries.size(); ++i)
        EXPECT_EQ(report.entries[i].placement.placed(), i < 525) << "entry " << i;
    EXPECT_EQ(report.findings.size(), 75u);
    for (const Finding& finding : report.findings) EXPECT_EQ(finding.code, "no_slot");

    // No bytes at all gives no damage, unlike the single byte {0x05}, which is a truncated count.
    const IndexFileReport empty = analyse_index_file({}, 0);
    EXPECT_EQ(empty.damage.problem, IndexProblem::none);
    EXPECT_FALSE(empty.has_problems());
    const auto zero = with_count(0);
    EXPECT_FALSE(analyse_index_file(zero, zero.size()).has_problems());
    // A count of 0 is clean, while -1 gives a negative_count finding rather than damage.
    const auto negative = with_count(-1);
    const IndexFileReport refused = analyse_index_file(negative, negative.size());
    ASSERT_EQ(refused.findings.size(), 1u);
    EXPECT_EQ(refused.findings[0].code, "negative_count");
}

}  // namespace
}  // namespace zq::course
