// The storyboard read from an animation's steps alone: which steps make a
// walk, which part each step belongs to, where the phases end; the likely
// mistakes flagged from it, each at the step that went wrong; and what
// changed against the release.
#include "tools/course/core/storyboard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "tools/course/core/animation_flags.h"
#include "tools/course/core/step_changes.h"

namespace zq::course {
namespace {

PreviewStep at(const char* file, int x, int y, int delay = 0) {
    return {file, x, y, delay};
}

using Found = std::vector<std::pair<FlagKind, int>>;

Found flagged(const std::vector<PreviewStep>& steps) {
    Found found;
    for (const Flag& flag : find_flags(steps, make_storyboard(steps)))
        found.push_back({flag.kind, flag.first});
    return found;
}

std::string described(const std::vector<PreviewStep>& steps) {
    std::string text;
    for (const Flag& flag : find_flags(steps, make_storyboard(steps)))
        text += std::string(flag_name(flag.kind)) + " " + std::to_string(flag.first + 1) + ": " +
                flag.text + "\n";
    return text;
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

TEST(Storyboard, PartsTakingTurnsKeepTheirOwnPaths) {
    // Two parts far apart move in turns, each by 8 px: neither sees a jump;
    // a stroke played twice is drawn once.
    std::vector<PreviewStep> steps;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 4; ++k) {
            steps.push_back(at("Q3D05001.CMP", 100 + 8 * k, 100));
            steps.push_back(at("Q3D05002.CMP", 300, 300 + 8 * k));
        }
        steps.back().delay = 15;
    }
    const Storyboard board = make_storyboard(steps);
    EXPECT_EQ(board.path_count, 2);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(board.path_of_step[i], int(i % 2));
    EXPECT_TRUE(board.slips.empty());
    ASSERT_EQ(board.walks.size(), 2u);
    EXPECT_EQ(board.walks[0].steps, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(flagged(steps), Found{});
}

// A part walking `count` steps of (dx, dy) from x, y at delay 1 and holding
// the last, and a second part turning in place far from it, each shown in
// turn with the walk: the course's way of moving two parts in one phase.
std::vector<PreviewStep> two_parts(int dx, int dy, int count = 12) {
    std::vector<PreviewStep> steps;
    static const char* const turn[] = {"Q3D07002.CMP", "Q3D07003.CMP", "Q3D07004.CMP"};
    for (int k = 0; k < count; ++k) {
        steps.push_back(at("Q3D07001.CMP", 200 + dx * k, 150 + dy * k, 1));
        if (k % 2 == 1) steps.push_back(at(turn[(k / 2) % 3], 400, 320, 0));
    }
    steps.back().delay = 18;
    return steps;
}

// The index of the k-th step of the walk in two_parts().
int walk_step(int k) {
    return k + k / 2;
}

TEST(AnimationFlags, ASlipIsFlaggedAtItsStepWhateverTheWalksStride) {
    struct Case {
        const char* what;
        int dx, dy;
        int slip_x, slip_y;  // added to the 6th step of the walk
    };
    const Case cases[] = {
        {"20 px along a walk of 2 px", 2, 0, 20, 0},
        {"60 px along a walk of 5 px", 0, 5, 0, 60},
        {"12 px back along a walk of 3 px", 3, 0, -12, 0},
        {"4 px along a walk of 6 px", 6, 0, 4, 0},
        {"100 px along a walk of 12 px", -12, 0, -100, 0},
        {"5 px across a walk of 8 px", 8, 0, 0, 5},
        {"2 px across a walk of 4 px", 0, 4, 2, 0},
        {"9 px off a diagonal walk", 5, 5, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PreviewStep> steps = two_parts(c.dx, c.dy);
        EXPECT_EQ(flagged(steps), Found{});
        steps[std::size_t(walk_step(5))].x += c.slip_x;
        steps[std::size_t(walk_step(5))].y += c.slip_y;
        EXPECT_EQ(flagged(steps), (Found{{FlagKind::slip, walk_step(5)}})) << described(steps);
    }
}

TEST(AnimationFlags, SwappedAndDoubledStepsOfAWalk) {
    for (const int stride : {2, 6, 12}) {
        SCOPED_TRACE(stride);
        std::vector<PreviewStep> walk;
        for (int k = 0; k < 10; ++k) walk.push_back(at("Q3D08701.CMP", 150 + stride * k, 150));
        walk.back().delay = 15;
        std::vector<PreviewStep> swapped = walk;
        std::swap(swapped[4], swapped[5]);
        const auto flags = find_flags(swapped, make_storyboard(swapped));
        ASSERT_EQ(flags.size(), 1u) << described(swapped);
        EXPECT_EQ(flags[0].kind, FlagKind::slip);
        EXPECT_EQ(std::make_pair(flags[0].first, flags[0].last), std::make_pair(4, 5));
        EXPECT_NE(flags[0].text.find("changed places with step 6"), std::string::npos);

        std::vector<PreviewStep> doubled = walk;
        doubled[6] = doubled[5];
        EXPECT_EQ(flagged(doubled), (Found{{FlagKind::slip, 6}})) << described(doubled);
    }
}

TEST(AnimationFlags, APictureStandingAtOnePlaceShownOnceElsewhere) {
    std::vector<PreviewStep> standing;
    for (int k = 0; k < 5; ++k) standing.push_back(at("Q3D08710.CMP", 200, 110, 1));
    standing.back().delay = 18;
    for (const int off : {20, 5}) {
        SCOPED_TRACE(off);
        for (const std::size_t moved : {std::size_t{1}, std::size_t{2}}) {
            std::vector<PreviewStep> steps = standing;
            steps[moved].x += off;
            EXPECT_EQ(flagged(steps), (Found{{FlagKind::slip, int(moved)}})) << described(steps);
        }
    }
    // A walk that turns back at its end goes there and back: no slip.
    std::vector<PreviewStep> there_and_back;
    for (const int x : {354, 360, 366, 372, 366, 360, 354})
        there_and_back.push_back(at("Q3D07712.CMP", x, 200, 1));
    there_and_back.back().delay = 20;
    there_and_back[3].delay = 15;
    EXPECT_EQ(flagged(there_and_back), Found{});

    // A spool of two places switched, held there while a phase ends, and
    // switched back is a state of the machine; without the hold, or with
    // another picture back at its place meanwhile, it slipped.
    std::vector<PreviewStep> switched = {
        at("Q3D00508.CMP", 172, 330, 1), at("Q3D00507.CMP", 160, 290, 1),
        at("Q3D00508.CMP", 198, 330, 1), at("Q3D00507.CMP", 160, 290, 20),
        at("Q3D00508.CMP", 172, 330, 1), at("Q3D00507.CMP", 160, 290, 20),
    };
    EXPECT_EQ(flagged(switched), Found{}) << described(switched);
    std::vector<PreviewStep> not_held = switched;
    not_held[3].delay = 1;
    EXPECT_EQ(flagged(not_held), (Found{{FlagKind::slip, 2}})) << described(not_held);
    std::vector<PreviewStep> back_meanwhile = switched;
    back_meanwhile[3] = at("Q3D00509.CMP", 172, 330, 20);
    EXPECT_EQ(flagged(back_meanwhile), (Found{{FlagKind::slip, 2}})) << described(back_meanwhile);
}

TEST(AnimationFlags, TimingJudgedByTheCoursesRhythm) {
    // Two phases: a walk at delay 0 held 15, then a part turning in place
    // elsewhere at delay 1, held 20.
    std::vector<PreviewStep> course;
    for (int k = 0; k < 6; ++k) course.push_back(at("Q3D08701.CMP", 150 + 8 * k, 150, 0));
    course.back().delay = 15;
    for (int k = 0; k < 6; ++k)
        course.push_back(at(k % 2 ? "Q3D08703.CMP" : "Q3D08702.CMP", 130, 264, 1));
    course.back().delay = 20;
    EXPECT_EQ(flagged(course), Found{});
    struct Case {
        const char* what;
        std::size_t step;
        int delay;
        FlagKind kind;
    };
    const Case cases[] = {
        {"the first hold gone: two phases run into one", 5, 0, FlagKind::no_hold},
        {"the first hold gone, the walk's own delay", 5, 1, FlagKind::no_hold},
        {"the last hold gone: the pass ends without one", 11, 1, FlagKind::no_hold},
        {"a hold of 10, between a move and a hold", 5, 10, FlagKind::between},
        {"a hold of 5 in an animation of two holds", 11, 5, FlagKind::between},
        {"a step of the walk held 20 in its run", 2, 20, FlagKind::uneven},
        {"a step of the turn held 20 in its run", 8, 20, FlagKind::uneven},
        {"a step of the walk at another small delay", 2, 3, FlagKind::uneven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PreviewStep> steps = course;
        steps[c.step].delay = c.delay;
        EXPECT_EQ(flagged(steps), (Found{{c.kind, int(c.step)}})) << described(steps);
    }

    // A hold in the walk's run that closes another animation of the course,
    // played on its own, is that animation's closing hold: a combined
    // animation plays it and goes on the same way.
    std::vector<PreviewStep> combined = course;
    combined[2].delay = 20;
    const std::vector<std::vector<PreviewStep>> others = {{combined.begin(), combined.begin() + 3}};
    EXPECT_TRUE(find_flags(combined, make_storyboard(combined), others).empty())
        << described(combined);
    // Another animation that ends on another hold, or elsewhere, excuses nothing.
    std::vector<std::vector<PreviewStep>> unlike = others;
    unlike[0].back().delay = 18;
    EXPECT_EQ(find_flags(combined, make_storyboard(combined), unlike).size(), 1u);
}

TEST(AnimationFlags, AnotherPartsPictureOnAWalkAndPicturesOutOfOrder) {
    std::vector<PreviewStep> steps = two_parts(6, 0);
    steps[std::size_t(walk_step(4))].file = "Q3D07003.CMP";
    EXPECT_EQ(flagged(steps), (Found{{FlagKind::track, walk_step(4)}})) << described(steps);

    // A part turning in place through four pictures, twice, then back.
    const char* const turn[] = {"Q3D08502.CMP", "Q3D08503.CMP", "Q3D08504.CMP", "Q3D08505.CMP"};
    std::vector<PreviewStep> turning;
    for (int k = 0; k < 8; ++k) turning.push_back(at(turn[k % 4], 196, 252));
    for (int k = 3; k >= 0; --k) turning.push_back(at(turn[k], 196, 252));
    turning.back().delay = 20;
    EXPECT_EQ(flagged(turning), Found{});
    std::swap(turning[5].file, turning[6].file);
    EXPECT_EQ(flagged(turning), (Found{{FlagKind::order, 5}})) << described(turning);

    // A valve switched runs back through its pictures on its return stroke,
    // from its last picture where a phase ends; from a picture in between it
    // shows them out of order.
    const char* const valve[] = {"Q3D07701.CMP", "Q3D07702.CMP", "Q3D07703.CMP"};
    std::vector<PreviewStep> switching;
    for (const int k : {0, 1, 2, 1, 0}) switching.push_back(at(valve[k], 248, 300, 1));
    switching[2].delay = 15;
    switching[4].delay = 20;
    EXPECT_EQ(flagged(switching), Found{}) << described(switching);
    std::vector<PreviewStep> midway;
    for (const int k : {0, 1, 2, 0, 1, 0, 2}) midway.push_back(at(valve[k], 248, 300, 1));
    midway[4].delay = 15;
    midway[6].delay = 20;
    EXPECT_EQ(flagged(midway), (Found{{FlagKind::order, 5}})) << described(midway);
}

TEST(AnimationFlags, ValuesOutsideTheRangesAreRangeFlagsAndBreakNoArithmetic) {
    std::vector<PreviewStep> steps = two_parts(6, 0);
    steps[std::size_t(walk_step(6))].y = 500;
    const Found found = flagged(steps);
    EXPECT_NE(
        std::find(found.begin(), found.end(), std::make_pair(FlagKind::out_of_range, walk_step(6))),
        found.end())
        << described(steps);
    for (const auto& [kind, step] : found) EXPECT_EQ(step, walk_step(6)) << described(steps);

    // The ends of an int: no wrapped distance makes two far points near,
    // and a delay shows as the longest the ranges allow.
    const std::vector<PreviewStep> extreme = {at("Q3D00101.CMP", INT_MAX, 100, INT_MAX),
                                              at("Q3D00101.CMP", INT_MIN, 100, INT_MIN),
                                              at("Q3D00101.CMP", 589, 100, -1)};
    const Storyboard board = make_storyboard(extreme);
    EXPECT_TRUE(std::isfinite(board.total));
    EXPECT_DOUBLE_EQ(preview_seconds(INT_MAX), 3.1);
    EXPECT_DOUBLE_EQ(preview_seconds(INT_MIN), 0.1);
    EXPECT_GT(distance(board.places[0], board.places[1]), 4e9);
    const auto flags = find_flags(extreme, board);
    int ranges = 0;
    for (const Flag& flag : flags) {
        EXPECT_NE(flag.kind, FlagKind::near_places) << flag.text;
        ranges += flag.kind == FlagKind::out_of_range;
    }
    EXPECT_EQ(ranges, 6);
    EXPECT_EQ(flags.front().text, "Q3D00101.CMP: x 2147483647 lies outside 0 to 588");
}

TEST(AnimationFlags, TheListOfExpectedFlagsExcusesOneFlagAtOneStep) {
    const auto expected = parse_expected_flags(
        "# comment\n#0 near:2 trembles\n[87a] slip:4 as released\n\n[87a] uneven:3 no such\n");
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected[1].kind, FlagKind::slip);
    EXPECT_EQ(expected[1].line, 3);
    std::vector<PreviewStep> steps;
    for (int k = 0; k < 10; ++k) steps.push_back(at("Q3D08701.CMP", 150 + 4 * k, 150));
    steps.back().delay = 15;
    steps[3].x += 20;
    steps[7].x += 30;
    auto flags = find_flags(steps, make_storyboard(steps));
    ASSERT_EQ(flags.size(), 2u);
    const auto unmatched = excuse_expected(flags, "[87a]", expected);
    EXPECT_EQ(flags[0].reason, "as released");
    EXPECT_EQ(flags[1].reason, "");  // the slip at step 8 is not the one listed
    ASSERT_EQ(unmatched.size(), 1u);
    EXPECT_EQ(unmatched[0].line, 5);
    for (const char* wrong : {"[87a] slips:3 oops\n", "[87a] near:3\n", "[87a] near three\n",
                              "[87a] any strays\n", "[87a] near:0 none\n", "[87a] near:x y\n"})
        EXPECT_THROW(parse_expected_flags(wrong), std::runtime_error) << wrong;
}

TEST(Storyboard, PictureLabels) {
    EXPECT_EQ(picture_label("Q3D02814.CMP"), "14");
    EXPECT_EQ(picture_label("PAUSE04.CMP"), "PAUSE04");
    EXPECT_EQ(picture_label("Q3DTIT01.CMP"), "01");
}

TEST(StepChanges, AlignedAsADiffAlignsLines) {
    AnimationAnswers release{"Q3E087.CMP", {}, 2};
    for (int k = 0; k < 8; ++k)
        release.steps.push_back(at(k % 2 ? "Q3D08701.CMP" : "Q3D08702.CMP", 150 + 8 * k, 150));
    const auto changes_of = [&](const AnimationAnswers& now) {
        std::vector<std::string> texts;
        for (const StepChange& c : compare_animation(release, now)) texts.push_back(describe(c));
        return texts;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(changes_of(release), Texts{});

    AnimationAnswers now = release;
    now.steps[2].x = 210;
    now.steps[3].delay = 15;
    now.steps[5].file = "Q3D08716.CMP";
    EXPECT_EQ(changes_of(now),
              (Texts{"step 3 Q3D08702.CMP: moved 166, 150 -> 210, 150",
                     "step 4 Q3D08701.CMP: delay 0 -> 15",
                     "step 6 Q3D08716.CMP: picture Q3D08701.CMP -> Q3D08716.CMP"}));

    // A step added shifts the rest without changing them; one removed too.
    now = release;
    now.steps.insert(now.steps.begin() + 2, at("Q3D08703.CMP", 130, 264, 15));
    now.steps.erase(now.steps.begin() + 6);
    EXPECT_EQ(changes_of(now), (Texts{"step 3 added: Q3D08703.CMP 130, 264, delay 15",
                                      "step 6 of the release removed: Q3D08701.CMP 190, 150, "
                                      "delay 0"}));

    // Two steps swapped: one of them is played elsewhere.
    now = release;
    std::swap(now.steps[3], now.steps[4]);
    EXPECT_EQ(changes_of(now),
              Texts{"step 5 (step 4 at the release) played elsewhere: Q3D08701.CMP 174, 150, "
                    "delay 0"});

    // The background, the repeat count and a picture's name, each once.
    now = release;
    now.background = "Q3E088.CMP";
    now.passes = 3;
    for (PreviewStep& s : now.steps)
        if (s.file == "Q3D08701.CMP") s.file = "Q3D08791.CMP";
    EXPECT_EQ(changes_of(now),
              (Texts{"background Q3E087.CMP -> Q3E088.CMP", "repeat count 1 -> 2",
                     "picture Q3D08701.CMP renamed Q3D08791.CMP (step 2, 4, 6, 8)"}));
}

}  // namespace
}  // namespace zq::course
