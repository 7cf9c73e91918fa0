// Help context numbers for title keys: the course's help key table read
// through DLLGetContextHelp.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "catalogue/page_tables.h"
#include "queries/help_keys.h"
#include "test_support.h"

namespace zq::test {
namespace {

TEST(ContextHelp, AnswersTitleKeysByTheLookupRules) {
    struct Case {
        const char* key;
        int expected;
    };
    const Case cases[] = {
        // whole keys of the table
        {"4.1", 526},
        {"28a", 557},
        {"29", 712},
        {"29a", 559},   // passes "29" first: its rewritten "29.." matches nothing
        {"62.4", 609},  // beats the stem matches of "62.1" to "62.3" before it
        {"118a", 414},
        {"119", 415},
        // "a" rewritten to ".."
        {"5a", 529},
        {"5a.1", 529},  // cut at "." first, then rewritten
        // same stem, both with ".": the topic's last such key
        {"5.3a", 529},
        {"101.3a", 687},
        {"4.9", 528},
        {"62.4a", 610},
        {"53.2a", 591},  // "53" without "." yields to "53.." after it
        // same stem, one side without ".": the first such key
        {"4", 526},
        {"107.3", 694},
        // no rule leads anywhere
        {"120", -1},
        {"28", -1},
        {"5A", -1},  // only a lower-case "a" is rewritten
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(DLLGetContextHelp(c.key), c.expected) << c.key;
}

TEST(ContextHelp, OverlongAndNullKeysAnswerMinusOne) {
    EXPECT_EQ(DLLGetContextHelp(nullptr), -1);

    // Fifteen characters still fit, through every rule; the last one's "a"
    // turned into ".." makes the rewritten key sixteen long.
    EXPECT_EQ(DLLGetContextHelp("101.30000000000"), 687);
    EXPECT_EQ(DLLGetContextHelp("5a.345678901234"), 529);
    EXPECT_EQ(DLLGetContextHelp("11111111111111a"), -1);

    // One character more and the key is refused, though its stem would match.
    EXPECT_EQ(DLLGetContextHelp("101.3aaaaaaaaaaa"), -1);
    EXPECT_EQ(DLLGetContextHelp(("4.1" + std::string(200, '1')).c_str()), -1);

    // Sixteen key bytes and no terminator: under the address sanitizer a read
    // past the sixteenth byte fails the test.
    const auto unterminated = std::make_unique<char[]>(16);
    std::memcpy(unterminated.get(), "101.3aaaaaaaaaaa", 16);
    EXPECT_EQ(DLLGetContextHelp(unterminated.get()), -1);
}

TEST(ContextHelp, LeavesTheCallersTextAlone) {
    for (const char* key : {"5a.1", "5.3a", "101.3a", "29a", "4.9"}) {
        std::array<char, 16> buffer{};
        std::strcpy(buffer.data(), key);
        const auto before = buffer;
        EXPECT_NE(DLLGetContextHelp(buffer.data()), -1) << key;
        EXPECT_EQ(buffer, before) << key;
    }
}

TEST(ContextHelp, ScanEndsAtTheFirstNumberNotAboveZero) {
    const HelpKeyEntry closing_only[] = {{"", 0}};
    for (const char* key : {"", "4.1", "1", "5a"}) {
        EXPECT_EQ(find_help_context(closing_only, key), -1) << key;
    }

    const HelpKeyEntry cut_short[] = {{"7", 10}, {"8", -2}, {"9", 30}, {"", 0}};
    EXPECT_EQ(find_help_context(cut_short, "7"), 10);
    EXPECT_EQ(find_help_context(cut_short, "7.2"), 10);
    EXPECT_EQ(find_help_context(cut_short, "8"), -1);
    EXPECT_EQ(find_help_context(cut_short, "9"), -1);
}

class ContextHelpModule : public FreshModule {};

TEST_F(ContextHelpModule, AnswersAlikeBeforeAndAfterInitialisation) {
    const char* const keys[] = {"4.1", "5a", "101.3a", "120"};
    const int expected[] = {526, 529, 687, -1};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(DLLGetContextHelp(keys[i]), expected[i]) << keys[i];
    }
    init_module();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(DLLGetContextHelp(keys[i]), expected[i]) << keys[i];
    }
}

// The text between the title's opening "[" and its "]".
std::string title_key(const char* title) {
    const std::string text = title == nullptr ? std::string() : std::string(title);
    const auto close = text.find(']');
    if (text.empty() || text[0] != '[' || close == std::string::npos) return "(no key) " + text;
    return text.substr(1, close - 1);
}

void expect_help_for(const char* title, const char* where) {
    const std::string key = title_key(title);
    EXPECT_NE(DLLGetContextHelp(key.c_str()), -1) << where << " [" << key << "]";
}

TEST_F(ContextHelpModule, EveryTitleKeyOfTheCatalogueHasHelp) {
    for (int index = 0; index < topic_page_count; ++index) {
        const char* title = nullptr;
        const char* file = nullptr;
        ASSERT_EQ(DLLGetTitle(KIND_TOPIC_PAGE, index, &title, &file), 1) << index;
        expect_help_for(title, "topic page");
    }
    for (int index = 0; index < example_page_count; ++index) {
        const char* title = nullptr;
        const char* file = nullptr;
        ASSERT_EQ(DLLGetTitle(KIND_EXAMPLE_PAGE, index, &title, &file), 1) << index;
        expect_help_for(title, "example page");
    }
    for (const PageEntry& video : chapter_videos) expect_help_for(video.title, "chapter video");

    // Animation 0 is the course's title animation and carries no key.
    init_module();
    for (int position = 1; position < animation_count; ++position) {
        const char* title = nullptr;
        const char* file = nullptr;
        ASSERT_EQ(DLLGetTitle(KIND_ANIMATION, position, &title, &file), 1) << position;
        expect_help_for(title, "animation");
    }
}

}  // namespace
}  // namespace zq::test
