// How the animations move, measured the way the player sees them: the first
// pass of every animation as DLLGetANM hands it out. A picture stays on its
// part's path, moving parts step along their paths rather than jumping, the
// course reaches each end of the position and delay ranges with parts that
// belong there, and the machines move as the physics they teach says: cause
// before effect, parts that move together taking turns step by step, parts
// that change once holding their final picture.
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

int picture_number(const std::string& file, int topic) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "Q3D%03d", topic);
    if (file.size() != 12 || file.compare(0, 6, prefix) != 0 || file.compare(8, 4, ".CMP") != 0)
        return -1;
    return (file[6] - '0') * 10 + (file[7] - '0');
}

bool shows(const Part& part, const std::string& file) {
    const int n = picture_number(file, part.topic);
    return n >= part.first && n <= part.last;
}

// The parts of each topic's machine: the first picture of each part, in
// order; a part runs up to the picture before the next one's first (the last
// one up to `last`).
struct TopicParts {
    int topic;
    std::vector<int> firsts;
    int last;
};
const TopicParts course_parts[] = {
    {5, {1, 2, 5, 6, 7, 8, 9}, 9},
    {28, {1, 2, 4}, 8},
    {29, {1, 2, 3, 5}, 10},
    {52, {1, 5, 6, 7, 8, 9, 10}, 10},
    {53, {1, 2, 6, 7, 8, 12}, 12},
    {62, {1, 2, 8, 9, 10, 13, 21, 22, 23, 24, 25}, 27},
    {66, {1, 2, 3, 4}, 4},
    {70, {1, 2, 8, 9}, 12},
    {77, {1, 4, 5, 6, 12, 13, 16, 17, 18, 19}, 22},
    {85, {1, 2, 10}, 10},
    {87, {1, 2, 6, 11, 12, 13, 16}, 16},
    {96, {1, 7, 8, 9, 12, 13, 14, 18, 19}, 24},
    {101, {1, 2, 3, 4, 5}, 5},
    {103, {1, 2, 3, 9, 10}, 10},
};

// The part a picture belongs to, by the table above; none for the pictures
// of the title, the short break and the gear pump.
const Part* part_of(const std::string& file) {
    static std::vector<Part> parts = [] {
        std::vector<Part> all;
        for (const TopicParts& t : course_parts) {
            for (std::size_t i = 0; i < t.firsts.size(); ++i) {
                const int last = i + 1 < t.firsts.size() ? t.firsts[i + 1] - 1 : t.last;
                all.push_back({t.topic, t.firsts[i], last, "part"});
            }
        }
        return all;
    }();
    for (const Part& part : parts)
        if (shows(part, file)) return &part;
    return nullptr;
}

// The steps of a pass that show a part, in the order played.
Pass steps_of(const Pass& pass, const Part& part) {
    Pass steps;
    for (const Shown& s : pass)
        if (shows(part, s.file)) steps.push_back(s);
    return steps;
}

double distance(const Shown& a, const Shown& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A stroke of a part: its steps from its first appearance in the pass until
// it jumps more than two steps' worth (a new stroke, such as the way back
// after the way out) or the pass ends.
Pass first_stroke(const Pass& pass, const Part& part) {
    Pass steps;
    for (const Shown& s : steps_of(pass, part)) {
        if (!steps.empty() && distance(steps.back(), s) > 24.0) break;
        steps.push_back(s);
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

// Two parts move together: each shows between the other's first and last
// step.
void expect_together(const Pass& pass, const Part& cause, const Part& effect,
                     const std::string& where) {
    ASSERT_GE(first_index(pass, cause), 0) << where << ": no " << cause.what;
    ASSERT_GE(first_index(pass, effect), 0) << where << ": no " << effect.what;
    EXPECT_LT(first_index(pass, cause), first_index(pass, effect))
        << where << ": " << effect.what << " moves before " << cause.what;
    EXPECT_LT(first_index(pass, effect), last_index(pass, cause))
        << where << ": " << effect.what << " waits until " << cause.what << " is over";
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
    // The steps of each pass, part by part: motion is measured within a part,
    // since parts that move together take turns step by step.
    std::vector<std::pair<std::string, Pass>> part_moves() const {
        std::vector<std::pair<std::string, Pass>> moves;
        for (std::size_t position = 0; position < passes.size(); ++position) {
            std::map<const Part*, Pass> by_part;
            for (const Shown& s : passes[position]) {
                const Part* part = part_of(s.file);
                if (part != nullptr) by_part[part].push_back(s);
            }
            for (auto& [part, steps] : by_part) moves.emplace_back(titles[position], steps);
        }
        return moves;
    }
    std::vector<Pass> passes;
    std::vector<std::string> titles;
    std::map<std::string, int> positions;
    Pass empty;
};

// Every picture a topic shows belongs to one of its parts in the table above.
TEST_F(AnimationMotion, EveryPictureBelongsToAPart) {
    for (std::size_t position = 0; position < passes.size(); ++position) {
        const std::string& title = titles[position];
        if (title.front() != '[' || title.rfind("[118a]", 0) == 0 || title.rfind("[33a]", 0) == 0)
            continue;
        for (const Shown& s : passes[position])
            EXPECT_NE(part_of(s.file), nullptr) << s.file << " in " << title << " is no part's";
    }
}

// A picture recurs along its part's path, and nowhere else: across the whole
// course, every place where a part's pictures show lies within one step (12
// px) of another of its places, so the places form one path and a picture
// never wanders off to another part.
TEST_F(AnimationMotion, PicturesStayOnTheirPartsPaths) {
    std::map<const Part*, std::vector<Shown>> places;
    for (const auto& pass : passes) {
        for (const Shown& s : pass) {
            const Part* part = part_of(s.file);
            if (part == nullptr) continue;
            auto& known = places[part];
            const bool seen = std::any_of(known.begin(), known.end(),
                                          [&](const Shown& k) { return k.x == s.x && k.y == s.y; });
            if (!seen) known.push_back(s);
        }
    }
    for (const auto& [part, at] : places) {
        // Grow the path from the first place by places one step away.
        std::vector<bool> reached(at.size(), false);
        reached[0] = true;
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < at.size(); ++i) {
                for (std::size_t j = 0; j < at.size() && !reached[i]; ++j) {
                    if (reached[j] && distance(at[i], at[j]) <= 12.0) reached[i] = grew = true;
                }
            }
        }
        for (std::size_t i = 0; i < at.size(); ++i) {
            EXPECT_TRUE(reached[i]) << at[i].file << " at " << at[i].x << ", " << at[i].y
                                    << " stands off its part's path";
        }
    }
}

TEST_F(AnimationMotion, PartsMoveInSmallStepsRatherThanJump) {
    int moves = 0, jumps = 0;
    for (const auto& [title, steps] : part_moves()) {
        for (std::size_t i = 1; i < steps.size(); ++i) {
            ++moves;
            jumps += distance(steps[i], steps[i - 1]) > 12.0;
        }
    }
    std::printf("moves over 12 px within a part: %d of %d\n", jumps, moves);
    EXPECT_GT(moves, 1000);
    EXPECT_LE(jumps * 10, moves);
}

// Pipes in a circuit diagram run horizontally and vertically, and so do the
// oil and the rods that follow them. Only a part that really swings may walk
// diagonally (three or more steps of one part in a row whose x and y both
// change one way); the course has none.
TEST_F(AnimationMotion, PartsFollowTheCircuitsLinesRatherThanWalkDiagonally) {
    std::vector<std::string> walks;
    for (const auto& [title, steps] : part_moves()) {
        int run = 0, last_dx = 0, last_dy = 0;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const int dx = (steps[i].x > steps[i - 1].x) - (steps[i].x < steps[i - 1].x);
            const int dy = (steps[i].y > steps[i - 1].y) - (steps[i].y < steps[i - 1].y);
            const bool diagonal = dx != 0 && dy != 0;
            run = diagonal ? (run > 0 && dx == last_dx && dy == last_dy ? run + 1 : 1) : 0;
            last_dx = dx;
            last_dy = dy;
            if (run == 3) walks.push_back(title + " at " + steps[i - 3].file);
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
         {66, 1, 1, "[66] first cylinder, at the left edge"}},
        {"x max", &Shown::x, ZQ_ANM_STEP_X_MAX, {96, 14, 17, "[96] consumer, at the right edge"}},
        {"y min", &Shown::y, ZQ_ANM_STEP_Y_MIN, {77, 6, 11, "[77] pressure gauge, at the top"}},
        {"y max", &Shown::y, ZQ_ANM_STEP_Y_MAX, {62, 10, 12, "[62] tank, at the bottom"}},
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

// A part that changes once (a valve switching, a gauge rising, a tank
// filling, a spring compressed) runs through its pictures one way and holds
// the last; only parts that really cycle turn round.
TEST_F(AnimationMotion, PartsThatChangeOnceHoldTheirFinalPicture) {
    struct Case {
        const char* key;
        Part part;
    };
    const Case cases[] = {
        {"87.3a", {87, 13, 15, "tank level"}},
        {"77.2a", {77, 6, 11, "pressure gauge"}},
        {"96.2a", {96, 9, 11, "check valve"}},
        {"62.7a", {62, 25, 27, "pressure gauge"}},
        {"62a", {62, 25, 27, "pressure gauge"}},
        {"77a", {77, 19, 22, "tank level"}},
        {"77a", {77, 13, 15, "end cushion"}},
        {"77.5a", {77, 19, 22, "tank level"}},
        {"53a", {53, 8, 11, "return spring"}},
        {"53.2a", {53, 8, 11, "return spring"}},
        {"53a", {53, 2, 5, "actuator"}},
        {"87.2a", {87, 2, 5, "3/2-way valve"}},
        {"103a", {103, 3, 8, "pressure behind B"}},
    };
    for (const Case& c : cases) {
        const Pass steps = steps_of(pass(c.key), c.part);
        ASSERT_FALSE(steps.empty()) << "[" << c.key << "] shows no " << c.part.what;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_GE(picture_number(steps[i].file, c.part.topic),
                      picture_number(steps[i - 1].file, c.part.topic))
                << "[" << c.key << "] " << c.part.what << " goes back at " << steps[i].file;
        }
        EXPECT_EQ(picture_number(steps.back().file, c.part.topic), c.part.last)
            << "[" << c.key << "] " << c.part.what << " ends away from its final picture";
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
        {"28a", {28, 1, 1, "laminar front"}, {28, 2, 3, "turbulent front"}},
        {"29a", {29, 1, 1, "front in the wide pipe"}, {29, 2, 2, "front in the narrow passage"}},
        {"101.3a", {101, 4, 4, "normal advance"}, {101, 3, 3, "differential advance"}},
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
    const Pass o = first_stroke(p, out);
    const Pass b = first_stroke(p, back);
    ASSERT_GE(o.size(), 2u) << out.what;
    ASSERT_GE(b.size(), 2u) << back.what;
    const int out_direction = o.back().x > o.front().x ? 1 : -1;
    for (std::size_t i = 1; i < b.size(); ++i)
        EXPECT_EQ(b[i].x < b[i - 1].x ? 1 : -1, out_direction) << back.what << ": " << b[i].file;
    for (const Shown& s : b) EXPECT_EQ(s.y, o.front().y) << back.what << " leaves the row";
    EXPECT_EQ(b.back().x, o.front().x)
        << back.what << " ends away from where " << out.what << " started";
}

// [103a], [103.3a]: the pressure builds behind B before B's stroke; each
// cylinder's rod runs back along its own row.
TEST_F(AnimationMotion, SequenceCylindersReturnAlongTheirOwnRows) {
    const Part a_out{103, 1, 1, "cylinder A running out"};
    const Part a_back{103, 10, 10, "cylinder A running back"};
    const Part b_out{103, 2, 2, "cylinder B running out"};
    const Part b_back{103, 9, 9, "cylinder B running back"};
    const Part pressure{103, 3, 8, "pressure building behind B"};
    const Pass& whole = pass("103a");
    expect_one_row(steps_of(whole, a_out), a_out.what);
    expect_one_row(steps_of(whole, b_out), b_out.what);
    expect_out_and_back(whole, a_out, a_back);
    expect_out_and_back(whole, b_out, b_back);
    EXPECT_LT(last_index(whole, a_out), first_index(whole, pressure)) << "A runs out first";
    EXPECT_LT(last_index(whole, pressure), first_index(whole, b_out))
        << "B runs out before the pressure behind it builds";
    EXPECT_LT(last_index(whole, b_out), first_index(whole, b_back)) << "B returns once it is out";
    const Pass& part_two = pass("103.2a");
    EXPECT_LT(last_index(part_two, pressure), first_index(part_two, b_out)) << "[103.2a]";
    const Pass& returns = pass("103.3a");
    EXPECT_EQ(steps_of(returns, a_back).size() + steps_of(returns, b_back).size(), returns.size())
        << "[103.3a] shows both returns and nothing else";
    EXPECT_FALSE(steps_of(returns, a_back).empty());
    EXPECT_FALSE(steps_of(returns, b_back).empty());
}

// [87a], [87.4a], [87.5a]: one rod on one row, out and back to where it
// started; the oil the piston pushes out moves with it, toward the valve,
// and the tank fills as that oil arrives.
TEST_F(AnimationMotion, SingleActingRodRunsOutAndBackOnOneRow) {
    const Part out{87, 1, 1, "rod running out"};
    const Part back{87, 16, 16, "spring pushing the piston back"};
    const Part valve{87, 2, 5, "3/2-way valve"};
    const Part oil_back{87, 11, 11, "oil flowing back to the valve"};
    const Part to_tank{87, 12, 12, "oil through the valve to the tank"};
    const Part tank{87, 13, 15, "tank level"};
    const Pass& whole = pass("87a");
    expect_one_row(steps_of(whole, out), out.what);
    expect_out_and_back(whole, out, back);
    expect_together(whole, back, oil_back, "[87a]");
    EXPECT_LT(last_index(whole, valve), first_index(whole, back)) << "the piston moves before "
                                                                     "the valve switched";
    EXPECT_LT(last_index(whole, oil_back), first_index(whole, to_tank));
    expect_together(pass("87.3a"), to_tank, tank, "[87.3a]");

    const Pass& stroke = pass("87.5a");
    expect_out_and_back(stroke, out, back);
    for (std::size_t i = 1; i < stroke.size(); ++i)
        EXPECT_LE(distance(stroke[i - 1], stroke[i]), 12.0)
            << "[87.5a] jumps from " << stroke[i - 1].file << " to " << stroke[i].file;

    const Pass oil = steps_of(pass("87.4a"), oil_back);
    const Pass at_valve = steps_of(pass("87.2a"), valve);
    ASSERT_GE(oil.size(), 2u);
    ASSERT_FALSE(at_valve.empty());
    for (std::size_t i = 1; i < oil.size(); ++i)
        EXPECT_LT(distance(oil[i], at_valve.front()), distance(oil[i - 1], at_valve.front()))
            << oil_back.what << " walks away from the valve at " << oil[i].file;
}

// [62a]: the pilot flow holds the main spool open: the poppet lifts and the
// pilot oil drains to the tank line before the main spool lifts, and the main
// spool closes as the poppet reseats, where it opened. There is one pilot
// valve.
TEST_F(AnimationMotion, ReliefValveSpoolFollowsThePilotFlow) {
    const Pass& p = pass("62a");
    const Part lifting_part{62, 8, 8, "main spool lifting"};
    const Part closing_part{62, 24, 24, "main spool closing"};
    const Part poppet{62, 22, 22, "pilot poppet"};
    const Part drain{62, 23, 23, "pilot oil draining"};
    const Part escape{62, 9, 9, "oil escaping to the tank"};
    const Pass lifting = steps_of(p, lifting_part);
    const Pass closing = steps_of(p, closing_part);
    ASSERT_FALSE(lifting.empty());
    ASSERT_FALSE(closing.empty());
    for (const Shown& s : closing) EXPECT_EQ(s.x, lifting.front().x) << "spool slides sideways";
    EXPECT_EQ(closing.back().y, lifting.front().y) << "the spool closes away from its seat";
    EXPECT_EQ(closing.front().y, lifting.back().y) << "the spool starts closing away from where "
                                                      "it lifted to";

    EXPECT_LT(first_index(p, poppet), first_index(p, drain)) << "pilot oil drains while closed";
    EXPECT_LT(last_index(p, drain), first_index(p, lifting_part))
        << "the main spool lifts before the pilot flow";
    const Pass poppet_steps = steps_of(p, poppet);
    ASSERT_FALSE(poppet_steps.empty());
    EXPECT_EQ(poppet_steps.back().y, poppet_steps.front().y) << "the poppet never reseats";
    expect_together(p, poppet, closing_part, "[62a] (the poppet reseating)");
    EXPECT_GT(last_index(p, poppet), first_index(p, closing_part));
    const Pass drain_steps = steps_of(p, drain);
    const Pass escape_steps = steps_of(p, escape);
    ASSERT_FALSE(drain_steps.empty());
    ASSERT_FALSE(escape_steps.empty());
    EXPECT_EQ(drain_steps.back().x, escape_steps.front().x)
        << "the drain ends short of the tank line";

    // The pilot valve: poppet, screw, spring, all in one place.
    const Pass pilot = steps_of(p, {62, 2, 7, "pilot poppet chattering"});
    ASSERT_FALSE(pilot.empty());
    for (const Part& part : {Part{62, 13, 20, "adjusting screw"}, Part{62, 21, 21, "spring"},
                             Part{62, 22, 22, "poppet opening"}}) {
        for (const Shown& s : steps_of(p, part)) {
            EXPECT_LE(std::abs(s.x - pilot.front().x), 12) << part.what << " away from the pilot";
            EXPECT_LE(std::abs(s.y - pilot.front().y), 64) << part.what << " away from the pilot";
        }
    }
}

// [52a]: after the shift to the left the spool returns to the centre and
// holds there, then shifts to the right; the oil walks to port A and to port
// B alike.
TEST_F(AnimationMotion, ClosedCentreSpoolReturnsToTheCentreAndHolds) {
    const Pass& p = pass("52a");
    const Pass left = steps_of(p, {52, 6, 6, "spool shifting to the left"});
    const Pass centre = steps_of(p, {52, 8, 8, "spool back in the centre"});
    const Pass right = steps_of(p, {52, 9, 9, "spool shifting to the right"});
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
    for (const Part& port : {Part{52, 7, 7, "oil to port A"}, Part{52, 10, 10, "oil to port B"}}) {
        const Pass oil = steps_of(pass("52a"), port);
        ASSERT_GE(oil.size(), 3u) << port.what;
        for (std::size_t i = 1; i < oil.size(); ++i)
            EXPECT_LT(oil[i].y, oil[i - 1].y) << port.what << " does not walk to its port";
    }
}

// [53a]: the old state plays out before the actuator pushes, and the spool
// shifts just after; both return flows run toward the tank, into the same
// tank line.
TEST_F(AnimationMotion, SpoolValveShiftsAfterTheOldStateAndReturnsRunToTheTank) {
    const Pass& p = pass("53a");
    const Part b_return{53, 6, 6, "oil from B to the tank"};
    const Part a_return{53, 12, 12, "oil from A to the tank"};
    const Part actuator{53, 2, 5, "actuator"};
    const Part p_to_b{53, 7, 7, "oil from P to B"};
    EXPECT_LT(last_index(p, b_return), first_index(p, actuator))
        << "the old state's return plays after the actuation";
    EXPECT_LT(last_index(p, actuator), first_index(p, p_to_b));
    const Pass b_to_tank = steps_of(p, b_return);
    const Pass a_to_tank = steps_of(p, a_return);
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

// [77a] and its sub-animations in number order: the valve switches, oil
// flows in, the rod runs out with the rod-end oil moving as it pushes it, the
// oil flows back, on into the tank, and the rod returns before the repeat.
TEST_F(AnimationMotion, DoubleActingCylinderTellsItsStoryInOrder) {
    const Part valve{77, 1, 4, "directional valve"};
    const Part oil_in{77, 5, 5, "oil flowing into the cap end"};
    const Part rod{77, 12, 12, "rod"};
    const Part rod_end_oil{77, 16, 16, "oil pushed out of the rod end"};
    const Part oil_back{77, 17, 17, "oil flowing back to the valve"};
    const Part tank{77, 18, 22, "oil into the tank"};
    const Pass& p = pass("77a");
    ASSERT_GE(first_index(p, valve), 0);
    EXPECT_LT(last_index(p, valve), first_index(p, oil_in))
        << "oil flows before the valve switched";
    EXPECT_LT(last_index(p, oil_in), first_index(p, rod)) << "the rod runs before oil flows in";
    expect_together(p, rod, rod_end_oil, "[77a]");
    EXPECT_LT(last_index(p, rod_end_oil), first_index(p, oil_back));
    EXPECT_LT(last_index(p, oil_back), first_index(p, tank));
    const Pass rod_steps = steps_of(p, rod);
    expect_one_row(rod_steps, rod.what);
    EXPECT_EQ(rod_steps.back().x, rod_steps.front().x) << "the rod snaps back on the repeat";

    const struct {
        const char* key;
        Part part;
    } story[] = {
        {"77.1a", valve}, {"77.2a", oil_in}, {"77.3a", rod}, {"77.4a", oil_back}, {"77.5a", tank}};
    for (const auto& chapter : story)
        EXPECT_FALSE(steps_of(pass(chapter.key), chapter.part).empty())
            << "[" << chapter.key << "] does not show the " << chapter.part.what;
}

// [101a]: the rod-end oil fed back is what makes the rod fast, so the two
// move together; the rod returns before the repeat. [101.3a] compares three
// speeds.
TEST_F(AnimationMotion, DifferentialFeedbackMovesWithTheFastAdvance) {
    const Part rod{101, 1, 1, "rod"};
    const Part feedback{101, 2, 2, "oil fed back to the cap end"};
    const Pass& p = pass("101a");
    expect_together(p, rod, feedback, "[101a]");
    const Pass rod_steps = steps_of(p, rod);
    ASSERT_FALSE(rod_steps.empty());
    EXPECT_EQ(rod_steps.back().x, rod_steps.front().x) << "the rod snaps back on the repeat";
    for (const Part& bar : {Part{101, 3, 3, "differential advance"},
                            Part{101, 4, 4, "normal advance"}, Part{101, 5, 5, "return"}})
        EXPECT_GE(steps_of(pass("101.3a"), bar).size(), 2u) << "[101.3a] shows no " << bar.what;
}

// An animation that repeats starts its rods where they stand at its end:
// each rod is home again (its first place) when the pass ends, by a return
// stroke where the record count allows, else just before the last hold.
TEST_F(AnimationMotion, RodsAreHomeBeforeTheRepeat) {
    struct Case {
        const char* key;
        Part out;
        Part back;  // the same part when the rod returns along its own pictures
    };
    const Case cases[] = {
        {"5a", {5, 8, 8, "piston rod"}, {5, 8, 8, ""}},
        {"66a", {66, 1, 1, "first cylinder"}, {66, 1, 1, ""}},
        {"66a", {66, 4, 4, "second cylinder"}, {66, 4, 4, ""}},
        {"77a", {77, 12, 12, "rod"}, {77, 12, 12, ""}},
        {"101a", {101, 1, 1, "rod"}, {101, 1, 1, ""}},
        {"87a", {87, 1, 1, "rod"}, {87, 16, 16, "rod running back"}},
        {"103a", {103, 1, 1, "cylinder A"}, {103, 10, 10, "cylinder A running back"}},
        {"103a", {103, 2, 2, "cylinder B"}, {103, 9, 9, "cylinder B running back"}},
    };
    for (const Case& c : cases) {
        const Pass& p = pass(c.key);
        const int last = std::max(last_index(p, c.out), last_index(p, c.back));
        ASSERT_GE(first_index(p, c.out), 0) << "[" << c.key << "] shows no " << c.out.what;
        const Shown& home = p[static_cast<std::size_t>(first_index(p, c.out))];
        const Shown& end = p[static_cast<std::size_t>(last)];
        EXPECT_TRUE(end.x == home.x && end.y == home.y)
            << "[" << c.key << "] ends with the " << c.out.what << " at " << end.x << ", " << end.y
            << ", away from home at " << home.x << ", " << home.y;
    }
}

// [5a]: the return oil leaves the cylinder's port and reaches the tank the
// suction draws from.
TEST_F(AnimationMotion, ReturnOilRunsFromTheCylinderToTheTank) {
    const Pass& p = pass("5a");
    const Pass suction = steps_of(p, {5, 1, 1, "suction from the tank"});
    const Pass cylinder = steps_of(p, {5, 8, 8, "piston and rod"});
    const Pass back = steps_of(p, {5, 9, 9, "return oil"});
    ASSERT_FALSE(suction.empty());
    ASSERT_FALSE(cylinder.empty());
    ASSERT_FALSE(back.empty());
    EXPECT_LE(nearest(back.front(), cylinder), 16.0) << "the return starts away from the cylinder";
    EXPECT_LE(distance(back.back(), suction.front()), 12.0) << "the return never reaches the tank";
    EXPECT_GT(last_index(p, {5, 9, 9, "return oil"}), last_index(p, {5, 8, 8, "rod"}));
}

// [96a], [96.1a], [96.4a]: the pump motor turns while the pump charges the
// accumulator (the charging starts right after the motor's first step), not
// while it discharges; the pressure switch trips before the check valve
// closes; the bladder moves with the oil that fills or leaves it.
TEST_F(AnimationMotion, PumpMotorTurnsWhileCharging) {
    const Part motor{96, 1, 6, "pump motor"};
    const Part charging{96, 7, 7, "oil charging the accumulator"};
    const Part bladder{96, 8, 8, "gas bladder"};
    const Part check_valve{96, 9, 11, "check valve"};
    const Part pressure_switch{96, 12, 12, "pressure switch"};
    const Part discharge{96, 13, 13, "discharge to the consumer"};
    const Part return_flow{96, 18, 18, "return to the tank"};
    EXPECT_FALSE(steps_of(pass("96.1a"), motor).empty()) << "[96.1a] charges with the pump still";
    EXPECT_TRUE(steps_of(pass("96.4a"), motor).empty()) << "[96.4a] turns the pump while "
                                                           "discharging";
    const Pass& whole = pass("96a");
    ASSERT_GE(first_index(whole, motor), 0);
    EXPECT_EQ(first_index(whole, charging), first_index(whole, motor) + 1)
        << "charging does not start right after the motor's first step";
    expect_together(whole, motor, charging, "[96a]");
    expect_together(whole, charging, bladder, "[96a] (charging)");
    EXPECT_LT(last_index(whole, motor), first_index(whole, discharge));
    EXPECT_LT(last_index(whole, pressure_switch), first_index(whole, check_valve))
        << "the check valve closes before the pressure switch trips";
    for (int i = first_index(whole, discharge); i <= last_index(whole, return_flow); ++i)
        EXPECT_FALSE(shows(motor, whole[static_cast<std::size_t>(i)].file));
    // The bladder expands while the discharge oil leaves, not after it is
    // back in the tank.
    const Pass& discharging = pass("96.4a");
    expect_together(discharging, discharge, bladder, "[96.4a]");
    EXPECT_LT(last_index(discharging, bladder), first_index(discharging, return_flow));
}

}  // namespace
}  // namespace zq::test
