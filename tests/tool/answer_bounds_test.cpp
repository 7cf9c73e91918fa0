// A module's texts read within the bound the course sets, and never further.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tools/host/module_client.h"

namespace {

using zq::host::bounded_text;
using zq::host::longest_text;
using zq::host::too_long;

TEST(AnswerBounds, TextsUpToTheBoundAreKeptWhole) {
    EXPECT_EQ(bounded_text(nullptr), "");
    EXPECT_FALSE(too_long(nullptr));
    const std::string longest(longest_text, 'A');
    EXPECT_FALSE(too_long(longest.c_str()));
    EXPECT_EQ(bounded_text(longest.c_str()), longest);
}

TEST(AnswerBounds, ALongerTextIsCutAtTheBound) {
    const std::string longer(longest_text + 1, 'B');
    EXPECT_TRUE(too_long(longer.c_str()));
    EXPECT_EQ(bounded_text(longer.c_str()), std::string(longest_text, 'B'));
}

// Storage of exactly one byte past the bound and no NUL at all: a reader
// that looked further would run off its end (which the sanitizer build
// reports).
TEST(AnswerBounds, NothingPastTheFirstByteBeyondTheBoundIsRead) {
    const auto unterminated = std::make_unique<char[]>(longest_text + 1);
    std::fill_n(unterminated.get(), longest_text + 1, 'C');
    EXPECT_TRUE(too_long(unterminated.get()));
    EXPECT_EQ(bounded_text(unterminated.get()).size(), longest_text);
}

}  // namespace
