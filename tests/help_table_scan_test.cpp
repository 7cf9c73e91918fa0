// The help lookup's scan over a table of its own: where the table ends. The
// course's own table is judged through DLLGetContextHelp elsewhere.
#include <gtest/gtest.h>

#include "queries/help_keys.h"

namespace zq::test {
namespace {

TEST(HelpTableScan, EndsAtTheFirstNumberNotAboveZero) {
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

}  // namespace
}  // namespace zq::test
