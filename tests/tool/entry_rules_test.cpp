#include "tools/course/core/entry_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::course {
namespace {

TEST(EntryRules, ChecksANameByTheFirstRuleItBreaks) {
    std::string long_with_key(32, 'A');
    long_with_key.back() = '\x9D';
    struct Case {
        std::string name;
        NameRule rule;
    };
    const Case cases[] = {
        {"M\\KAP07.AVI", NameRule::fits},
        {std::string(31, 'A'), NameRule::fits},
        {"", NameRule::empty},
        {std::string(32, 'A'), NameRule::too_long},
        // Too long is found before the key byte it also holds.
        {long_with_key, NameRule::too_long},
        {"M\\A\x9D", NameRule::scramble_key},
        {"P\\BREAK.CMP", NameRule::unreachable},
        {"M\\XYE1.CMP", NameRule::unreachable},
        {"M\\CHAP07.AVI", NameRule::unreachable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_name(c.name).rule, c.rule) << c.name;
    }
    EXPECT_EQ(check_name("M\\A\x9D").key_at, 3u);
    EXPECT_EQ(check_name("M\\XYE1.CMP").reachability, Reachability::fifth_e);
}

TEST(EntryRules, ListsEntriesAsLoadingDoes) {
    EntryList list;
    EXPECT_EQ(list.earlier("A"), -1);
    EXPECT_TRUE(list.add("A").placed());
    EXPECT_TRUE(list.add("B").placed());
    // A second entry of a name points at the first and takes a slot too.
    EXPECT_EQ(list.earlier("A"), 0);
    EXPECT_TRUE(list.add("A").placed());
    EXPECT_EQ(list.earlier("A"), 0);
    EXPECT_EQ(list.size(), 3);

    // 1024 entries fill the index.
    EntryList full;
    for (int i = 0; full.has_room(); ++i) full.add(std::to_string(i));
    EXPECT_EQ(full.size(), 1024);
}

}  // namespace
}  // namespace zq::course
