// How the animations move, measured the way the player sees them: the first
// pass of every animation as DLLGetANM hands it out. A picture keeps one home,
// moving parts step along their paths rather than jumping, and the course
// reaches each end of the position and delay ranges.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "module_exports.h"
#include "zq_anm/course_module.h"

namespace zq::test {
namespace {

struct Shown {
    std::string file;
    int x, y, delay;
};

// The image steps of one pass, without the background: the steps delivered
// until the cursor first jumps back to replay them.
std::vector<Shown> first_pass(int position) {
    std::vector<Shown> shown;
    int cursor = 0;
    const char* title = nullptr;
    const char* file = nullptr;
    int x = 0, y = 0, delay = 0;
    int previous = 0;
    while (api().get_anm(1, position, &cursor, &title, &file, &x, &y, &delay) == 1) {
        if (cursor <= previous) break;
        if (previous > 0) shown.push_back({file, x, y, delay});
        previous = cursor;
    }
    return shown;
}

class AnimationMotion : public ExportsTest {
protected:
    void SetUp() override {
        ExportsTest::SetUp();
        init_module();
        for (int position = 0; position < ZQ_ANM_ANIMATION_COUNT; ++position)
            passes.push_back(first_pass(position));
    }
    std::vector<std::vector<Shown>> passes;
};

TEST_F(AnimationMotion, EveryPictureKeepsOneHome) {
    std::map<std::string, Shown> home;  // where a picture is first shown
    int worst = 0;
    std::string worst_at;
    for (std::size_t position = 0; position < passes.size(); ++position) {
        for (std::size_t step = 0; step < passes[position].size(); ++step) {
            const Shown& s = passes[position][step];
            const Shown& h = home.emplace(s.file, s).first->second;
            const int off = std::max(std::abs(s.x - h.x), std::abs(s.y - h.y));
            if (off > worst) {
                worst = off;
                worst_at = s.file + " in position " + std::to_string(position) + " step " +
                           std::to_string(step + 1);
            }
        }
    }
    std::printf("largest distance of a picture from its home: %d px\n", worst);
    EXPECT_LE(worst, 6) << worst_at;
}

TEST_F(AnimationMotion, PartsMoveInSmallStepsRatherThanJump) {
    int moves = 0, jumps = 0;
    for (const auto& pass : passes) {
        for (std::size_t i = 1; i < pass.size(); ++i) {
            ++moves;
            jumps += std::hypot(pass[i].x - pass[i - 1].x, pass[i].y - pass[i - 1].y) > 12.0;
        }
    }
    std::printf("moves over 12 px from one picture to the next: %d of %d\n", jumps, moves);
    EXPECT_EQ(moves, 2070 - 4 * ZQ_ANM_ANIMATION_COUNT);  // every image step but each pass's first
    EXPECT_LE(jumps * 10, moves);
}

TEST_F(AnimationMotion, ImageStepsSpanExactlyTheStageAndTheDelays) {
    int low_x = 1000, high_x = -1, low_y = 1000, high_y = -1, low_delay = 1000, high_delay = -1;
    for (const auto& pass : passes) {
        for (const Shown& s : pass) {
            low_x = std::min(low_x, s.x);
            high_x = std::max(high_x, s.x);
            low_y = std::min(low_y, s.y);
            high_y = std::max(high_y, s.y);
            low_delay = std::min(low_delay, s.delay);
            high_delay = std::max(high_delay, s.delay);
        }
    }
    EXPECT_EQ(low_x, 0);
    EXPECT_EQ(high_x, 588);
    EXPECT_EQ(low_y, 33);
    EXPECT_EQ(high_y, 378);
    EXPECT_EQ(low_delay, 0);
    EXPECT_EQ(high_delay, 30);
}

}  // namespace
}  // namespace zq::test
