// Turning the player's queries into an index the module serves.
#include "tools/course/core/sample_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frameindex/writer/index_writer.h"
#include "tools/course/core/index_analysis.h"

namespace zq::course {
namespace {

TEST(SampleIndex, StoresEachQueryUnderTheNameTheModuleLooksUp) {
    const SampleIndex plan =
        plan_sample_index({"M\\CHAP07.AVI", "M\\Q3E033.CMP", "M\\Q3D033.CMP", "P\\BREAK.CMP",
                           "M\\LUNCH.CMP", "M\\" + std::string(30, 'X'), std::string(64, 'Y')});
    std::vector<std::string> names;
    for (const auto& entry : plan.entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"M\\KAP07.AVI", "M\\Q3D033.CMP", "P\\PAUSE.CMP",
                                               "M\\LUNCH.CMP"}));
    EXPECT_EQ(plan.entries[0].frame_value, 1);
    EXPECT_EQ(plan.entries[3].frame_value, 4);
    EXPECT_EQ(plan.queries[2], "P\\BREAK.CMP");
    EXPECT_EQ(plan.merged, 1);  // "M\Q3D033.CMP" is looked up as itself
    ASSERT_EQ(plan.left_out.size(), 2u);
    EXPECT_NE(plan.left_out[0].reason.find("31 bytes"), std::string::npos);
    EXPECT_NE(plan.left_out[1].reason.find("63 bytes"), std::string::npos);
}

// More files than the name table can take: the earlier queries keep their
// places, and the index written holds only entries that lookups find.
TEST(SampleIndex, KeepsWhatTheNameTableCanPlace) {
    std::vector<std::string> queries;
    for (int i = 0; i < 1300; ++i)
        queries.push_back("M\\Q3D" + std::to_string(100000 + i) + ".CMP");
    const SampleIndex plan = plan_sample_index(queries);
    EXPECT_EQ(plan.entries.size(), 956u);  // the other 344 find no free slot
    EXPECT_EQ(plan.entries.size() + plan.left_out.size(), queries.size());
    EXPECT_EQ(plan.queries.front(), queries.front());

    const auto bytes = frameindex::encode_index(plan.entries);
    const IndexFileReport report = analyse_index_file(bytes, bytes.size());
    EXPECT_FALSE(report.has_problems());
    ASSERT_EQ(report.entries.size(), plan.entries.size());
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        EXPECT_EQ(report.entries[i].placement.slot, plan.placements[i].slot);
    }
}

}  // namespace
}  // namespace zq::course
