// How the animations move, measured the way the player sees them: every pass
// of every animation as DLLGetANM hands it out. Parts step along their paths
// rather than jump, the course reaches each end of the position and delay
// ranges with parts that belong there, and the machines move as the physics
// they teach says: each stroke driven by a valve change and its oil, a driven
// part moving only while what drives it moves, an animation that repeats
// ending its pass where the next one begins, no step spent redrawing the
// picture before it.
//
// Which pictures show which part of a machine, and what kind of part it is,
// is written down here, in this file's own table, from what each animation
// is meant to teach; it is not read from the course content, so a picture
// grouped wrongly there shows up as a wrong motion here.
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

// The image steps of one pass, without the background, and how many passes
// the whole run plays: the steps delivered until the cursor first jumps back
// to replay them, then the rest of the run counted in passes.
struct Played {
    Pass pass;
    int passes = 0;
};

Played play(int position) {
    Played run;
    int cursor = 0;
    const char* title = nullptr;
    const char* file = nullptr;
    int x = 0, y = 0, delay = 0;
    int previous = 0;
    std::size_t images = 0;
    bool replaying = false;
    while (api().get_anm(KIND_ANIMATION, position, &cursor, &title, &file, &x, &y, &delay) == 1) {
        replaying = replaying || cursor <= previous;
        if (previous > 0) {
            ++images;
            if (!replaying) run.pass.push_back({file, x, y, delay});
        }
        previous = cursor;
        if (images > 100000) break;
    }
    run.passes = run.pass.empty() ? 0 : static_cast<int>(images / run.pass.size());
    return run;
}

// What a part does: holds a state as it moves (a rod, a spool, a poppet),
// changes in place one picture at a time (a valve, a gauge, a tank level),
// runs along a pipe as the front of a flow, or turns in place.
enum class Kind { holds, changes, front, turns };

// A part of a machine: pictures `first` to `last` of a topic ("Q3D", topic in
// three digits, picture number in two).
struct Part {
    int topic;
    int first;
    int last;
    Kind kind;
    const char* what;
};

// The parts of each topic's machine. The title, the short break and the gear
// pump [33a] are written step by step and have none.
const Part course_parts[] = {
    {5, 1, 1, Kind::front, "suction"},
    {5, 2, 4, Kind::turns, "pump"},
    {5, 5, 5, Kind::front, "pressure line"},
    {5, 6, 6, Kind::holds, "valve spool"},
    {5, 7, 7, Kind::front, "oil to the cap end"},
    {5, 8, 8, Kind::holds, "piston"},
    {5, 9, 11, Kind::changes, "return spring"},
    {5, 12, 12, Kind::front, "rod-end oil"},
    {5, 13, 15, Kind::changes, "pressure gauge"},
    {28, 1, 1, Kind::front, "laminar front"},
    {28, 2, 3, Kind::front, "turbulent front"},
    {28, 4, 8, Kind::turns, "eddies"},
    {29, 1, 1, Kind::front, "front in the wide pipe"},
    {29, 2, 2, Kind::front, "front in the narrow passage"},
    {29, 3, 4, Kind::front, "vapour bubbles"},
    {29, 5, 10, Kind::turns, "collapsing bubbles"},
    {52, 1, 4, Kind::turns, "pump"},
    {52, 5, 5, Kind::front, "pressure line"},
    {52, 6, 6, Kind::holds, "spool"},
    {52, 7, 7, Kind::front, "oil to port A"},
    {52, 8, 8, Kind::front, "oil to port B"},
    {53, 1, 1, Kind::front, "oil from P to A"},
    {53, 2, 2, Kind::holds, "rod"},
    {53, 3, 3, Kind::front, "oil from B to the tank"},
    {53, 4, 7, Kind::changes, "actuator"},
    {53, 8, 8, Kind::holds, "spool"},
    {53, 9, 12, Kind::changes, "return spring"},
    {53, 13, 13, Kind::front, "oil from P to B"},
    {53, 14, 14, Kind::front, "oil from A to the tank"},
    {62, 1, 1, Kind::front, "inlet pressure"},
    {62, 2, 4, Kind::changes, "pressure gauge"},
    {62, 5, 5, Kind::front, "pilot pressure"},
    {62, 6, 6, Kind::holds, "pilot poppet"},
    {62, 7, 7, Kind::front, "pilot drain"},
    {62, 8, 8, Kind::holds, "main spool"},
    {62, 9, 9, Kind::front, "escaping oil"},
    {62, 10, 17, Kind::turns, "adjusting screw"},
    {62, 18, 18, Kind::holds, "pilot spring"},
    {66, 1, 1, Kind::holds, "first rod"},
    {66, 2, 2, Kind::front, "oil to the first cylinder"},
    {66, 3, 3, Kind::front, "supply pressure"},
    {66, 4, 5, Kind::changes, "sequence valve"},
    {66, 6, 6, Kind::holds, "second rod"},
    {66, 7, 7, Kind::front, "oil to the second cylinder"},
    {66, 8, 8, Kind::front, "return oil"},
    {70, 1, 1, Kind::front, "oil through the throttle"},
    {70, 2, 7, Kind::turns, "adjusting knob"},
    {70, 8, 8, Kind::front, "reduced flow"},
    {70, 9, 12, Kind::turns, "compensator"},
    {77, 1, 3, Kind::changes, "solenoid"},
    {77, 4, 4, Kind::holds, "spool"},
    {77, 5, 5, Kind::front, "oil into the cap end"},
    {77, 6, 12, Kind::changes, "pressure gauge"},
    {77, 13, 13, Kind::holds, "rod"},
    {77, 14, 16, Kind::changes, "end cushion"},
    {77, 17, 17, Kind::front, "rod-end oil to the tank"},
    {77, 18, 21, Kind::changes, "tank level"},
    {77, 22, 22, Kind::front, "oil into the rod end"},
    {77, 23, 23, Kind::front, "cap-end oil to the tank"},
    {85, 1, 1, Kind::front, "supply"},
    {85, 2, 9, Kind::turns, "motor"},
    {85, 10, 10, Kind::front, "reversed flow"},
    {87, 1, 3, Kind::changes, "3/2-way valve"},
    {87, 4, 4, Kind::front, "oil into the cylinder"},
    {87, 5, 8, Kind::changes, "pressure gauge"},
    {87, 9, 9, Kind::holds, "rod"},
    {87, 10, 10, Kind::holds, "return spring"},
    {87, 11, 11, Kind::front, "oil pushed out to the tank"},
    {87, 12, 14, Kind::changes, "tank level"},
    {96, 1, 6, Kind::turns, "pump motor"},
    {96, 7, 7, Kind::front, "charging oil"},
    {96, 8, 8, Kind::holds, "gas bladder"},
    {96, 9, 14, Kind::changes, "accumulator gauge"},
    {96, 15, 15, Kind::holds, "pressure switch"},
    {96, 16, 19, Kind::changes, "check valve"},
    {96, 20, 20, Kind::front, "discharge"},
    {96, 21, 24, Kind::turns, "consumer"},
    {96, 25, 25, Kind::front, "consumer's return oil"},
    {96, 26, 28, Kind::changes, "tank level"},
    {101, 1, 3, Kind::changes, "directional valve"},
    {101, 4, 4, Kind::front, "oil into the cap end"},
    {101, 5, 5, Kind::holds, "rod"},
    {101, 6, 6, Kind::front, "rod-end oil fed back"},
    {101, 7, 7, Kind::front, "oil into the rod end"},
    {101, 8, 8, Kind::front, "cap-end oil to the tank"},
    {101, 9, 9, Kind::front, "differential advance"},
    {101, 10, 10, Kind::front, "normal advance"},
    {101, 11, 11, Kind::front, "return"},
    {103, 1, 2, Kind::changes, "directional valve"},
    {103, 3, 3, Kind::front, "oil into A"},
    {103, 4, 4, Kind::holds, "cylinder A"},
    {103, 5, 5, Kind::front, "A's rod-end oil"},
    {103, 6, 7, Kind::changes, "pressure behind B"},
    {103, 8, 8, Kind::front, "oil into B"},
    {103, 9, 9, Kind::holds, "cylinder B"},
    {103, 10, 10, Kind::front, "B's rod-end oil"},
    {103, 11, 11, Kind::front, "return oil"},
    {103, 12, 12, Kind::front, "cap-end oil to the tank"},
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

// The part a picture belongs to, by the table above; none for the pictures
// of the title, the short break and the gear pump.
const Part* part_of(const std::string& file) {
    for (const Part& part : course_parts)
        if (shows(part, file)) return &part;
    return nullptr;
}

// A part by its topic and name in the table.
const Part& named(int topic, const std::string& what) {
    for (const Part& part : course_parts)
        if (part.topic == topic && what == part.what) return part;
    ADD_FAILURE() << "no part \"" << what << "\" in topic " << topic;
    return course_parts[0];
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

bool same_place(const Shown& a, const Shown& b) {
    return a.file == b.file && a.x == b.x && a.y == b.y;
}

// Where in the pass a part first (or last) shows, from `from` on (or up to
// `to`); -1 when it never does.
int first_index(const Pass& pass, const Part& part, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < pass.size(); ++i)
        if (shows(part, pass[i].file)) return static_cast<int>(i);
    return -1;
}
int last_index(const Pass& pass, const Part& part, int to = -1) {
    for (std::size_t i = to < 0 ? pass.size() : static_cast<std::size_t>(to) + 1; i-- > 0;)
        if (shows(part, pass[i].file)) return static_cast<int>(i);
    return -1;
}

// A phase: the steps after a hold up to and including the next hold (a delay
// of 15 or more shows the state a phase reached).
bool is_hold(const Shown& s) {
    return s.delay >= 15;
}
struct Span {
    int begin;
    int end;  // the hold
};
std::vector<Span> phases_of(const Pass& pass) {
    std::vector<Span> phases;
    int begin = 0;
    for (std::size_t i = 0; i < pass.size(); ++i) {
        if (is_hold(pass[i]) || i + 1 == pass.size()) {
            phases.push_back({begin, static_cast<int>(i)});
            begin = static_cast<int>(i) + 1;
        }
    }
    return phases;
}
Span phase_at(const Pass& pass, int step) {
    for (const Span& p : phases_of(pass))
        if (step >= p.begin && step <= p.end) return p;
    return {step, step};
}

// Time on show from step `from` up to step `to`: a step of delay d stays on
// show d + 1 units.
int elapsed(const Pass& pass, int from, int to) {
    int time = 0;
    for (int i = from; i < to; ++i) time += pass[static_cast<std::size_t>(i)].delay + 1;
    return time;
}

// Pixels a part moves per unit of time between its first and last step in
// the pass, as the player shows it: the steps of other parts in between take
// their time too.
double speed(const Pass& pass, const Part& part) {
    const int first = first_index(pass, part);
    const int last = last_index(pass, part);
    if (first < 0 || last <= first) return 0;
    double moved = 0;
    const Pass steps = steps_of(pass, part);
    for (std::size_t i = 1; i < steps.size(); ++i) moved += distance(steps[i - 1], steps[i]);
    return moved / elapsed(pass, first, last);
}

// Every frame of `driven` in the pass lies between a frame of one of its
// drivers before it and one after it within the same phase. Returns the
// number of frames that move after their drivers stopped (or before they
// started), and the longest such stretch.
struct Outside {
    int frames = 0;
    int longest = 0;
};
Outside frames_outside_drivers(const Pass& pass, const Part& driven,
                               const std::vector<const Part*>& drivers) {
    Outside outside;
    int stretch = 0;
    for (std::size_t i = 0; i < pass.size(); ++i) {
        if (!shows(driven, pass[i].file)) continue;
        const Span phase = phase_at(pass, static_cast<int>(i));
        bool inside = false;
        for (const Part* driver : drivers) {
            const int before = last_index(pass, *driver, static_cast<int>(i));
            const int after = first_index(pass, *driver, static_cast<int>(i) + 1);
            inside = inside || (before >= phase.begin && after >= 0 && after <= phase.end);
        }
        stretch = inside ? 0 : stretch + 1;
        outside.frames += !inside;
        outside.longest = std::max(outside.longest, stretch);
    }
    return outside;
}

// A rod or a valve part that keeps to one row of the stage.
void expect_one_row(const Pass& steps, const std::string& what) {
    ASSERT_FALSE(steps.empty()) << what << " never shows";
    for (const Shown& s : steps) EXPECT_EQ(s.y, steps.front().y) << what << ": " << s.file;
}

// Which way a part moves from one step to the next: +1 when x or y grows (or,
// in place, the picture number), -1 when it shrinks, 0 when it stays. Rods,
// spools and oil move along one axis at a time.
int way(const Shown& from, const Shown& to, int topic) {
    const int moved = (to.x - from.x) + (to.y - from.y);
    if (moved != 0) return moved > 0 ? 1 : -1;
    const int turned = picture_number(to.file, topic) - picture_number(from.file, topic);
    return (turned > 0) - (turned < 0);
}

// The strokes of a part in a pass: runs of moves one way, as steps of the
// pass (the step it starts from and the step it ends on). The first stroke
// runs out; a stroke the other way runs back.
struct Stroke {
    int from;
    int to;
    int direction;  // +1 the way the first stroke ran, -1 back
};
std::vector<Stroke> strokes_of(const Pass& pass, const Part& part) {
    std::vector<Stroke> strokes;
    int previous = -1;
    int out = 0;
    for (std::size_t i = 0; i < pass.size(); ++i) {
        if (!shows(part, pass[i].file)) continue;
        const int here = static_cast<int>(i);
        if (previous >= 0) {
            const int moved = way(pass[static_cast<std::size_t>(previous)], pass[i], part.topic);
            if (moved != 0) {
                out = out == 0 ? moved : out;
                const int direction = moved == out ? 1 : -1;
                if (!strokes.empty() && strokes.back().direction == direction &&
                    strokes.back().to == previous)
                    strokes.back().to = here;
                else
                    strokes.push_back({previous, here, direction});
            }
        }
        previous = here;
    }
    return strokes;
}

// The step of a stroke's first move (its `from` is where the part stood).
int first_move(const Pass& pass, const Part& part, const Stroke& stroke) {
    return first_index(pass, part, stroke.from + 1);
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
            runs.push_back(play(position));
        }
    }
    const Played& run_of(const std::string& key) {
        const auto found = positions.find(key);
        if (found == positions.end()) ADD_FAILURE() << "no animation [" << key << "]";
        return found == positions.end() ? none : runs[static_cast<std::size_t>(found->second)];
    }
    const Pass& pass(const std::string& key) { return run_of(key).pass; }
    // The animations whose parts the table above names: all but those written
    // step by step.
    bool has_parts(std::size_t position) const {
        for (const Shown& s : runs[position].pass)
            if (part_of(s.file) != nullptr) return true;
        return false;
    }
    // The steps of each pass, part by part: motion is measured within a part,
    // since parts that move together take turns step by step.
    struct PartSteps {
        std::string title;
        const Part* part;
        Pass steps;
    };
    std::vector<PartSteps> part_moves() const {
        std::vector<PartSteps> moves;
        for (std::size_t position = 0; position < runs.size(); ++position) {
            std::map<const Part*, Pass> by_part;
            for (const Shown& s : runs[position].pass) {
                const Part* part = part_of(s.file);
                if (part != nullptr) by_part[part].push_back(s);
            }
            for (auto& [part, steps] : by_part) moves.push_back({titles[position], part, steps});
        }
        return moves;
    }
    std::vector<Played> runs;
    std::vector<std::string> titles;
    std::map<std::string, int> positions;
    Played none;
};

// Every picture a topic shows belongs to one of its parts in the table above.
TEST_F(AnimationMotion, EveryPictureBelongsToAPart) {
    for (std::size_t position = 0; position < runs.size(); ++position) {
        if (!has_parts(position)) continue;
        for (const Shown& s : runs[position].pass)
            EXPECT_NE(part_of(s.file), nullptr)
                << s.file << " in " << titles[position] << " is no part's";
    }
}

// The longest stride a part keeps up in a pass: a move length it makes at
// least twice in one pass. A part laid out in long strides (a rod with little
// room to return in) keeps them; a part that returns in a stroke of its own
// keeps that stride too.
int regular_stride(const Pass& steps) {
    std::map<int, int> made;
    for (std::size_t i = 1; i < steps.size(); ++i)
        ++made[static_cast<int>(std::lround(distance(steps[i - 1], steps[i])))];
    int longest = 0;
    for (const auto& [length, times] : made)
        if (times >= 2) longest = std::max(longest, length);
    return longest;
}

// A part moves in one frame only to the next place of its path: never
// further than a small step (12 px) or the stride it keeps up somewhere in
// the course, except the front of a flow starting again at the beginning of
// its pipe. The old faults this catches: a piston snapping 27 px home after
// steps of 3 and 6, rods jumping 66 px home after steps of 6.
TEST_F(AnimationMotion, NoFrameMovesAPartFurtherThanItsStride) {
    std::map<const Part*, int> strides;
    const auto moves = part_moves();
    for (const auto& [title, part, steps] : moves)
        strides[part] = std::max({strides[part], regular_stride(steps), 12});
    int jumps = 0;
    for (const auto& [title, part, steps] : moves) {
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const double move = distance(steps[i - 1], steps[i]);
            const bool starts_again = part->kind == Kind::front && same_place(steps[i], steps[0]);
            if (move <= strides[part] + 0.5 || starts_again) continue;
            ++jumps;
            ADD_FAILURE() << title << ": " << part->what << " moves " << move << " px in one frame"
                          << " to " << steps[i].x << ", " << steps[i].y << ", its stride is "
                          << strides[part] << " px";
        }
    }
    std::printf("one-frame jumps over a part's stride: %d\n", jumps);
}

// A picture recurs along its part's path, and nowhere else: across the whole
// course, every place where a part's pictures show lies within one of the
// part's strides of another of its places, so the places form one path and a
// picture never wanders off to another part.
TEST_F(AnimationMotion, PicturesStayOnTheirPartsPaths) {
    std::map<const Part*, std::vector<Shown>> places;
    std::map<const Part*, int> strides;
    for (const auto& [title, part, steps] : part_moves()) {
        strides[part] = std::max({strides[part], regular_stride(steps), 12});
        auto& known = places[part];
        for (const Shown& s : steps) {
            const bool seen = std::any_of(known.begin(), known.end(),
                                          [&](const Shown& k) { return k.x == s.x && k.y == s.y; });
            if (!seen) known.push_back(s);
        }
    }
    for (const auto& [part, at] : places) {
        const double reach = strides[part] + 0.5;
        // Grow the path from the first place by places one stride away.
        std::vector<bool> reached(at.size(), false);
        reached[0] = true;
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < at.size(); ++i) {
                for (std::size_t j = 0; j < at.size() && !reached[i]; ++j) {
                    if (reached[j] && distance(at[i], at[j]) <= reach) reached[i] = grew = true;
                }
            }
        }
        for (std::size_t i = 0; i < at.size(); ++i) {
            EXPECT_TRUE(reached[i]) << at[i].file << " at " << at[i].x << ", " << at[i].y
                                    << " stands off the path of the " << part->what;
        }
    }
}

TEST_F(AnimationMotion, PartsMoveInSmallStepsRatherThanJump) {
    int moves = 0, jumps = 0;
    for (const auto& [title, part, steps] : part_moves()) {
        for (std::size_t i = 1; i < steps.size(); ++i) {
            ++moves;
            jumps += distance(steps[i], steps[i - 1]) > 12.0;
        }
    }
    std::printf("moves over 12 px within a part: %d of %d\n", jumps, moves);
    EXPECT_GT(moves, 0);
    EXPECT_LE(jumps * 10, moves);
}

// Pipes in a circuit diagram run horizontally and vertically, and so do the
// oil and the rods that follow them. Only a part that really swings may walk
// diagonally (three or more steps of one part in a row whose x and y both
// change one way); the course has none.
TEST_F(AnimationMotion, PartsFollowTheCircuitsLinesRatherThanWalkDiagonally) {
    std::vector<std::string> walks;
    for (const auto& [title, part, steps] : part_moves()) {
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
    for (const Played& run : runs) {
        for (const Shown& s : run.pass) {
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
        {"x min", &Shown::x, ZQ_ANM_STEP_X_MIN, named(66, "first rod")},
        {"x max", &Shown::x, ZQ_ANM_STEP_X_MAX, named(96, "consumer")},
        {"y min", &Shown::y, ZQ_ANM_STEP_Y_MIN, named(77, "pressure gauge")},
        {"y max", &Shown::y, ZQ_ANM_STEP_Y_MAX, named(62, "escaping oil")},
    };
    for (const Edge& edge : edges) {
        int reached = 0;
        for (std::size_t position = 0; position < runs.size(); ++position) {
            for (const Shown& s : runs[position].pass) {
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
    for (std::size_t position = 0; position < runs.size(); ++position) {
        if (!has_parts(position)) continue;
        const std::string& title = titles[position];
        const Pass& steps = runs[position].pass;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_TRUE(steps[i].delay <= 3 || steps[i].delay >= 15)
                << title << " step " << i + 1 << " has delay " << steps[i].delay
                << ": neither a motion step (0 to 3) nor a hold (15 or more)";
        }
        EXPECT_GE(steps.back().delay, 15) << title << " ends before the hold of its last phase";
    }
}

// A part that changes in place (a valve switching, a gauge, a tank level, a
// spring in place) goes one picture at a time, one way within a phase, and
// ends the phase on its last picture or back on its first: it never stops
// half-switched.
TEST_F(AnimationMotion, PartsThatChangeInPlaceGoAllTheWayOrBack) {
    for (std::size_t position = 0; position < runs.size(); ++position) {
        const Pass& steps = runs[position].pass;
        for (const Span& phase : phases_of(steps)) {
            std::map<const Part*, std::vector<int>> pictures;
            for (int i = phase.begin; i <= phase.end; ++i) {
                const Part* part = part_of(steps[static_cast<std::size_t>(i)].file);
                if (part != nullptr && part->kind == Kind::changes)
                    pictures[part].push_back(
                        picture_number(steps[static_cast<std::size_t>(i)].file, part->topic));
            }
            for (const auto& [part, seen] : pictures) {
                const std::string where = titles[position] + ", the " + part->what;
                for (std::size_t i = 1; i < seen.size(); ++i) {
                    EXPECT_EQ(std::abs(seen[i] - seen[i - 1]), 1)
                        << where << " goes from picture " << seen[i - 1] << " to " << seen[i];
                    if (i >= 2) {
                        EXPECT_EQ(seen[i] - seen[i - 1], seen[i - 1] - seen[i - 2])
                            << where << " turns back within a phase";
                    }
                }
                EXPECT_TRUE(seen.back() == part->first || seen.back() == part->last)
                    << where << " stops on picture " << seen.back();
            }
        }
    }
}

// Fronts that must run faster than another, as the player shows them (the
// steps of other parts in between take their time): [28a] turbulence sets in
// at the higher speed, so the turbulent front is the faster one; [29a]
// continuity: the same flow through a smaller section runs faster; [101.3a]
// the differential advance is the fastest.
TEST_F(AnimationMotion, FasterFlowsRunAheadOfSlowerOnes) {
    struct Case {
        const char* key;
        Part slow;
        Part fast;
    };
    const Case cases[] = {
        {"28a", named(28, "laminar front"), named(28, "turbulent front")},
        {"29a", named(29, "front in the wide pipe"), named(29, "front in the narrow passage")},
        {"101.3a", named(101, "normal advance"), named(101, "differential advance")},
        {"101.3a", named(101, "return"), named(101, "differential advance")},
    };
    for (const Case& c : cases) {
        const double slow = speed(pass(c.key), c.slow);
        const double fast = speed(pass(c.key), c.fast);
        EXPECT_GT(slow, 0) << c.slow.what;
        EXPECT_GE(fast, 1.5 * slow) << "[" << c.key << "] " << c.slow.what << " " << slow
                                    << " px a unit, " << c.fast.what << " " << fast;
    }
}

// An animation that repeats is a closed cycle: its pass ends with every part
// that holds a state (a rod, a spool, a valve, a gauge, a tank level) on the
// picture and place where the pass first showed it, and a turning part one
// picture round from where the pass began, so the repeat continues the story.
// The old faults: [77a]'s spool jumping back, its gauge dropping to zero and
// its tank emptying on the repeat; [62a]'s spring re-set.
TEST_F(AnimationMotion, RepeatsCloseTheirCycle) {
    int repeating = 0;
    for (std::size_t position = 0; position < runs.size(); ++position) {
        if (!has_parts(position) || runs[position].passes < 2) continue;
        ++repeating;
        const Pass& steps = runs[position].pass;
        for (const Part& part : course_parts) {
            const int first = first_index(steps, part);
            if (first < 0 || part.kind == Kind::front) continue;
            const Shown& began = steps[static_cast<std::size_t>(first)];
            const Shown& ended = steps[static_cast<std::size_t>(last_index(steps, part))];
            const std::string where = titles[position] + ", the " + part.what;
            if (part.kind == Kind::turns) {
                const int from = picture_number(ended.file, part.topic) - part.first;
                const int to = picture_number(began.file, part.topic) - part.first;
                const int cycle = part.last - part.first + 1;
                EXPECT_TRUE(to == from || to == (from + 1) % cycle || from == (to + 1) % cycle)
                    << where << " ends on picture " << ended.file << ", the pass began on "
                    << began.file;
            } else {
                EXPECT_TRUE(same_place(began, ended))
                    << where << " ends the pass on " << ended.file << " at " << ended.x << ", "
                    << ended.y << ", the pass began with " << began.file << " at " << began.x
                    << ", " << began.y;
            }
        }
    }
    EXPECT_GT(repeating, 0);
}

// No step redraws the picture and place of the step before it (on a repeat,
// the pass's last step comes before its first): the room an animation has
// goes to motion, since a hold already keeps a picture on show. The old
// faults: [53.1a] spent 26 of its 56 steps so, [77.2a] 19, [96.5a] 12.
TEST_F(AnimationMotion, NoStepRedrawsThePictureBeforeIt) {
    int frozen = 0;
    for (std::size_t position = 0; position < runs.size(); ++position) {
        if (!has_parts(position)) continue;
        const Pass& steps = runs[position].pass;
        int here = 0;
        for (std::size_t i = 1; i < steps.size(); ++i) here += same_place(steps[i - 1], steps[i]);
        if (runs[position].passes > 1) here += same_place(steps.back(), steps.front());
        EXPECT_EQ(here, 0) << titles[position] << " redraws a picture in place " << here
                           << " times";
        frozen += here;
    }
    std::printf("frozen redraws in all: %d\n", frozen);
}

// A part that something drives moves while, and only while, its driver
// moves: each of its frames lies between a frame of one of its drivers before
// it and one after it, in the same phase. The old faults: [77a]'s oil
// flowing 34 steps after the rod stopped, [87a]'s valve-to-tank oil after
// the piston, [96a]'s consumer turning alone and its return oil moving while
// it stood, the gauge falling after the discharge, [52a]'s oil moving on its
// own after the pump stopped, [62a]'s spring after the screw, [53a]'s spool
// after the actuator, [28a]'s eddies and [70a]'s compensator after the flow.
TEST_F(AnimationMotion, DrivenPartsMoveOnlyWhileTheirDriversDo) {
    struct Driven {
        int topic;
        const char* part;
        std::vector<const char*> drivers;
    };
    const Driven driven[] = {
        {5, "suction", {"pump"}},
        {5, "pressure line", {"pump"}},
        {5, "oil to the cap end", {"pump"}},
        {5, "piston", {"oil to the cap end", "return spring"}},
        {5, "rod-end oil", {"piston"}},
        {28, "eddies", {"turbulent front"}},
        {29, "collapsing bubbles", {"vapour bubbles"}},
        {52, "pressure line", {"pump"}},
        {52, "oil to port A", {"pump"}},
        {52, "oil to port B", {"pump"}},
        {53, "rod", {"oil from P to A", "oil from P to B"}},
        {53, "oil from B to the tank", {"rod"}},
        {53, "oil from A to the tank", {"rod"}},
        {53, "spool", {"actuator", "return spring"}},
        {62, "pilot spring", {"adjusting screw"}},
        {66, "first rod", {"oil to the first cylinder", "return oil"}},
        {66, "second rod", {"oil to the second cylinder", "return oil"}},
        {70, "compensator", {"reduced flow"}},
        {77, "spool", {"solenoid"}},
        {77, "rod", {"oil into the cap end", "oil into the rod end"}},
        {77, "rod-end oil to the tank", {"rod"}},
        {77, "cap-end oil to the tank", {"rod"}},
        {77, "end cushion", {"rod"}},
        {77, "tank level", {"rod"}},
        {85, "motor", {"supply", "reversed flow"}},
        {87, "rod", {"oil into the cylinder", "return spring"}},
        {87, "oil pushed out to the tank", {"rod"}},
        {87, "tank level", {"oil into the cylinder", "oil pushed out to the tank"}},
        {96, "charging oil", {"pump motor"}},
        {96, "gas bladder", {"charging oil", "discharge"}},
        {96, "accumulator gauge", {"charging oil", "discharge"}},
        {96, "consumer", {"discharge"}},
        {96, "consumer's return oil", {"consumer"}},
        {96, "tank level", {"consumer's return oil"}},
        {101, "rod", {"oil into the cap end", "oil into the rod end"}},
        {101, "rod-end oil fed back", {"rod"}},
        {101, "cap-end oil to the tank", {"rod"}},
        {103, "cylinder A", {"oil into A", "return oil"}},
        {103, "cylinder B", {"oil into B", "return oil"}},
        {103, "A's rod-end oil", {"cylinder A"}},
        {103, "B's rod-end oil", {"cylinder B"}},
        {103, "cap-end oil to the tank", {"cylinder A", "cylinder B"}},
    };
    int longest = 0;
    for (const Driven& d : driven) {
        const Part& part = named(d.topic, d.part);
        std::vector<const Part*> drivers;
        for (const char* name : d.drivers) drivers.push_back(&named(d.topic, name));
        for (std::size_t position = 0; position < runs.size(); ++position) {
            const Outside outside = frames_outside_drivers(runs[position].pass, part, drivers);
            EXPECT_EQ(outside.frames, 0)
                << titles[position] << ": the " << part.what << " moves " << outside.frames
                << " times while " << d.drivers.front() << " stands";
            longest = std::max(longest, outside.longest);
        }
    }
    std::printf("longest time oil moves after its driver stopped: %d steps\n", longest);
}

// Every stroke, out and back, is driven by a visible valve change: the valve
// was last drawn in the position for that stroke (for an animation that
// repeats, counting from the end of the pass before), the oil or the spring
// that drives it moves alongside, and the oil on the other side goes down to
// the tank with it. The old faults: [77a] and [77.5a]'s rod walking home with
// the valve still drawn in its extend position and no oil entering the rod
// end; [87a]'s second stroke running out while the valve was drawn venting,
// and stopping short of the first; [101a] and [103a]'s returns.
TEST_F(AnimationMotion, StrokesAreDrivenByAValveChangeAndTheirOil) {
    struct Case {
        const char* key;
        const char* rod;
        const char* valve;
        int out_picture, back_picture;
        const char* out_driver;
        const char* back_driver;
        const char* out_other;  // nullptr: nothing on the other side to push out
        const char* back_other;
    };
    const Case cases[] = {
        {"77a", "rod", "solenoid", 3, 1, "oil into the cap end", "oil into the rod end",
         "rod-end oil to the tank", "cap-end oil to the tank"},
        {"87a", "rod", "3/2-way valve", 3, 1, "oil into the cylinder", "return spring", nullptr,
         "oil pushed out to the tank"},
        {"101a", "rod", "directional valve", 1, 3, "oil into the cap end", "oil into the rod end",
         nullptr, "cap-end oil to the tank"},
        {"103a", "cylinder A", "directional valve", 1, 2, "oil into A", "return oil",
         "A's rod-end oil", "cap-end oil to the tank"},
        {"103a", "cylinder B", "directional valve", 1, 2, "oil into B", "return oil",
         "B's rod-end oil", "cap-end oil to the tank"},
    };
    for (const Case& c : cases) {
        const std::string key = c.key;
        const int topic = std::stoi(key);
        const Played& run = run_of(key);
        const Pass& p = run.pass;
        const Part& rod = named(topic, c.rod);
        const Part& valve = named(topic, c.valve);
        const std::vector<Stroke> strokes = strokes_of(p, rod);
        ASSERT_EQ(strokes.size(), 2u) << "[" << key << "] the " << c.rod << " does not run out "
                                      << "and back once each";
        for (const Stroke& stroke : strokes) {
            const bool out = stroke.direction > 0;
            const std::string where =
                "[" + key + "] the " + c.rod + (out ? " running out" : " running back");
            // The valve's last picture before the rod's first move.
            const int first_move = first_index(p, rod, stroke.from + 1);
            int before = last_index(p, valve, first_move);
            if (before < 0 && run.passes > 1) before = last_index(p, valve);
            ASSERT_GE(before, 0) << where << ": no valve drawn before it";
            EXPECT_EQ(picture_number(p[static_cast<std::size_t>(before)].file, topic),
                      out ? c.out_picture : c.back_picture)
                << where << " while the " << c.valve << " was last drawn in the other position";
            // Its driver moves around each of its steps, within their phase.
            const Part& driver = named(topic, out ? c.out_driver : c.back_driver);
            for (int i = first_move; i <= stroke.to; ++i) {
                if (!shows(rod, p[static_cast<std::size_t>(i)].file)) continue;
                const Span phase = phase_at(p, i);
                const int driver_before = last_index(p, driver, i);
                const int driver_after = first_index(p, driver, i + 1);
                EXPECT_TRUE(driver_before >= phase.begin && driver_after >= 0 &&
                            driver_after <= phase.end)
                    << where << " at step " << i + 1 << " without the " << driver.what
                    << " moving around it";
            }
            // The other side's oil goes down to the tank while it moves.
            const char* other = out ? c.out_other : c.back_other;
            if (other == nullptr) continue;
            Pass pushed;
            for (int i = stroke.from; i <= stroke.to; ++i)
                if (shows(named(topic, other), p[static_cast<std::size_t>(i)].file))
                    pushed.push_back(p[static_cast<std::size_t>(i)]);
            ASSERT_GE(pushed.size(), 2u) << where << " without the " << other << " moving";
            EXPECT_GT(pushed.back().y, pushed.front().y)
                << where << ": the " << other << " does not go down to the tank";
        }
        const Pass rod_steps = steps_of(p, rod);
        expect_one_row(rod_steps, rod.what);
        EXPECT_TRUE(same_place(rod_steps.front(), rod_steps.back()))
            << "[" << key << "] the " << c.rod << " ends the pass away from home";
    }
    // [77.5a] on its own: the oil entering the rod end drives the rod home.
    const Pass& back = pass("77.5a");
    const Part& rod = named(77, "rod");
    const Part& feed = named(77, "oil into the rod end");
    ASSERT_GE(first_index(back, rod), 0);
    EXPECT_LT(first_index(back, feed), first_index(back, rod));
    EXPECT_GT(last_index(back, feed), last_index(back, rod));
}

// [5a] and [5.8a]: the oil the piston pushes out of the rod end goes to the
// tank while the piston runs out; the spring pushes the piston home; no frame
// moves the piston further than one of its steps out.
TEST_F(AnimationMotion, BasicCircuitPistonMovesStepByStepWithItsOil) {
    const Part& piston = named(5, "piston");
    const Part& rod_end_oil = named(5, "rod-end oil");
    const Part& spring = named(5, "return spring");
    const Part& suction = named(5, "suction");
    for (const char* key : {"5a", "5.5a"}) {
        const Pass& p = pass(key);
        const std::vector<Stroke> strokes = strokes_of(p, piston);
        ASSERT_FALSE(strokes.empty()) << "[" << key << "] the piston never moves";
        const Stroke& out = strokes.front();
        EXPECT_GT(out.direction, 0);
        const int oil_first = first_index(p, rod_end_oil);
        const int oil_last = last_index(p, rod_end_oil);
        EXPECT_TRUE(oil_first > out.from && oil_last < out.to)
            << "[" << key << "] the rod-end oil moves outside the piston's stroke out";
        const Pass oil = steps_of(p, rod_end_oil);
        const Pass drawn_from = steps_of(pass("5a"), suction);
        ASSERT_GE(oil.size(), 2u);
        ASSERT_FALSE(drawn_from.empty());
        EXPECT_LE(distance(oil.back(), drawn_from.front()), 12.0)
            << "[" << key << "] the rod-end oil never reaches the tank";
    }
    const Pass& whole = pass("5a");
    const Pass moves = steps_of(whole, piston);
    ASSERT_GE(moves.size(), 2u);
    const double step = distance(moves[0], moves[1]);
    for (std::size_t i = 1; i < moves.size(); ++i)
        EXPECT_NEAR(distance(moves[i - 1], moves[i]), step, 0.5)
            << "[5a] the piston moves further in one frame than one of its steps";
    const Pass& back = pass("5.8a");
    ASSERT_EQ(steps_of(back, piston).size(), 1u);
    EXPECT_LT(first_index(back, spring), first_index(back, piston));
    EXPECT_GT(last_index(back, spring), last_index(back, piston));
    EXPECT_LT(first_index(back, rod_end_oil), 0) << "[5.8a] oil leaves the rod end on the return";
}

// [66a] and [66.2a]: both rods return home in steps, their strides as long
// out as back and between 16 and 22 px, laid that way along the whole path,
// so that [66.2a]'s steps hold both return strokes.
TEST_F(AnimationMotion, SequenceValveRodsReturnInStrides) {
    const Pass& whole = pass("66a");
    for (const char* name : {"first rod", "second rod"}) {
        const Part& rod = named(66, name);
        const std::vector<Stroke> strokes = strokes_of(whole, rod);
        ASSERT_EQ(strokes.size(), 2u) << "[66a] the " << name << " runs out and back";
        int out = 0, back = 0;
        for (int i = strokes[0].from + 1; i <= strokes[0].to; ++i)
            out += shows(rod, whole[static_cast<std::size_t>(i)].file);
        for (int i = strokes[1].from + 1; i <= strokes[1].to; ++i)
            back += shows(rod, whole[static_cast<std::size_t>(i)].file);
        EXPECT_EQ(out, back) << "[66a] the " << name << " returns in fewer steps than it went out";
        const Pass home = steps_of(whole, rod);
        for (const char* key : {"66a", "66.2a"}) {
            const Pass steps = steps_of(pass(key), rod);
            ASSERT_GE(steps.size(), 2u) << "[" << key << "] the " << name;
            for (std::size_t i = 1; i < steps.size(); ++i) {
                const double stride = distance(steps[i - 1], steps[i]);
                EXPECT_TRUE(stride >= 16 && stride <= 22)
                    << "[" << key << "] the " << name << " moves " << stride << " px";
            }
            EXPECT_TRUE(same_place(steps.back(), home.front()))
                << "[" << key << "] the " << name << " ends away from home";
        }
    }
    // The first rod stands at the left edge: step 2 of [66.1a] and [66a].
    for (const char* key : {"66.1a", "66a"}) {
        ASSERT_GE(pass(key).size(), 2u);
        EXPECT_TRUE(shows(named(66, "first rod"), pass(key)[1].file));
        EXPECT_EQ(pass(key)[1].x, 0);
    }
}

// [101a]: the differential advance ([101.1a]) is clearly the fastest motion,
// faster than the return ([101.2a]) as the player shows them: the old advance
// took 20 steps for 60 px, its return 10.
TEST_F(AnimationMotion, DifferentialAdvanceIsTheFastestMotion) {
    const Part& rod = named(101, "rod");
    const Pass& p = pass("101a");
    const std::vector<Stroke> strokes = strokes_of(p, rod);
    ASSERT_EQ(strokes.size(), 2u);
    const auto stroke_speed = [&](const Stroke& s) {
        return distance(p[static_cast<std::size_t>(s.from)], p[static_cast<std::size_t>(s.to)]) /
               elapsed(p, s.from, s.to);
    };
    EXPECT_GE(stroke_speed(strokes[0]), 2 * stroke_speed(strokes[1]))
        << "advance " << stroke_speed(strokes[0]) << " px a unit, return "
        << stroke_speed(strokes[1]);
    const std::vector<Stroke> advance = strokes_of(pass("101.1a"), rod);
    const std::vector<Stroke> back = strokes_of(pass("101.2a"), rod);
    ASSERT_EQ(advance.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_GT(advance[0].direction, 0) << "[101.1a] shows no advance";
    // [101.2a] first shows the rod where the advance left it: its one stroke
    // runs back toward where the rod stood in [101.1a].
    EXPECT_LT(steps_of(pass("101.2a"), rod).back().x, steps_of(pass("101.2a"), rod).front().x)
        << "[101.2a] shows no return";
    expect_one_row(steps_of(p, rod), "rod");
    const Part& feedback = named(101, "rod-end oil fed back");
    EXPECT_GT(first_index(p, feedback), first_index(p, rod));
    EXPECT_LT(last_index(p, feedback), strokes[0].to);
}

// [62a], [62.6a], [62.7a]: as the pressure falls the pilot poppet reseats
// first and the last pilot oil drains; the main spool lands last, back on
// the seat it lifted from. The old fault: the main spool on its seat two
// poppet frames into the closing, the poppet open ten more steps.
TEST_F(AnimationMotion, ReliefValvePoppetReseatsBeforeTheMainSpoolLands) {
    const Part& poppet = named(62, "pilot poppet");
    const Part& spool = named(62, "main spool");
    const Part& drain = named(62, "pilot drain");
    const Pass& p = pass("62a");
    const std::vector<Stroke> poppet_strokes = strokes_of(p, poppet);
    const std::vector<Stroke> spool_strokes = strokes_of(p, spool);
    ASSERT_EQ(poppet_strokes.size(), 2u);
    ASSERT_EQ(spool_strokes.size(), 2u);
    // The poppet lifts, then the pilot oil drains, then the main spool lifts.
    EXPECT_LT(first_move(p, poppet, poppet_strokes[0]), first_index(p, drain));
    EXPECT_LT(first_index(p, drain), first_move(p, spool, spool_strokes[0]))
        << "the main spool lifts first";
    EXPECT_LT(first_move(p, spool, spool_strokes[0]), first_index(p, named(62, "escaping oil")))
        << "oil escapes before the main spool lifts";
    // Closing: the poppet is back on its seat before the main spool starts
    // down, and the main spool's landing is the last thing that moves.
    EXPECT_LT(poppet_strokes[1].to, first_move(p, spool, spool_strokes[1]))
        << "the main spool closes while the poppet is open";
    EXPECT_EQ(spool_strokes[1].to, static_cast<int>(p.size()) - 1)
        << "something moves after the main spool landed";
    const Pass spool_steps = steps_of(p, spool);
    EXPECT_TRUE(same_place(spool_steps.front(), spool_steps.back())) << "the spool lands elsewhere";
    for (const Shown& s : spool_steps) EXPECT_EQ(s.x, spool_steps.front().x) << "spool slides";
    // The landing is soft: shorter, slower steps than the lift.
    const Pass& closing = pass("62.7a");
    const Pass landing = steps_of(closing, spool);
    ASSERT_GE(landing.size(), 2u);
    EXPECT_LT(distance(landing[0], landing[1]), distance(spool_steps[0], spool_steps[1]));
    // [62.6a] the poppet reseats with the last pilot oil draining.
    const Pass& reseat = pass("62.6a");
    EXPECT_LT(first_index(reseat, poppet), first_index(reseat, drain));
    EXPECT_LT(first_index(reseat, spool), 0) << "[62.6a] moves the main spool";
}

// [77a], [77.3a]: the end cushion brakes the rod: its last steps out are
// shorter and slower than its running steps, as [87.1a] and [87.2a] slow the
// single-acting rod against its load.
TEST_F(AnimationMotion, CushionBrakesTheRod) {
    struct Case {
        int topic;
        const char* key;
        const char* rod;
    };
    for (const Case& c : {Case{77, "77a", "rod"}, Case{87, "87a", "rod"}}) {
        const Pass& p = pass(c.key);
        const std::vector<Stroke> strokes = strokes_of(p, named(c.topic, c.rod));
        ASSERT_FALSE(strokes.empty());
        Pass out;
        for (int i = strokes[0].from; i <= strokes[0].to; ++i)
            if (shows(named(c.topic, c.rod), p[static_cast<std::size_t>(i)].file))
                out.push_back(p[static_cast<std::size_t>(i)]);
        ASSERT_GE(out.size(), 6u);
        const std::size_t n = out.size();
        const double running = distance(out[1], out[2]);
        const double braking = distance(out[n - 2], out[n - 1]);
        EXPECT_LT(braking, running) << "[" << c.key << "] the rod's last step is not shorter";
        EXPECT_GT(out[n - 2].delay, out[1].delay) << "[" << c.key << "] nor slower";
    }
}

// Cause and effect move together, interleaved: the cause shows before the
// effect's first frame, between its frames and after its last. The old
// faults: [52.1a]/[52a]'s pump turning and stopping before the oil moved on
// its own, [62a]'s screw turning before the spring compressed, [53a]'s
// actuator finishing before the spool moved.
TEST_F(AnimationMotion, CauseAndEffectMoveTogether) {
    struct Case {
        const char* key;
        int topic;
        const char* cause;
        const char* effect;
    };
    const Case cases[] = {
        {"52.1a", 52, "pump", "pressure line"},
        {"52a", 52, "pump", "pressure line"},
        {"62.1a", 62, "adjusting screw", "pilot spring"},
        {"53a", 53, "actuator", "spool"},
        {"53.1a", 53, "actuator", "spool"},
        {"96.1a", 96, "pump motor", "charging oil"},
        {"77.1a", 77, "solenoid", "spool"},
    };
    for (const Case& c : cases) {
        const Pass& p = pass(c.key);
        const Part& cause = named(c.topic, c.cause);
        const Part& effect = named(c.topic, c.effect);
        const int first = first_index(p, effect);
        const int last =
            last_index(p, effect, first_index(p, effect) >= 0 ? phase_at(p, first).end : -1);
        const std::string where = std::string("[") + c.key + "] the " + c.effect;
        ASSERT_GE(first, 0) << where << " never moves";
        EXPECT_GE(last_index(p, cause, first), phase_at(p, first).begin)
            << where << " moves before the " << c.cause;
        EXPECT_GT(first_index(p, cause, first), first) << where << " moves on alone";
        EXPECT_LT(first_index(p, cause, first), last)
            << where << " moves after the " << c.cause << " stopped";
        EXPECT_LE(first_index(p, cause, last), phase_at(p, first).end);
    }
}

// In every topic the sub-animations in number order tell the story in order:
// the animation that shows an event that causes another has a lower number.
// The old faults: [62.2a]/[62.3a] lifting the main spool before [62.5a]/[62.6a]
// lifted the poppet and drained the pilot oil; [87.3a] sending the oil to the
// tank before [87.4a] pushed it out; [96.2a] closing the check valve before
// [96.3a] tripped the switch; [101.1a] showing the return before [101.2a] the
// advance.
TEST_F(AnimationMotion, SubAnimationsTellTheStoryInNumberOrder) {
    // An event: a part moving one way (see `way`: +1 along growing x, y or
    // picture number).
    struct Event {
        int topic;
        const char* part;
        int direction;
    };
    // The lowest sub-number whose animation shows the event; 0 for none.
    const auto first_showing = [&](const Event& e) {
        const Part& part = named(e.topic, e.part);
        for (int sub = 1; sub <= 9; ++sub) {
            const std::string key = std::to_string(e.topic) + "." + std::to_string(sub) + "a";
            if (positions.count(key) == 0) continue;
            const Pass steps = steps_of(pass(key), part);
            for (std::size_t i = 1; i < steps.size(); ++i)
                if (way(steps[i - 1], steps[i], e.topic) == e.direction) return sub;
        }
        return 0;
    };
    struct Order {
        Event before;
        Event after;
    };
    const Order orders[] = {
        {{62, "adjusting screw", 1}, {62, "pilot poppet", -1}},
        {{62, "pilot poppet", -1}, {62, "main spool", -1}},
        {{62, "main spool", -1}, {62, "pilot poppet", 1}},
        {{62, "pilot poppet", 1}, {62, "main spool", 1}},
        {{87, "rod", 1}, {87, "3/2-way valve", -1}},
        {{87, "3/2-way valve", -1}, {87, "oil pushed out to the tank", 1}},
        {{87, "oil pushed out to the tank", 1}, {87, "tank level", -1}},
        {{96, "pressure switch", 1}, {96, "check valve", 1}},
        {{96, "check valve", 1}, {96, "discharge", 1}},
        {{101, "rod", 1}, {101, "rod", -1}},
        {{77, "spool", 1}, {77, "rod", 1}},
        {{77, "rod", 1}, {77, "spool", -1}},
        {{77, "spool", -1}, {77, "rod", -1}},
        {{53, "rod", 1}, {53, "spool", 1}},
        {{52, "spool", -1}, {52, "spool", 1}},
    };
    for (const Order& o : orders) {
        const int before = first_showing(o.before);
        const int after = first_showing(o.after);
        EXPECT_GT(before, 0) << "no sub-animation of " << o.before.topic << " moves the "
                             << o.before.part << " that way";
        EXPECT_GT(after, 0) << "no sub-animation of " << o.after.topic << " moves the "
                            << o.after.part << " that way";
        EXPECT_LE(before, after) << "[" << o.after.topic << "." << after << "a] moves the "
                                 << o.after.part << " before [" << o.before.topic << "." << before
                                 << "a] moves the " << o.before.part;
    }
    // [96.2a] and [96.3a] stand in the table as the course has always had
    // them, [96.2a] first; the switch trips in [96.2a].
    EXPECT_LT(positions.at("96.2a"), positions.at("96.3a"));
    EXPECT_FALSE(steps_of(pass("96.2a"), named(96, "pressure switch")).empty());
    EXPECT_FALSE(steps_of(pass("96.3a"), named(96, "check valve")).empty());
}

// [103a], [103.3a]: the pressure builds behind B before B's stroke; each
// cylinder's rod runs back along its own row, B first.
TEST_F(AnimationMotion, SequenceCylindersReturnAlongTheirOwnRows) {
    const Part& a = named(103, "cylinder A");
    const Part& b = named(103, "cylinder B");
    const Part& pressure = named(103, "pressure behind B");
    const Pass& whole = pass("103a");
    const std::vector<Stroke> a_strokes = strokes_of(whole, a);
    const std::vector<Stroke> b_strokes = strokes_of(whole, b);
    ASSERT_EQ(a_strokes.size(), 2u);
    ASSERT_EQ(b_strokes.size(), 2u);
    expect_one_row(steps_of(whole, a), a.what);
    expect_one_row(steps_of(whole, b), b.what);
    EXPECT_LT(a_strokes[0].to, first_index(whole, pressure)) << "A runs out first";
    EXPECT_LT(last_index(whole, pressure, b_strokes[0].from), b_strokes[0].from);
    EXPECT_LT(b_strokes[0].to, first_move(whole, b, b_strokes[1])) << "B returns once it is out";
    EXPECT_LE(first_move(whole, b, b_strokes[1]), first_move(whole, a, a_strokes[1]))
        << "A returns before B";
    const Pass& part_two = pass("103.2a");
    EXPECT_LT(first_index(part_two, pressure), first_index(part_two, b))
        << "[103.2a] B moves before the pressure builds";
    for (const Part* rod : {&a, &b})
        EXPECT_EQ(strokes_of(pass("103.3a"), *rod).size(), 1u) << "[103.3a] " << rod->what;
}

// [87a], [87.3a] to [87.5a]: one rod on one row, out and back to where it
// started; the oil the piston pushes out moves with it, down through the
// valve, and the tank fills as that oil arrives.
TEST_F(AnimationMotion, SingleActingRodRunsOutAndBackOnOneRow) {
    const Part& rod = named(87, "rod");
    const Part& oil = named(87, "oil pushed out to the tank");
    const Part& tank = named(87, "tank level");
    const Pass& whole = pass("87a");
    const Pass steps = steps_of(whole, rod);
    expect_one_row(steps, rod.what);
    EXPECT_EQ(steps.back().x, steps.front().x);
    const Pass pushed = steps_of(whole, oil);
    ASSERT_GE(pushed.size(), 2u);
    for (std::size_t i = 1; i < pushed.size(); ++i)
        EXPECT_GT(pushed[i].y, pushed[i - 1].y) << oil.what << " flows up at " << i;
    for (const char* key : {"87.3a", "87.4a", "87.5a"}) {
        EXPECT_FALSE(steps_of(pass(key), rod).empty()) << "[" << key << "] the rod stands";
        EXPECT_FALSE(steps_of(pass(key), oil).empty()) << "[" << key << "] the oil stands";
    }
    EXPECT_FALSE(steps_of(pass("87.5a"), tank).empty()) << "[87.5a] the tank does not fill";
}

// [52a]: after the shift to the left the spool returns to the centre and
// the pump runs against the blocked ports, then it shifts to the right; the
// oil walks to port A and to port B alike.
TEST_F(AnimationMotion, ClosedCentreSpoolReturnsToTheCentreAndHolds) {
    const Pass& p = pass("52a");
    const Part& spool = named(52, "spool");
    const std::vector<Stroke> strokes = strokes_of(p, spool);
    ASSERT_EQ(strokes.size(), 2u) << "the spool moves left, then right through the centre";
    const Pass steps = steps_of(p, spool);
    const Shown& left = p[static_cast<std::size_t>(strokes[0].to)];
    const Shown& right = steps.back();
    // The closed centre: the spool's hold between the two ends.
    int centre = -1;
    for (int i = strokes[1].from; i <= strokes[1].to; ++i) {
        const Shown& s = p[static_cast<std::size_t>(i)];
        if (shows(spool, s.file) && is_hold(s) && s.x > left.x && s.x < right.x) centre = i;
    }
    ASSERT_GE(centre, 0) << "the spool does not hold in the centre";
    EXPECT_NEAR(p[static_cast<std::size_t>(centre)].x, (left.x + right.x) / 2, 2)
        << "the spool stops away from the centre";
    const Part& pump = named(52, "pump");
    const int pump_after = first_index(p, pump, centre);
    EXPECT_GE(pump_after, 0);
    EXPECT_LT(pump_after, first_index(p, spool, centre + 1))
        << "the pump does not run against the blocked ports";
    for (const Part* port : {&named(52, "oil to port A"), &named(52, "oil to port B")}) {
        const Pass oil = steps_of(p, *port);
        ASSERT_GE(oil.size(), 3u) << port->what;
        for (std::size_t i = 1; i < oil.size(); ++i)
            EXPECT_LT(oil[i].y, oil[i - 1].y) << port->what << " does not walk to its port";
    }
}

// [53a]: the rod runs out with the first state's flows, the actuator pushes
// the spool over, the rod runs back with the second state's, and the spring
// pushes the spool home; both return flows run down to the same tank.
TEST_F(AnimationMotion, SpoolValveDrivesTheCylinderBothWays) {
    const Pass& p = pass("53a");
    const Part& rod = named(53, "rod");
    const Part& spool = named(53, "spool");
    const std::vector<Stroke> rod_strokes = strokes_of(p, rod);
    const std::vector<Stroke> spool_strokes = strokes_of(p, spool);
    ASSERT_EQ(rod_strokes.size(), 2u);
    ASSERT_EQ(spool_strokes.size(), 2u);
    EXPECT_LT(rod_strokes[0].to, first_move(p, spool, spool_strokes[0]));
    EXPECT_LT(spool_strokes[0].to, first_move(p, rod, rod_strokes[1]));
    EXPECT_LT(rod_strokes[1].to, first_move(p, spool, spool_strokes[1]));
    const Pass b_to_tank = steps_of(p, named(53, "oil from B to the tank"));
    const Pass a_to_tank = steps_of(p, named(53, "oil from A to the tank"));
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
// flows in and drives the rod out, the rod brakes in its cushion while the
// pressure rises, the valve switches back and the pressure falls, the oil
// drives the rod home.
TEST_F(AnimationMotion, DoubleActingCylinderTellsItsStoryInOrder) {
    const struct {
        const char* key;
        const char* part;
    } story[] = {{"77.1a", "spool"},
                 {"77.2a", "oil into the cap end"},
                 {"77.3a", "end cushion"},
                 {"77.4a", "solenoid"},
                 {"77.5a", "oil into the rod end"}};
    const Pass& whole = pass("77a");
    int previous = -1;
    for (const auto& chapter : story) {
        const Part& part = named(77, chapter.part);
        EXPECT_FALSE(steps_of(pass(chapter.key), part).empty())
            << "[" << chapter.key << "] does not show the " << part.what;
        const int at = first_index(whole, part, previous + 1);
        EXPECT_GT(at, previous) << "[77a] shows the " << part.what << " out of order";
        previous = std::max(previous, at);
    }
    const Pass gauge = steps_of(whole, named(77, "pressure gauge"));
    ASSERT_FALSE(gauge.empty());
    EXPECT_EQ(picture_number(gauge.back().file, 77), named(77, "pressure gauge").first);
}

// [5a]: the suction draws from the tank the rod-end oil returns to.
TEST_F(AnimationMotion, ReturnOilRunsFromTheCylinderToTheTank) {
    const Pass& p = pass("5a");
    const Pass suction = steps_of(p, named(5, "suction"));
    const Pass cylinder = steps_of(p, named(5, "piston"));
    const Pass back = steps_of(p, named(5, "rod-end oil"));
    ASSERT_FALSE(suction.empty());
    ASSERT_FALSE(cylinder.empty());
    ASSERT_FALSE(back.empty());
    double nearest = 1e9;
    for (const Shown& c : cylinder) nearest = std::min(nearest, distance(back.front(), c));
    EXPECT_LE(nearest, 40.0) << "the return starts away from the cylinder";
    EXPECT_LE(distance(back.back(), suction.front()), 12.0) << "the return never reaches the tank";
}

// [96a], [96.1a], [96.4a]: the pump motor turns while the pump charges the
// accumulator, not while it discharges; the discharge starts at the
// accumulator and its consumer's return oil ends at the tank.
TEST_F(AnimationMotion, AccumulatorChargesWithThePumpAndDischargesToTheTank) {
    const Part& motor = named(96, "pump motor");
    const Part& charging = named(96, "charging oil");
    const Part& bladder = named(96, "gas bladder");
    const Part& discharge = named(96, "discharge");
    const Part& back = named(96, "consumer's return oil");
    const Part& tank = named(96, "tank level");
    EXPECT_FALSE(steps_of(pass("96.1a"), motor).empty()) << "[96.1a] charges with the pump still";
    EXPECT_TRUE(steps_of(pass("96.4a"), motor).empty())
        << "[96.4a] turns the pump while discharging";
    const Pass& whole = pass("96a");
    ASSERT_GE(first_index(whole, motor), 0);
    EXPECT_EQ(first_index(whole, charging), first_index(whole, motor) + 1)
        << "charging does not start right after the motor's first step";
    for (int i = first_index(whole, discharge); i <= last_index(whole, back); ++i)
        EXPECT_FALSE(shows(motor, whole[static_cast<std::size_t>(i)].file));
    const Pass out = steps_of(whole, discharge);
    const Pass bladder_steps = steps_of(whole, bladder);
    ASSERT_FALSE(out.empty());
    ASSERT_FALSE(bladder_steps.empty());
    EXPECT_LE(distance(out.front(), bladder_steps.front()), 20.0)
        << "the discharge starts away from the accumulator";
    const Pass returned = steps_of(whole, back);
    const Pass level = steps_of(whole, tank);
    ASSERT_FALSE(returned.empty());
    ASSERT_FALSE(level.empty());
    EXPECT_LE(distance(returned.back(), level.front()), 20.0)
        << "the return oil ends at " << returned.back().x << ", " << returned.back().y
        << ", short of the tank";
}

}  // namespace
}  // namespace zq::test
