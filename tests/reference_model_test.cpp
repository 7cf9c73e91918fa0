// The fuzzers' reference model checked against answers written down apart
// from it: the rewriting against a table of known cases (which the module's
// own rewriting must give too), the help rules and the stepping rule against
// every help answer and every animation run of the committed catalogue
// listing.
#include "fuzz/reference_model.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "catalogue_title_keys.h"
#include "frameindex/reader/frame_name.h"
#include "queries/help_keys.h"

namespace zq::test {
namespace {

namespace reference = fuzz::reference;

TEST(ReferenceModel, RewritesTheKnownCasesAsTheModuleDoes) {
    for (const reference::RewriteCase& c : reference::rewrite_cases) {
        EXPECT_EQ(reference::rewrite(c.query), std::string(c.looked_up)) << "model: " << c.query;
        char out[frameindex::max_frame_name_length + 1];
        ASSERT_TRUE(frameindex::rewrite_frame_name(c.query, out)) << c.query;
        EXPECT_STREQ(out, c.looked_up) << "module: " << c.query;
    }
    EXPECT_EQ(reference::rewrite(std::string(63, 'Q')), std::string(63, 'Q'));
    EXPECT_EQ(reference::rewrite(std::string(64, 'Q')), std::nullopt);
}

TEST(ReferenceModel, HelpRulesGiveEveryHelpAnswerOfTheListing) {
    std::size_t module_help_keys = 0;
    while (help_keys[module_help_keys].context_number > 0) ++module_help_keys;
    EXPECT_EQ(reference::help_rows().size(), module_help_keys);
    int answers = 0;
    for (const std::string& line : reference::listing_lines()) {
        const bool help = line.rfind("help \"", 0) == 0;
        const bool title_key = line.rfind("titlekey \"", 0) == 0;
        if (!help && !title_key) continue;
        std::size_t at = line.find('"');
        const std::string key = reference::unquote(line, at);
        EXPECT_EQ(reference::help_context(key), std::stoi(line.substr(at))) << line;
        ++answers;
    }
    // The listing asks for every help key and for each distinct title key.
    const std::vector<std::string> title_keys = catalogue_title_keys();
    const std::set<std::string> distinct(title_keys.begin(), title_keys.end());
    EXPECT_EQ(static_cast<std::size_t>(answers), module_help_keys + distinct.size());
}

TEST(ReferenceModel, SteppingRuleReplaysEveryAnimationRunOfTheListing) {
    const auto& sequences = reference::animation_sequences();
    ASSERT_EQ(sequences.size(), std::size_t{ZQ_ANM_ANIMATION_COUNT});
    // The model's runs from cursor 0, written as the listing writes them.
    std::vector<std::string> replayed;
    for (std::size_t index = 0; index < sequences.size(); ++index) {
        int cursor = 0;
        int loop_counter = -1;
        int step = 0;
        while (const auto delivered =
                   reference::step_animation(sequences[index], cursor, loop_counter)) {
            std::ostringstream line;
            line << "anm " << index << " step " << ++step << " cursor " << cursor << ": "
                 << delivered->file << ' ' << delivered->x << ' ' << delivered->y << ' '
                 << delivered->delay;
            replayed.push_back(line.str());
            ASSERT_LT(step, 100000) << "animation " << index << " never ends";
        }
        replayed.push_back("anm " + std::to_string(index) + " end, cursor " +
                           std::to_string(cursor));
    }
    std::vector<std::string> listed;
    for (const std::string& line : reference::listing_lines()) {
        if (line.rfind("anm ", 0) != 0) continue;
        std::size_t at = line.find('"');
        if (at == std::string::npos) {
            listed.push_back(line);
            continue;
        }
        const std::string head = line.substr(0, at);
        const std::string file = reference::unquote(line, at);
        listed.push_back(head + file + line.substr(at));
    }
    ASSERT_EQ(replayed.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        ASSERT_EQ(replayed[i], listed[i]) << "line " << i << " of the animation runs";
    }
}

}  // namespace
}  // namespace zq::test
