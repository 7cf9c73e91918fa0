// The storyboard read from an animation's steps alone: which steps make a
// walk, which part each step belongs to, where the phases end; and the
// likely mistakes flagged from it.
#include "tools/course/core/storyboard.h"

#include <gtest/gtest.h>

#include "tools/course/core/animation_flags.h"
#include "tools/course/core/step_changes.h"

namespace zq::course {
namespace {

PreviewStep at(const char* file, int x, int y, int delay = 0) {
    return {file, x, y, delay};
}

TEST(Storyboard, SmallMovesMakeOneWalkAndAJumpStartsAnother) {
    const Storyboard board = make_storyboard({
        at("Q3D02801.CMP", 100, 100),
        at("Q3D02802.CMP", 105, 100),
        at("Q3D02803.CMP", 110, 100, 20),
        at("Q3D02804.CMP", 100, 140),
        at("Q3D02805.CMP", 100, 150, 20),
    });
    ASSERT_EQ(board.walks.size(), 2u);
    EXPECT_EQ(board.walks[0].steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(board.walks[1].steps, (std::vector<int>{3, 4}));
    EXPECT_EQ(board.path_starts, std::vector<int>{3});
    EXPECT_EQ(board.path_of_step, (std::vector<int>{0, 0, 0, 1, 1}));
    ASSERT_EQ(board.phases.size(), 2u);
    EXPECT_EQ(board.phases[0].last, 2);
    EXPECT_DOUBLE_EQ(board.phases[0].hold_seconds, 2.1);
    EXPECT_DOUBLE_EQ(board.total, 0.1 + 0.1 + 2.1 + 0.1 + 2.1);
}

TEST(Storyboard, PlacesAreExactAndNeverMerged) {
    // [33a]: pictures turning in place, one a pixel aside.
    const Storyboard board = make_storyboard({
        at("Q3D03301.CMP", 224, 148),
        at("Q3D03302.CMP", 224, 148),
        at("Q3D03303.CMP", 223, 148),
        at("Q3D03301.CMP", 224, 148),
    });
    ASSERT_EQ(board.places.size(), 2u);
    EXPECT_EQ(board.places[0].pictures, (std::vector<std::string>{"Q3D03301.CMP", "Q3D03302.CMP"}));
    EXPECT_EQ(board.places[1].x, 223);
    EXPECT_EQ(board.path_count, 1);
    ASSERT_EQ(board.phases.size(), 1u);  // no hold: one phase up to the last step
    EXPECT_DOUBLE_EQ(board.phases[0].hold_seconds, 0.0);
}

TEST(Storyboard, AStrokePlayedTwiceIsDrawnOnce) {
    const Storyboard board = make_storyboard({
        at("Q3D08701.CMP", 150, 150),
        at("Q3D08702.CMP", 158, 150, 15),
        at("Q3D08701.CMP", 150, 150),
        at("Q3D08702.CMP", 158, 150, 15),
    });
    EXPECT_EQ(board.walks.size(), 1u);
    EXPECT_EQ(board.phases.size(), 2u);
    EXPECT_EQ(board.path_count, 1);
}

TEST(Storyboard, PartsTakingTurnsKeepTheirOwnPaths) {
    // Two parts far apart move in turns, each by 8 px: neither sees a jump.
    std::vector<PreviewStep> steps;
    for (int k = 0; k < 4; ++k) {
        steps.push_back(at("Q3D05001.CMP", 100 + 8 * k, 100));
        steps.push_back(at("Q3D05002.CMP", 300, 300 + 8 * k));
    }
    const Storyboard board = make_storyboard(steps);
    EXPECT_EQ(board.path_of_step, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_TRUE(board.slips.empty());
    ASSERT_EQ(board.walks.size(), 2u);
    EXPECT_EQ(board.walks[0].steps, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_TRUE(find_flags(steps, board).empty());
}

TEST(Storyboard, APictureRecurringAlongItsPathStaysInIt) {
    // One picture shown at several places of its part's walk.
    const std::vector<PreviewStep> steps = {
        at("Q3D05001.CMP", 100, 100), at("Q3D05002.CMP", 108, 100), at("Q3D05001.CMP", 116, 100),
        at("Q3D05002.CMP", 124, 100), at("Q3D05001.CMP", 100, 100),
    };
    const Storyboard board = make_storyboard(steps);
    EXPECT_EQ(board.path_count, 1);
    EXPECT_TRUE(find_flags(steps, board).empty());
}

// The course's [87a] outward stroke and return, 8 px a step out and 9 back.
std::vector<PreviewStep> rod(int return_row, int slipped_x, int hold) {
    std::vector<PreviewStep> steps;
    for (int k = 0; k < 10; ++k) steps.push_back(at("Q3D08701.CMP", 150 + 8 * k, 150));
    steps[4].x = slipped_x;
    steps.back().delay = 15;
    steps.push_back(at("Q3D08730.CMP", 130, 264, 15));
    for (int k = 0; k < 8; ++k) steps.push_back(at("Q3D08760.CMP", 222 - 9 * k, return_row));
    steps.back().delay = hold;
    steps.push_back(at("Q3D08731.CMP", 130, 264, 15));
    return steps;
}

std::vector<std::pair<FlagKind, int>> flagged(const std::vector<PreviewStep>& steps) {
    std::vector<std::pair<FlagKind, int>> found;
    for (const Flag& flag : find_flags(steps, make_storyboard(steps)))
        found.push_back({flag.kind, flag.first});
    return found;
}

TEST(AnimationFlags, EachPlantedMistakeIsFlaggedAtItsStep) {
    using Found = std::vector<std::pair<FlagKind, int>>;
    EXPECT_EQ(flagged(rod(150, 182, 15)), Found{});
    // A 60 px slip of step 5, in the middle of the walk.
    EXPECT_EQ(flagged(rod(150, 242, 15)), (Found{{FlagKind::jump, 4}}));
    // The return 10 px off the row it went out on.
    EXPECT_EQ(flagged(rod(160, 182, 15)), (Found{{FlagKind::off_path, 12}}));
    // A hold cut from 1.6 s to 0.5 s.
    EXPECT_EQ(flagged(rod(150, 182, 4)), (Found{{FlagKind::short_hold, 18}}));
    // The return starting 1 px beyond the outward stroke's end.
    std::vector<PreviewStep> steps = rod(150, 182, 15);
    steps[11].x = 223;
    EXPECT_EQ(flagged(steps), (Found{{FlagKind::near_places, 11}}));
}

TEST(AnimationFlags, ValuesOutsideTheStatedRanges) {
    const std::vector<PreviewStep> steps = {at("Q3D00101.CMP", 589, 100),
                                            at("Q3D00102.CMP", 300, 32, 31)};
    const auto flags = find_flags(steps, make_storyboard(steps));
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].text, "Q3D00101.CMP: x 589 lies outside 0 to 588");
    EXPECT_EQ(flags[1].kind, FlagKind::out_of_range);
    EXPECT_EQ(flags[1].last, 1);
}

TEST(AnimationFlags, TheListOfExpectedFlagsExcusesOnlyWhatItNames) {
    const auto expected = parse_expected_flags(
        "# comment\n#0 any trembles\n[87a] near:12 as released\n\n[87a] jump:3 no\n");
    ASSERT_EQ(expected.size(), 3u);
    std::vector<PreviewStep> steps = rod(150, 182, 15);
    steps[11].x = 223;
    steps[4].x = 242;
    auto flags = find_flags(steps, make_storyboard(steps));
    excuse_expected(flags, "[87a]", expected);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0].reason, "");  // the jump at step 5 is not the one listed
    EXPECT_EQ(flags[1].reason, "as released");
    EXPECT_THROW(parse_expected_flags("[87a] jumps oops\n"), std::runtime_error);
    EXPECT_THROW(parse_expected_flags("[87a] near\n"), std::runtime_error);
}

TEST(Storyboard, PictureLabels) {
    EXPECT_EQ(picture_label("Q3D02814.CMP"), "14");
    EXPECT_EQ(picture_label("PAUSE04.CMP"), "PAUSE04");
    EXPECT_EQ(picture_label("Q3DTIT01.CMP"), "01");
}

TEST(StepChanges, ChangedAddedAndRemovedStepsByTheirPlaceInThePass) {
    const std::vector<PreviewStep> release = {
        at("Q3D08709.CMP", 214, 150), at("Q3D08710.CMP", 222, 150), at("Q3D08711.CMP", 230, 150)};
    std::vector<PreviewStep> now = release;
    now[1].x = 282;
    now.push_back(at("Q3D08712.CMP", 238, 150, 15));
    auto changes = compare_steps(release, now);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(describe(changes[0]),
              "step 2 changed: Q3D08710.CMP 222, 150, delay 0 -> Q3D08710.CMP 282, 150, delay 0");
    EXPECT_EQ(describe(changes[1]), "step 4 added: Q3D08712.CMP 238, 150, delay 15");
    changes = compare_steps(now, release);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(describe(changes[1]), "step 4 removed: Q3D08712.CMP 238, 150, delay 15");
    EXPECT_TRUE(compare_steps(release, release).empty());
}

}  // namespace
}  // namespace zq::course
