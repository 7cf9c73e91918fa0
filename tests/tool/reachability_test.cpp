// Which stored names a query can reach, checked against the module's own
// rewriting by trying every query.
#include "tools/course/core/reachability.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "frameindex/reader/frame_name.h"

namespace zq::course {
namespace {

std::string rewritten(const std::string& query) {
    char out[frameindex::max_frame_name_length + 1];
    if (!frameindex::rewrite_frame_name(query.c_str(), out)) ADD_FAILURE() << query;
    return out;
}

// Every string whose character i is taken from choices[i], in turn.
void each_string(const std::vector<std::string>& choices,
                 const std::function<void(const std::string&)>& visit) {
    std::vector<std::size_t> digit(choices.size(), 0);
    std::string text;
    for (const std::string& choice : choices) text.push_back(choice[0]);
    for (;;) {
        visit(text);
        std::size_t at = 0;
        while (at < choices.size() && ++digit[at] == choices[at].size()) {
            digit[at] = 0;
            text[at] = choices[at][0];
            ++at;
        }
        if (at == choices.size()) return;
        text[at] = choices[at][digit[at]];
    }
}

// The names any query rewrites to, over queries made of `choices`.
void add_reached(std::unordered_set<std::string>& reached,
                 const std::vector<std::string>& choices) {
    each_string(choices, [&](const std::string& query) { reached.insert(rewritten(query)); });
}

void expect_analysis_matches(const std::unordered_set<std::string>& reached,
                             const std::vector<std::string>& choices, int& names) {
    each_string(choices, [&](const std::string& name) {
        ++names;
        EXPECT_EQ(is_reachable(name), reached.count(name) == 1) << "stored name " << name;
    });
}

// Short names over characters that stand for every case the rules tell
// apart: the backslash, the "C", "K", "E" and "D" they test or write, the "P"
// of the exact rule, and "X" for any other byte. The rules look at the first
// five characters only. A rewrite shortens a query by one character at most,
// so queries one longer than the names reach them all.
TEST(Reachability, AgreesWithTheRewritingForEveryShortName) {
    const std::string alphabet = "\\CKEDPX";
    std::unordered_set<std::string> reached;
    for (std::size_t length = 0; length <= 6; ++length) {
        add_reached(reached, std::vector<std::string>(length, alphabet));
    }
    int names = 0;
    for (std::size_t length = 0; length <= 5; ++length) {
        expect_analysis_matches(reached, std::vector<std::string>(length, alphabet), names);
    }
    EXPECT_EQ(names, 19608);
}

// Names around the exact rule: "P\BREAK.CMP" and "P\PAUSE.CMP" and their
// neighbours, with the characters each position's rules care about. Queries
// keep the tail or have one more character in front of it (the dropped one).
TEST(Reachability, AgreesWithTheRewritingAroundTheBreakName) {
    const std::vector<std::string> front = {"PX", "\\X", "BCKPX", "RAEX", "EDUX"};
    std::unordered_set<std::string> reached;
    for (const std::string tail : {"AK.CMP", "SE.CMP"}) {
        std::vector<std::string> query = front;
        for (const char c : tail) query.push_back(std::string(1, c));
        add_reached(reached, query);
        query.insert(query.begin() + 3, "XR");
        add_reached(reached, query);
    }
    int names = 0;
    for (const std::string tail : {"AK.CMP", "SE.CMP"}) {
        std::vector<std::string> name = front;
        for (const char c : tail) name.push_back(std::string(1, c));
        expect_analysis_matches(reached, name, names);
    }
    EXPECT_EQ(names, 640);
    EXPECT_EQ(reached.count("P\\BREAK.CMP"), 0u);
    EXPECT_EQ(reached.count("P\\PAUSE.CMP"), 1u);
}

TEST(Reachability, NamesTheRuleThatHidesAName) {
    struct Case {
        const char* stored;
        Reachability expected;
        const char* looked_up;  // what a query for the stored name itself looks up
    };
    const Case cases[] = {
        {"P\\BREAK.CMP", Reachability::break_name, "P\\PAUSE.CMP"},
        {"M\\XYE1.CMP", Reachability::fifth_e, "M\\XYD1.CMP"},
        {"M\\KEE1.CMP", Reachability::fifth_e, "M\\KED1.CMP"},
        {"M\\CHAP07.AVI", Reachability::third_c, "M\\KAP07.AVI"},
        {"M\\C", Reachability::third_c, "M\\K"},
        {"M\\CHEX", Reachability::fifth_e, "M\\CHDX"},
        // Found, some only through a query that the rules change into them.
        {"M\\XYD1.CMP", Reachability::reachable, "M\\XYD1.CMP"},
        {"M\\KAP07.AVI", Reachability::reachable, "M\\KAP07.AVI"},
        {"M\\CHDX", Reachability::reachable, "M\\KDX"},           // found by "M\CHEX"
        {"M\\KAE1.CMP", Reachability::reachable, "M\\KAD1.CMP"},  // found by "M\CxAE1.CMP"
        {"M\\K", Reachability::reachable, "M\\K"},                // found by "M\C" and "M\CH"
        {"P\\PAUSE.CMP", Reachability::reachable, "P\\PAUSE.CMP"},
        {"P\\BRDAK.CMP", Reachability::reachable, "P\\BRDAK.CMP"},
        // No backslash in second place: no rule applies.
        {"Q3E033.CMP", Reachability::reachable, "Q3E033.CMP"},
        {"MX\\CHAP", Reachability::reachable, "MX\\CHAP"},
        {"m\\xye1.cmp", Reachability::reachable, "m\\xye1.cmp"},
        {"", Reachability::reachable, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stored_name_reachability(c.stored), c.expected) << c.stored;
        EXPECT_EQ(lookup_name(c.stored), c.looked_up) << c.stored;
    }
    EXPECT_EQ(lookup_name(std::string(63, 'A')), std::string(63, 'A'));
    EXPECT_FALSE(lookup_name(std::string(64, 'A')));
    EXPECT_FALSE(lookup_name(std::string("M\\X\0Y", 5)));
}

}  // namespace
}  // namespace zq::course
