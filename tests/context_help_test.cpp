// Help context numbers for title keys: the course's help key table read
// through DLLGetContextHelp.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "module_exports.h"

namespace zq::test {
namespace {

using ContextHelp = ExportsTest;

TEST_F(ContextHelp, AnswersTitleKeysByTheLookupRules) {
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
    for (const Case& c : cases) EXPECT_EQ(api().get_context_help(c.key), c.expected) << c.key;
}

TEST_F(ContextHelp, OverlongAndNullKeysAnswerMinusOne) {
    EXPECT_EQ(api().get_context_help(nullptr), -1);

    // Fifteen characters still fit, through every rule; the last one's "a"
    // turned into ".." makes the rewritten key sixteen long.
    EXPECT_EQ(api().get_context_help("101.30000000000"), 687);
    EXPECT_EQ(api().get_context_help("5a.345678901234"), 529);
    EXPECT_EQ(api().get_context_help("11111111111111a"), -1);

    // One character more and the key is refused, though its stem would match.
    EXPECT_EQ(api().get_context_help("101.3aaaaaaaaaaa"), -1);
    EXPECT_EQ(api().get_context_help(("4.1" + std::string(200, '1')).c_str()), -1);

    // Sixteen key bytes and no terminator: under the address sanitizer a read
    // past the sixteenth byte fails the test.
    const auto unterminated = std::make_unique<char[]>(16);
    std::memcpy(unterminated.get(), "101.3aaaaaaaaaaa", 16);
    EXPECT_EQ(api().get_context_help(unterminated.get()), -1);
}

TEST_F(ContextHelp, LeavesTheCallersTextAlone) {
    for (const char* key : {"5a.1", "5.3a", "101.3a", "29a", "4.9"}) {
        std::array<char, 16> buffer{};
        std::strcpy(buffer.data(), key);
        const auto before = buffer;
        EXPECT_NE(api().get_context_help(buffer.data()), -1) << key;
        EXPECT_EQ(buffer, before) << key;
    }
}

TEST_F(ContextHelp, AnswersAlikeBeforeAndAfterInitialisation) {
    const char* const keys[] = {"4.1", "5a", "101.3a", "120"};
    const int expected[] = {526, 529, 687, -1};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(api().get_context_help(keys[i]), expected[i]) << keys[i];
    }
    init_module();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(api().get_context_help(keys[i]), expected[i]) << keys[i];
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
    EXPECT_NE(api().get_context_help(key.c_str()), -1) << where << " [" << key << "]";
}

// Asks for the help of each entry of the table of `kind`, from index `first`
// on, until DLLGetTitle refuses an index, and answers that index. The walk
// thus cannot stop short of the table's end, and the caller checks where it
// ended against the table's size in the public header.
int expect_help_for_table(int kind, int first, const char* where) {
    int index = first;
    for (;; ++index) {
        const char* title = nullptr;
        const char* file = nullptr;
        if (api().get_title(kind, index, &title, &file) != 1) break;
        expect_help_for(title, where);
    }
    return index;
}

TEST_F(ContextHelp, EveryTitleKeyOfTheCatalogueHasHelp) {
    EXPECT_EQ(expect_help_for_table(KIND_TOPIC_PAGE, 0, "topic page"), ZQ_ANM_TOPIC_PAGE_COUNT);
    EXPECT_EQ(expect_help_for_table(KIND_EXAMPLE_PAGE, 0, "example page"),
              ZQ_ANM_EXAMPLE_PAGE_COUNT);
    // Chapter videos have no DLLGetTitle kind: group 4 lists them all.
    int videos = 0;
    for (int flag = 0;; flag = 1) {
        const char* title = nullptr;
        const char* file = nullptr;
        int kind = 0;
        int index = 0;
        if (api().get_next_tpc(4, flag, &title, &file, &kind, &index) != 1) break;
        ++videos;
        expect_help_for(title, "chapter video");
    }
    EXPECT_EQ(videos, ZQ_ANM_CHAPTER_VIDEO_COUNT);

    // Animation 0 is the course's title animation and carries no key.
    init_module();
    EXPECT_EQ(expect_help_for_table(KIND_ANIMATION, 1, "animation"), ZQ_ANM_ANIMATION_COUNT);
}

}  // namespace
}  // namespace zq::test
