// How the animations move, measured the way the player sees them: the first
// pass of every animation as DLLGetANM hands it out. A picture keeps one home,
// moving parts step along their paths rather than jumping, the course reaches
// each end of the position and delay ranges with parts that belong there, and
// the machines move as the physics they teach says.
//
// Which pictures show which part of a machine is written down here, in this
// file's own tables, from what each animation is meant to teach; it is not
// read from the course content, so a picture grouped wrongly there shows up
// as a wrong motion here.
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
using Pass = std::vector<Shown>;

// The image steps of one pass, without the background: the steps delivered
// until the cursor first jumps back to replay them.
Pass first_pass(int position) {
    Pass shown;
    int cursor = 0;
    const char* title = nullptr;
    const char* file = nullptr;
    int x = 0, y = 0, delay = 0;
    int previous = 0;
    while (api().get_anm(KIND_ANIMATION, position, &cursor, &title, &file, &x, &y, &delay) == 1) {
        if (cursor <= previous) break;
        if (previous > 0) shown.push_back({file, x, y, delay});
        previous = cursor;
    }
    return shown;
}

// A part of a machine: pictures `first` to `last` of a topic ("Q3D", topic in
// three digits, picture number in two).
struct Part {
    int topic;
    int first;
    int last;
    const char* what;
};

bool shows(const Part& part, const std::string& file) {
    char name[16];
    for (int n = part.first; n <= part.last; ++n) {
        std::snprintf(name, sizeof name, "Q3D%03d%02d.CMP", part.topic, n);
        if (file == name) return true;
    }
    return false;
}

// The steps of a pass that show a part, in the order played.
Pass steps_of(const Pass& pass, const Part& part) {
    Pass steps;
    for (const Shown& s : pass)
        if (shows(part, s.file)) steps.push_back(s);
    return steps;
}

// The steps of the first stretch of the pass that shows a part without a
// break: one stroke, where a combined animation plays the part again later.
Pass first_stretch(const Pass& pass, const Part& part) {
    Pass steps;
    for (const Shown& s : pass) {
        if (shows(part, s.file)) {
            steps.push_back(s);
        } else if (!steps.empty()) {
            break;
        }
    }
    return steps;
}

// Where in the pass a part first (or last) shows; -1 when it never does.
int first_index(const Pass& pass, const Part& part) {
    for (std::size_t i = 0; i < pass.size(); ++i)
        if (shows(part, pass[i].file)) return static_cast<int>(i);
    return -1;
}
int last_index(const Pass& pass, const Part& part) {
    for (std::size_t i = pass.size(); i-- > 0;)
        if (shows(part, pass[i].file)) return static_cast<int>(i);
    return -1;
}

double distance(const Shown& a, const Shown& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Pixels a part moves per unit of delay while it moves: a step of delay d
// stays on show d + 1 units, and the hold on the last step is not motion.
double speed(const Pass& steps) {
    double moved = 0, time = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        moved += distance(steps[i - 1], steps[i]);
        time += steps[i - 1].delay + 1;
    }
    return time > 0 ? moved / time : 0;
}

double nearest(const Shown& s, const Pass& others) {
    double best = 1e9;
    for (const Shown& o : others) best = std::min(best, distance(s, o));
    return best;
}

// A rod or a valve part that keeps to one row of the stage.
void expect_one_row(const Pass& steps, const std::string& what) {
    ASSERT_FALSE(steps.empty()) << what << " never shows";
    for (const Shown& s : steps) EXPECT_EQ(s.y, steps.front().y) << what << ": " << s.file;
}

// Positions of the animations, found by their title keys as the player finds
// them.
class AnimationMotion : public ExportsTest {
protected:
    void SetUp() override {
        ExportsTest::SetUp();
        init_module();
        for (int position = 0; position < ZQ_ANM_ANIMATION_COUNT; ++position) {
            const char* title = nullptr;
            const char* file = nullptr;
            ASSERT_EQ(api().get_title(KIND_ANIMATION, position, &title, &file), 1);
            const std::string text = title;
            titles.push_back(text);
            if (text.front() == '[') positions[text.substr(1, text.find(']') - 1)] = position;
            passes.push_back(first_pass(position));
        }
    }
    const Pass& pass(const std::string& key) {
        const auto found = positions.find(key);
        if (found == positions.end()) ADD_FAILURE() << "no animation [" << key << "]";
        return found == positions.end() ? empty : passes[static_cast<std::size_t>(found->second)];
    }
    std::vector<Pass> passes;
    std::vector<std::string> titles;
    std::map<std::string, int> positions;
    Pass empty;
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
            jumps += distance(pass[i], pass[i - 1]) > 12.0;
        }
    }
    std::printf("moves over 12 px from one picture to the next: %d of %d\n", jumps, moves);
    EXPECT_EQ(moves, 2070 - 4 * ZQ_ANM_ANIMATION_COUNT);  // every image step but each pass's first
    EXPECT_LE(jumps * 10, moves);
}

// Pipes in a circuit diagram run horizontally and vertically, and so do the
// oil and the rods that follow them. Only a part that really swings may walk
// diagonally (three or more steps in a row whose x and y both change one
// way); the course has none.
TEST_F(AnimationMotion, PartsFollowTheCircuitsLinesRatherThanWalkDiagonally) {
    std::vector<std::string> walks;
    for (std::size_t position = 0; position < passes.size(); ++position) {
        const Pass& pass = passes[position];
        int run = 0, last_dx = 0, last_dy = 0;
        for (std::size_t i = 1; i < pass.size(); ++i) {
            const int dx = (pass[i].x > pass[i - 1].x) - (pass[i].x < pass[i - 1].x);
            const int dy = (pass[i].y > pass[i - 1].y) - (pass[i].y < pass[i - 1].y);
            const bool diagonal = dx != 0 && dy != 0;
            run = diagonal ? (run > 0 && dx == last_dx && dy == last_dy ? run + 1 : 1) : 0;
            last_dx = dx;
            last_dy = dy;
            if (run == 3)
                walks.push_back(titles[position] + " from step " + std::to_string(i - 2) + " (" +
                                pass[i - 3].file + ")");
        }
    }
    for (const std::string& walk : walks) ADD_FAILURE() << "diagonal walk in " << walk;
}

TEST_F(AnimationMotion, ImageStepsSpanExactlyTheRangesOfAStep) {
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
    EXPECT_EQ(low_x, ZQ_ANM_STEP_X_MIN);
    EXPECT_EQ(high_x, ZQ_ANM_STEP_X_MAX);
    EXPECT_EQ(low_y, ZQ_ANM_STEP_Y_MIN);
    EXPECT_EQ(high_y, ZQ_ANM_STEP_Y_MAX);
    EXPECT_EQ(low_delay, ZQ_ANM_STEP_DELAY_MIN);
    EXPECT_EQ(high_delay, ZQ_ANM_STEP_DELAY_MAX);
}

// The pictures at the edges of the stage are parts drawn there, not oil or a
// rod that left its machine to get there.
TEST_F(AnimationMotion, PartsThatBelongAtTheEdgesReachThem) {
    struct Edge {
        const char* name;
        int Shown::*coordinate;
        int value;
        Part part;
    };
    const Edge edges[] = {
        {"x min",
         &Shown::x,
         ZQ_ANM_STEP_X_MIN,
         {66, 1, 12, "[66] first cylinder, at the left edge"}},
        {"x max", &Shown::x, ZQ_ANM_STEP_X_MAX, {96, 41, 44, "[96] consumer, at the right edge"}},
        {"y min", &Shown::y, ZQ_ANM_STEP_Y_MIN, {77, 34, 39, "[77] pressure gauge, at the top"}},
        {"y max", &Shown::y, ZQ_ANM_STEP_Y_MAX, {62, 41, 43, "[62] tank, at the bottom"}},
    };
    for (const Edge& edge : edges) {
        int reached = 0;
        for (std::size_t position = 0; position < passes.size(); ++position) {
            for (const Shown& s : passes[position]) {
                if (s.*edge.coordinate != edge.value) continue;
                ++reached;
                EXPECT_TRUE(shows(edge.part, s.file))
                    << edge.name << " is reached by " << s.file << " in " << titles[position]
                    << ", not by the " << edge.part.what;
            }
        }
        EXPECT_GT(reached, 0) << edge.name << " is never reached";
    }
}

// A phase ends on a hold: the state it reached, shown long enough for the
// teacher to talk it over. Motion steps are short. The title animation, the
// short break and the gear pump are written step by step and stand apart.
TEST_F(AnimationMotion, PhasesEndOnAHoldOfAtLeast15) {
    for (std::size_t position = 0; position < passes.size(); ++position) {
        const std::string& title = titles[position];
        if (title.front() != '[' || title.rfind("[118a]", 0) == 0 || title.rfind("[33a]", 0) == 0)
            continue;
        const Pass& pass = passes[position];
        ASSERT_FALSE(pass.empty()) << title;
        for (std::size_t i = 0; i < pass.size(); ++i) {
            EXPECT_TRUE(pass[i].delay <= 3 || pass[i].delay >= 15)
                << title << " step " << i + 1 << " has delay " << pass[i].delay
                << ": neither a motion step (0 to 3) nor a hold (15 or more)";
        }
        EXPECT_GE(pass.back().delay, 15) << title << " ends before the hold of its last phase";
    }
}

// Fronts that must run faster than another: [28a] turbulence sets in at the
// higher speed, so the turbulent front is the faster one; [29a] continuity:
// the same flow through a smaller section runs faster.
TEST_F(AnimationMotion, FasterFlowsRunAheadOfSlowerOnes) {
    struct Case {
        const char* key;
        Part slow;
        Part fast;
    };
    const Case cases[] = {
        {"28a", {28, 1, 13, "laminar front"}, {28, 14, 21, "turbulent front"}},
        {"29a", {29, 1, 12, "front in the wide pipe"}, {29, 13, 16, "front in the narrow passage"}},
    };
    for (const Case& c : cases) {
        const double slow = speed(steps_of(pass(c.key), c.slow));
        const double fast = speed(steps_of(pass(c.key), c.fast));
        EXPECT_GT(slow, 0) << c.slow.what;
        EXPECT_GE(fast, 1.5 * slow) << "[" << c.key << "] " << c.slow.what << " " << slow
                                    << " px a unit, " << c.fast.what << " " << fast;
    }
}

// A rod runs out along its row and back along the same row to where it
// started.
void expect_out_and_back(const Pass& p, const Part& out, const Part& back) {
    const Pass o = first_stretch(p, out);
    const Pass b = first_stretch(p, back);
    ASSERT_GE(o.size(), 2u) << out.what;
    ASSERT_GE(b.size(), 2u) << back.what;
    const int out_direction = o.back().x > o.front().x ? 1 : -1;
    for (std::size_t i = 1; i < b.size(); ++i)
        EXPECT_EQ(b[i].x < b[i - 1].x ? 1 : -1, out_direction) << back.what << ": " << b[i].file;
    for (const Shown& s : b) EXPECT_EQ(s.y, o.front().y) << back.what << " leaves the row";
    EXPECT_EQ(b.back().x, o.front().x)
        << back.what << " ends away from where " << out.what << " started";
}

// [103a], [103.3a]: each cylinder's rod runs back along its own row.
TEST_F(AnimationMotion, SequenceCylindersReturnAlongTheirOwnRows) {
    const Part a_out{103, 1, 12, "cylinder A running out"};
    const Part a_back{103, 37, 42, "cylinder A running back"};
    const Part b_out{103, 13, 24, "cylinder B running out"};
    const Part b_back{103, 31, 36, "cylinder B running back"};
    const Pass& whole = pass("103a");
    expect_one_row(steps_of(whole, a_out), a_out.what);
    expect_one_row(steps_of(whole, b_out), b_out.what);
    expect_out_and_back(whole, a_out, a_back);
    expect_out_and_back(whole, b_out, b_back);
    EXPECT_LT(last_index(whole, a_out), first_index(whole, b_out)) << "A runs out before B";
    EXPECT_LT(last_index(whole, b_out), first_index(whole, b_back)) << "B returns once it is out";
    const Pass& returns = pass("103.3a");
    EXPECT_EQ(steps_of(returns, a_back).size() + steps_of(returns, b_back).size(), returns.size())
        << "[103.3a] shows both returns and nothing else";
    EXPECT_FALSE(steps_of(returns, a_back).empty());
    EXPECT_FALSE(steps_of(returns, b_back).empty());
}

// [87a], [87.2a], [87.5a]: one rod on one row, out and back to where it
// started; the returning oil walks toward the valve.
TEST_F(AnimationMotion, SingleActingRodRunsOutAndBackOnOneRow) {
    const Part out{87, 1, 29, "rod running out"};
    const Part back{87, 60, 77, "spring pushing the piston back"};
    const Part end_stop{87, 78, 81, "piston on its end stop"};
    const Part valve{87, 30, 33, "3/2-way valve"};
    const Part oil_back{87, 34, 48, "oil flowing back to the valve"};
    const Pass& whole = pass("87a");
    expect_one_row(steps_of(whole, out), out.what);
    expect_out_and_back(whole, out, back);
    for (const Shown& s : steps_of(whole, end_stop)) {
        EXPECT_EQ(s.y, steps_of(whole, out).front().y) << end_stop.what;
        EXPECT_EQ(s.x, steps_of(whole, out).front().x) << end_stop.what;
    }

    const Pass& stroke = pass("87.5a");
    expect_out_and_back(stroke, out, back);
    for (std::size_t i = 1; i < stroke.size(); ++i)
        EXPECT_LE(distance(stroke[i - 1], stroke[i]), 12.0)
            << "[87.5a] jumps from " << stroke[i - 1].file << " to " << stroke[i].file;

    const Pass& valve_and_oil = pass("87.2a");
    const Pass oil = steps_of(valve_and_oil, oil_back);
    const Pass at_valve = steps_of(valve_and_oil, valve);
    ASSERT_GE(oil.size(), 2u);
    ASSERT_FALSE(at_valve.empty());
    for (std::size_t i = 1; i < oil.size(); ++i)
        EXPECT_LT(distance(oil[i], at_valve.front()), distance(oil[i - 1], at_valve.front()))
            << oil_back.what << " walks away from the valve at " << oil[i].file;
}

// [62a]: the main spool closes where it opened; there is one pilot valve.
TEST_F(AnimationMotion, ReliefValveSpoolClosesWhereItOpened) {
    const Pass& p = pass("62a");
    const Pass lifting = steps_of(p, {62, 22, 24, "main spool lifting"});
    const Pass closing = steps_of(p, {62, 82, 96, "main spool closing"});
    ASSERT_FALSE(lifting.empty());
    ASSERT_FALSE(closing.empty());
    for (const Shown& s : closing) EXPECT_EQ(s.x, lifting.front().x) << "spool slides sideways";
    EXPECT_EQ(closing.back().y, lifting.front().y) << "the spool closes away from its seat";
    EXPECT_EQ(closing.front().y, lifting.back().y) << "the spool starts closing away from where "
                                                      "it lifted to";
    // The pilot valve: poppet, screw, spring, all in one place.
    const Pass pilot = steps_of(p, {62, 16, 21, "pilot poppet"});
    ASSERT_FALSE(pilot.empty());
    for (const Part& part : {Part{62, 44, 51, "adjusting screw"}, Part{62, 52, 61, "spring"},
                             Part{62, 62, 66, "poppet opening"}}) {
        for (const Shown& s : steps_of(p, part)) {
            EXPECT_LE(std::abs(s.x - pilot.front().x), 12) << part.what << " away from the pilot";
            EXPECT_LE(std::abs(s.y - pilot.front().y), 64) << part.what << " away from the pilot";
        }
    }
}

// [52a]: after the shift to the left the spool returns to the centre and
// holds there, then shifts to the right.
TEST_F(AnimationMotion, ClosedCentreSpoolReturnsToTheCentreAndHolds) {
    const Pass& p = pass("52a");
    const Pass left = steps_of(p, {52, 16, 20, "spool shifting to the left"});
    const Pass centre = steps_of(p, {52, 26, 36, "spool back in the centre"});
    const Pass right = steps_of(p, {52, 37, 46, "spool shifting to the right"});
    ASSERT_GE(left.size(), 2u);
    ASSERT_GE(centre.size(), 2u);
    ASSERT_GE(right.size(), 2u);
    for (std::size_t i = 1; i < left.size(); ++i) EXPECT_LT(left[i].x, left[i - 1].x);
    for (std::size_t i = 1; i < right.size(); ++i) EXPECT_GT(right[i].x, right[i - 1].x);
    for (std::size_t i = 1; i < centre.size(); ++i)
        EXPECT_GE(centre[i].x, centre[i - 1].x) << "the spool slides away from the centre";
    const int middle = (left.back().x + right.back().x) / 2;
    EXPECT_NEAR(centre.back().x, middle, 2) << "the spool stops away from the centre";
    EXPECT_EQ(centre[centre.size() - 2].x, centre.back().x) << "the spool does not stay";
    EXPECT_GE(centre.back().delay, 15) << "the closed centre is not held";
    EXPECT_LE(std::abs(right.front().x - centre.back().x), 4) << "the right shift starts elsewhere";
}

// [53a]: both return flows run toward the tank, into the same tank line.
TEST_F(AnimationMotion, BothReturnFlowsRunToTheTank) {
    const Pass& p = pass("53a");
    const Pass b_to_tank = steps_of(p, {53, 19, 30, "oil from B to the tank"});
    const Pass a_to_tank = steps_of(p, {53, 49, 56, "oil from A to the tank"});
    ASSERT_GE(b_to_tank.size(), 2u);
    ASSERT_GE(a_to_tank.size(), 2u);
    for (const Pass* flow : {&b_to_tank, &a_to_tank}) {
        for (std::size_t i = 1; i < flow->size(); ++i) {
            EXPECT_GT((*flow)[i].y, (*flow)[i - 1].y)
                << (*flow)[i].file << " runs away from the tank";
            EXPECT_EQ((*flow)[i].x, (*flow)[i - 1].x) << (*flow)[i].file;
        }
    }
    EXPECT_NEAR(b_to_tank.back().y, a_to_tank.back().y, 6) << "the returns end in different places";
}

// [77a]: the valve switches, then oil flows in, then the rod runs out.
TEST_F(AnimationMotion, DoubleActingCylinderMovesOnlyOnceTheValveHasSwitched) {
    const Pass& p = pass("77a");
    const Part valve{77, 1, 15, "directional valve"};
    const Part oil_in{77, 16, 33, "oil flowing into the cap end"};
    const Part rod{77, 40, 52, "rod running out"};
    ASSERT_GE(first_index(p, valve), 0);
    EXPECT_LT(last_index(p, valve), first_index(p, oil_in))
        << "oil flows before the valve switched";
    EXPECT_LT(last_index(p, oil_in), first_index(p, rod)) << "the rod runs before oil flows in";
    expect_one_row(steps_of(p, rod), rod.what);
}

// [5a]: the return oil leaves the cylinder's port and reaches the tank the
// suction draws from.
TEST_F(AnimationMotion, ReturnOilRunsFromTheCylinderToTheTank) {
    const Pass& p = pass("5a");
    const Pass suction = steps_of(p, {5, 1, 14, "suction from the tank"});
    const Pass cylinder = steps_of(p, {5, 38, 44, "piston and rod"});
    const Pass back = steps_of(p, {5, 45, 47, "return oil"});
    ASSERT_FALSE(suction.empty());
    ASSERT_FALSE(cylinder.empty());
    ASSERT_FALSE(back.empty());
    EXPECT_LE(nearest(back.front(), cylinder), 16.0) << "the return starts away from the cylinder";
    EXPECT_LE(distance(back.back(), suction.front()), 12.0) << "the return never reaches the tank";
    EXPECT_GT(last_index(p, {5, 45, 47, "return oil"}), last_index(p, {5, 38, 44, "rod"}));
}

// [96a], [96.1a], [96.4a]: the pump motor turns while the pump charges the
// accumulator, not while the accumulator discharges.
TEST_F(AnimationMotion, PumpMotorTurnsWhileCharging) {
    const Part motor{96, 1, 6, "pump motor"};
    const Part charging{96, 7, 16, "oil charging the accumulator"};
    const Part discharge{96, 28, 40, "discharge to the consumer"};
    const Part return_flow{96, 45, 58, "return to the tank"};
    EXPECT_FALSE(steps_of(pass("96.1a"), motor).empty()) << "[96.1a] charges with the pump still";
    EXPECT_TRUE(steps_of(pass("96.4a"), motor).empty()) << "[96.4a] turns the pump while "
                                                           "discharging";
    const Pass& whole = pass("96a");
    ASSERT_GE(first_index(whole, motor), 0);
    EXPECT_LT(last_index(whole, motor), first_index(whole, discharge));
    EXPECT_EQ(first_index(whole, charging), last_index(whole, motor) + 1)
        << "charging does not follow the pump turning";
    for (int i = first_index(whole, discharge); i <= last_index(whole, return_flow); ++i)
        EXPECT_FALSE(shows(motor, whole[static_cast<std::size_t>(i)].file));
}

}  // namespace
}  // namespace zq::test
