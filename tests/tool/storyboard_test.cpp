// The storyboard read from an animation's steps alone: which steps make a
// walk, which share a place, where the phases end.
#include "tools/course/core/storyboard.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(board.jumps, std::vector<int>{3});
    ASSERT_EQ(board.phases.size(), 2u);
    EXPECT_EQ(board.phases[0].last, 2);
    EXPECT_DOUBLE_EQ(board.phases[0].hold_seconds, 2.1);
    EXPECT_DOUBLE_EQ(board.total, 0.1 + 0.1 + 2.1 + 0.1 + 2.1);
}

TEST(Storyboard, PicturesTurningInPlaceShareOnePlaceAndMakeNoWalk) {
    // [33a]: five pictures, one a pixel aside.
    const Storyboard board = make_storyboard({
        at("Q3D03301.CMP", 224, 148),
        at("Q3D03302.CMP", 224, 148),
        at("Q3D03303.CMP", 223, 148),
        at("Q3D03301.CMP", 224, 148),
    });
    ASSERT_EQ(board.places.size(), 1u);
    EXPECT_EQ(board.places[0].pictures.size(), 3u);
    EXPECT_TRUE(board.walks.empty());
    EXPECT_TRUE(board.jumps.empty());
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
    EXPECT_EQ(board.jumps.size(), 0u);
}

TEST(Storyboard, PictureLabels) {
    EXPECT_EQ(picture_label("Q3D02814.CMP"), "14");
    EXPECT_EQ(picture_label("PAUSE04.CMP"), "PAUSE04");
    EXPECT_EQ(picture_label("Q3DTIT01.CMP"), "01");
}

}  // namespace
}  // namespace zq::course
