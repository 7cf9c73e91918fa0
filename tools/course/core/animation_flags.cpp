#include "tools/course/core/animation_flags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

std::string one_place(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string position(std::int64_t x, std::int64_t y) {
    return number(x) + ", " + number(y);
}

std::string where(const PreviewStep& step) {
    return step.file + " at " + position(step.x, step.y);
}

std::string step_number(int step) {
    return "step " + number(step + 1);
}

// Adds a flag, or widens the one before when it flags the step before for
// the same reason, so that a stretch gone wrong reads as one flag.
void add(std::vector<Flag>& flags, FlagKind kind, int step, const std::string& text,
         bool widen = true) {
    if (widen && !flags.empty() && flags.back().kind == kind && flags.back().last + 1 == step) {
        flags.back().last = step;
        return;
    }
    flags.push_back({kind, step, step, text, ""});
}

bool is_slip(const Storyboard& board, std::size_t step) {
    return board.slip_at(static_cast<int>(step)) != nullptr;
}

// ---- Steps that left their walk ----

std::string walk_of(const Move& stride) {
    return "its walk of " + position(stride.dx, stride.dy) + " a step";
}

void slips(const std::vector<PreviewStep>& steps, const Storyboard& board,
           std::vector<Flag>& flags) {
    for (const Slip& slip : board.slips) {
        const PreviewStep& step = steps[at(slip.step)];
        const std::int64_t ex = slip.x - step.x, ey = slip.y - step.y;
        const std::string belongs = ", which puts it at " + position(slip.x, slip.y);
        std::string text = where(step);
        switch (slip.how) {
            case Slip::How::off_its_walk: {
                const Move& r = slip.stride;
                // Along the walk when the slip is parallel to its move,
                // across it when square to it.
                const double cross = static_cast<double>(ex) * static_cast<double>(r.dy) -
                                     static_cast<double>(ey) * static_cast<double>(r.dx);
                const double dot = static_cast<double>(ex) * static_cast<double>(r.dx) +
                                   static_cast<double>(ey) * static_cast<double>(r.dy);
                const char* way = cross == 0 ? " along " : dot == 0 ? " across " : " off ";
                text +=
                    " slipped " + one_place(distance(ex, ey)) + " px" + way + walk_of(r) + belongs;
                break;
            }
            case Slip::How::swapped:
                // Both steps of a swap are flagged as one stretch.
                if (slip.partner < slip.step) continue;
                text += " changed places with " + step_number(slip.partner) + " at " +
                        position(steps[at(slip.partner)].x, steps[at(slip.partner)].y) + ": " +
                        walk_of(slip.stride) + " puts it at " + position(slip.x, slip.y);
                add(flags, FlagKind::slip, slip.step, text, false);
                flags.back().last = slip.partner;
                continue;
            case Slip::How::doubled:
                text += " shows the place of " + step_number(slip.before) +
                        " again: " + walk_of(slip.stride) + belongs;
                break;
            case Slip::How::away_from_its_place:
                text += " stands once " + one_place(distance(ex, ey)) + " px from " +
                        position(slip.x, slip.y) + ", where its picture stands before and after";
                break;
            case Slip::How::out_of_its_path:
                text += " jumps out of its path";
                if (slip.before >= 0) {
                    const PreviewStep& left = steps[at(slip.before)];
                    text += ", " +
                            one_place(distance(std::int64_t{step.x} - left.x,
                                               std::int64_t{step.y} - left.y)) +
                            " px from " + step_number(slip.before) + " at " +
                            position(left.x, left.y);
                }
                break;
        }
        add(flags, FlagKind::slip, slip.step, text, false);
    }
}

// ---- Where the parts stand ----

// How far `p` lies beside the segment from `a` to `b`, where it lies along
// it; negative when it lies before or beyond the segment's ends.
double beside(const Place& p, const Place& a, const Place& b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return -1;
    const double along = (px * dx + py * dy) / length;
    if (along < 0 || along > length) return -1;
    return std::abs(px * dy - py * dx) / length;
}

// Steps of each path that come back beside the line the path drew before,
// off it by more than a near place and less than a jump: a stretch walked on
// the wrong row. Steps that slipped draw no line; a step given another
// part's picture draws the line of the walk it stands in.
void off_path(const std::vector<PreviewStep>& steps, const Storyboard& board,
              const std::map<int, std::string>& foreign, std::vector<Flag>& flags) {
    // The lines drawn so far by each path and by each picture (a picture
    // that recurs along its part's path draws it too, whichever part the
    // steps tell it to).
    std::map<std::string, int> picture_track;
    const auto track_of_picture = [&](const std::string& file) {
        const auto [found, added] =
            picture_track.emplace(file, board.path_count + static_cast<int>(picture_track.size()));
        return found->second;
    };
    // Each line between two places once, whichever way and however often it
    // was walked.
    std::vector<std::set<std::pair<int, int>>> segments;
    std::vector<int> previous;
    std::vector<std::set<int>> visited;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (is_slip(board, i)) continue;
        const int place = board.place_of_step[i];
        const auto given = foreign.find(static_cast<int>(i));
        const int tracks[] = {
            board.path_of_step[i],
            track_of_picture(given != foreign.end() ? given->second : steps[i].file)};
        const std::size_t needed = at(board.path_count) + picture_track.size();
        segments.resize(needed);
        previous.resize(needed, -1);
        visited.resize(needed);
        // Per line drawn, the smallest distance beside it, and whether the
        // place lies on it: a part back on its line is where it belongs.
        for (const int track : tracks) {
            const int before = previous[at(track)];
            double off_by = 0;
            bool on_line = !visited[at(track)].insert(place).second;
            for (const auto& [a, b] : segments[at(track)]) {
                if (a == place || b == place || a == before || b == before) continue;
                const double off =
                    beside(board.places[at(place)], board.places[at(a)], board.places[at(b)]);
                if (off < 0) continue;
                on_line = on_line || off <= 0.5;
                if (off > near_places_distance && off <= jump_distance &&
                    (off_by == 0 || off < off_by))
                    off_by = off;
            }
            if (off_by > 0 && !on_line) {
                add(flags, FlagKind::off_path, static_cast<int>(i),
                    where(steps[i]) + " runs " + one_place(off_by) + " px beside the line its " +
                        (track == tracks[0] ? "path" : "picture") + " drew before");
                break;
            }
        }
        for (const int track : tracks) {
            const int before = previous[at(track)];
            if (before >= 0 && before != place &&
                distance(board.places[at(before)], board.places[at(place)]) <= jump_distance)
                segments[at(track)].insert({std::min(before, place), std::max(before, place)});
            previous[at(track)] = place;
        }
    }
}

// A part that stood still (held a place, or showed it two steps or more),
// then moves a pixel or three unlike the move before or after it, was likely
// meant to stay, or to start where it stood. A slow walk moves as far at
// each step, a hold in its course or not.
void near_places(const std::vector<PreviewStep>& steps, const Storyboard& board,
                 std::vector<Flag>& flags) {
    struct Arrival {
        int step;  // the first step at the place
        std::int64_t x, y;
        bool stood;
    };
    std::vector<std::vector<Arrival>> arrivals(at(board.path_count));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A step that slipped counts where its walk puts it.
        const Slip* slip = board.slip_at(static_cast<int>(i));
        if (slip != nullptr && !slip->placed) continue;
        const std::int64_t x = slip ? slip->x : steps[i].x, y = slip ? slip->y : steps[i].y;
        auto& path = arrivals[at(board.path_of_step[i])];
        const bool held = steps[i].delay >= hold_delay;
        if (!path.empty() && path.back().x == x && path.back().y == y)
            path.back().stood = true;
        else
            path.push_back({static_cast<int>(i), x, y, held});
    }
    for (const auto& path : arrivals) {
        const auto move = [&](std::size_t k) {
            return Move{path[k].x - path[k - 1].x, path[k].y - path[k - 1].y};
        };
        for (std::size_t k = 1; k < path.size(); ++k) {
            const double d = distance(move(k).dx, move(k).dy);
            if (!path[k - 1].stood || d > near_places_distance ||
                board.slip_at(path[k].step) != nullptr)
                continue;
            if ((k >= 2 && move(k - 1) == move(k)) ||
                (k + 1 < path.size() && move(k + 1) == move(k)))
                continue;
            add(flags, FlagKind::near_places, path[k].step,
                where(steps[at(path[k].step)]) + " stands " + one_place(d) + " px from " +
                    steps[at(path[k - 1].step)].file + " at " +
                    position(path[k - 1].x, path[k - 1].y) + ", where its part stood before",
                false);
        }
    }
}

// Per path, its steps that did not slip.
std::vector<std::vector<int>> steps_of_paths(const std::vector<PreviewStep>& steps,
                                             const Storyboard& board) {
    std::vector<std::vector<int>> paths(at(board.path_count));
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (!is_slip(board, i)) paths[at(board.path_of_step[i])].push_back(static_cast<int>(i));
    return paths;
}

// A step in the middle of a walk of one picture (a step of it on either
// side along its path, and one more before or after) that shows another
// picture: one that stands elsewhere and never at this place. The step was
// given another part's picture.
std::map<int, std::string> foreign_pictures(const std::vector<PreviewStep>& steps,
                                            const Storyboard& board, std::vector<Flag>& flags) {
    std::map<int, std::string> foreign;             // step -> the picture of the walk it stands in
    std::map<std::string, std::vector<int>> shown;  // per picture, its steps
    for (std::size_t i = 0; i < steps.size(); ++i)
        shown[steps[i].file].push_back(static_cast<int>(i));
    for (const auto& path : steps_of_paths(steps, board)) {
        for (std::size_t j = 1; j + 1 < path.size(); ++j) {
            const PreviewStep& step = steps[at(path[j])];
            const std::string& walk = steps[at(path[j - 1])].file;
            if (walk == step.file) continue;
            const bool inside = steps[at(path[j + 1])].file == walk &&
                                ((j >= 2 && steps[at(path[j - 2])].file == walk) ||
                                 (j + 2 < path.size() && steps[at(path[j + 2])].file == walk));
            int elsewhere = -1;
            bool here_too = false;
            for (const int s : shown[step.file]) {
                if (s == path[j]) continue;
                if (steps[at(s)].x == step.x && steps[at(s)].y == step.y) here_too = true;
                if (elsewhere < 0) elsewhere = s;
            }
            if (!inside || here_too || elsewhere < 0) continue;
            foreign[path[j]] = walk;
            add(flags, FlagKind::track, path[j],
                where(step) + " shows in the walk of " + picture_label(walk) +
                    ", where it never stands otherwise; it stands at " +
                    position(steps[at(elsewhere)].x, steps[at(elsewhere)].y) + " (" +
                    step_number(elsewhere) + ")",
                false);
        }
    }
    return foreign;
}

// The pictures a part shows at one place, in the order they first show
// there, which a part that turns in place keeps: each next step of its path
// at that place shows the same picture, or the next in that order, going
// round at the end, or the one before when the part turns back: after
// showing one picture twice, as a turning part that stops and reverses, or
// where a phase ends on its first or last picture, as a valve that switched
// runs back through its pictures on its return stroke and a motor is
// reversed. A
// step that breaks it is flagged; two neighbours that break it only because
// they changed places are flagged together. Only places where a part turns
// count: its path shows two pictures there one after the other. A step that
// slipped counts at the place its walk puts it; one given another part's
// picture does not count.
void picture_order(const std::vector<PreviewStep>& steps, const Storyboard& board,
                   const std::map<int, std::string>& foreign, std::vector<Flag>& flags) {
    using Spot = std::tuple<int, std::int64_t, std::int64_t>;  // a path and a place
    std::map<Spot, std::vector<int>> turns;
    std::set<Spot> turning;  // where a path shows two pictures one after the other
    std::map<int, Spot> last_of_path;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Slip* slip = board.slip_at(static_cast<int>(i));
        if ((slip != nullptr && !slip->placed) || foreign.count(static_cast<int>(i)) > 0) continue;
        const std::int64_t x = slip ? slip->x : steps[i].x, y = slip ? slip->y : steps[i].y;
        const Spot spot{board.path_of_step[i], x, y};
        auto& shown = turns[spot];
        const auto last = last_of_path.find(board.path_of_step[i]);
        if (last != last_of_path.end() && last->second == spot && !shown.empty() &&
            steps[at(shown.back())].file != steps[i].file)
            turning.insert(spot);
        last_of_path[board.path_of_step[i]] = spot;
        shown.push_back(static_cast<int>(i));
    }
    enum class Way { either, forward, backward };
    for (const auto& turn : turns) {
        // Not a structured binding: clang 14 cannot capture one in the lambdas below.
        const auto& shown = turn.second;
        if (turning.count(turn.first) == 0) continue;
        std::vector<std::string> order;
        for (const int s : shown)
            if (std::find(order.begin(), order.end(), steps[at(s)].file) == order.end())
                order.push_back(steps[at(s)].file);
        const std::size_t n = order.size();
        if (n < 3) continue;
        const auto rank = [&](std::size_t k) {
            return static_cast<std::size_t>(
                std::find(order.begin(), order.end(), steps[at(shown[k])].file) - order.begin());
        };
        // Whether picture b may follow picture a when the part turns `way`,
        // and which way it turns then.
        const auto follows = [n](std::size_t a, std::size_t b, Way way, Way& then) {
            if (a == b) {
                then = Way::either;
                return true;
            }
            if ((a + 1) % n == b && way != Way::backward) {
                then = Way::forward;
                return true;
            }
            if ((b + 1) % n == a && way != Way::forward) {
                then = Way::backward;
                return true;
            }
            return false;
        };
        std::string sequence;
        for (const std::string& file : order)
            sequence += (sequence.empty() ? "" : ", ") + picture_label(file);
        std::size_t previous = rank(0);
        Way way = Way::forward;
        for (std::size_t k = 1; k < shown.size(); ++k) {
            const std::size_t b = rank(k);
            Way then = way;
            const bool at_an_end = previous == 0 || previous + 1 == n;
            if (follows(previous, b, way, then) ||
                (at_an_end && phase_ends_between(steps, shown[k - 1], shown[k]) &&
                 follows(previous, b, Way::either, then))) {
                previous = b;
                way = then;
                continue;
            }
            const PreviewStep& step = steps[at(shown[k])];
            // The next two swapped: c, then b, would have kept the order.
            Way first = way, second = way, third = way;
            if (k + 1 < shown.size() && follows(previous, rank(k + 1), way, first) &&
                follows(rank(k + 1), b, first, second) &&
                (k + 2 >= shown.size() || follows(b, rank(k + 2), second, third))) {
                add(flags, FlagKind::order, shown[k],
                    where(step) + " and " + step_number(shown[k + 1]) +
                        " show their pictures the wrong way round: its part's pictures there "
                        "first showed in the order " +
                        sequence,
                    false);
                flags.back().last = shown[k + 1];
                previous = b;
                way = second;
                ++k;
                continue;
            }
            add(flags, FlagKind::order, shown[k],
                where(step) + " follows " + picture_label(steps[at(shown[k - 1])].file) +
                    " out of the order its part's pictures there first showed in: " + sequence,
                false);
            previous = b;
            way = Way::either;
        }
    }
}

// ---- The course's rhythm ----

// The parts as timing sees them: one per picture, pictures that follow one
// another at one place of a path within a phase (a part turning in place)
// together.
class Parts {
public:
    // A step given another part's picture counts with the walk it stands in.
    Parts(const std::vector<PreviewStep>& steps, const Storyboard& board,
          const std::map<int, std::string>& foreign) {
        for (const PreviewStep& step : steps) id(step.file);
        std::vector<int> phase_of(steps.size(), 0);
        for (std::size_t p = 0; p < board.phases.size(); ++p)
            for (int s = board.phases[p].first; s <= board.phases[p].last; ++s)
                phase_of[at(s)] = static_cast<int>(p);
        for (const auto& path : steps_of_paths(steps, board))
            for (std::size_t k = 1; k < path.size(); ++k)
                if (board.place_of_step[at(path[k - 1])] == board.place_of_step[at(path[k])] &&
                    phase_of[at(path[k - 1])] == phase_of[at(path[k])])
                    join(id(steps[at(path[k - 1])].file), id(steps[at(path[k])].file));
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto given = foreign.find(static_cast<int>(i));
            of_step_.push_back(root(id(given != foreign.end() ? given->second : steps[i].file)));
        }
    }
    int of(int step) const { return of_step_[at(step)]; }

private:
    int id(const std::string& file) {
        const auto [found, added] = ids_.emplace(file, static_cast<int>(parent_.size()));
        if (added) parent_.push_back(found->second);
        return found->second;
    }
    int root(int i) {
        while (parent_[at(i)] != i) i = parent_[at(i)] = parent_[at(parent_[at(i)])];
        return i;
    }
    void join(int a, int b) { parent_[at(root(a))] = root(b); }

    std::map<std::string, int> ids_;
    std::vector<int> parent_;
    std::vector<int> of_step_;
};

std::string delay_of(int delay) {
    return "delay " + number(delay);
}

std::string holds() {
    return number(rhythm::shortest_hold) + " to " + number(ZQ_ANM_STEP_DELAY_MAX);
}

// A delay between the longest move and the shortest hold.
void between(const std::vector<PreviewStep>& steps, std::vector<Flag>& flags) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int d = steps[i].delay;
        if (d > rhythm::longest_motion_delay && d < rhythm::shortest_hold) {
            add(flags, FlagKind::between, static_cast<int>(i),
                steps[i].file + ": " + delay_of(d) + " lies between the moves' " +
                    number(ZQ_ANM_STEP_DELAY_MIN) + " to " + number(rhythm::longest_motion_delay) +
                    " and the holds' " + holds(),
                false);
        }
    }
}

// Within one phase each part moves at one delay, and the parts of a phase
// take turns from its start to its hold. A part that changes its delay, or
// parts that follow one another without sharing the phase, show two phases
// run into one: the step where the first ends lost its hold. A single step
// of a run at another delay is uneven.
void phases(const std::vector<PreviewStep>& steps, const Storyboard& board, const Parts& parts,
            std::vector<Flag>& flags) {
    for (const StoryPhase& phase : board.phases) {
        const bool held = steps[at(phase.last)].delay >= hold_delay;
        if (!held) {
            add(flags, FlagKind::no_hold, phase.last,
                where(steps[at(phase.last)]) + " ends the pass with " +
                    delay_of(steps[at(phase.last)].delay) + ": its last phase, from " +
                    step_number(phase.first) + ", has no closing hold of " + holds(),
                false);
        }
        const int moving_last = held ? phase.last - 1 : phase.last;
        std::set<int> lost;  // steps flagged for a lost hold
        // Parts that follow one another: the parts of the phase up to a step
        // and after it share none (no part seen so far comes again after
        // it), each side showing one of them two steps or more.
        std::map<int, int> last_of, total, seen;
        for (int s = phase.first; s <= phase.last; ++s) {
            last_of[parts.of(s)] = s;
            ++total[parts.of(s)];
        }
        int reach = phase.first;
        for (int k = phase.first; k < phase.last; ++k) {
            reach = std::max(reach, last_of[parts.of(k)]);
            ++seen[parts.of(k)];
            if (reach > k || seen[parts.of(k)] < 2 || total[parts.of(k + 1)] < 2 ||
                !lost.insert(k).second)
                continue;
            add(flags, FlagKind::no_hold, k,
                "two phases run into one at " + where(steps[at(k)]) +
                    ": its part's steps end here with " + delay_of(steps[at(k)].delay) +
                    ", not a hold of " + holds() + ", and " + step_number(k + 1) +
                    " goes on with other pictures",
                false);
        }
        // Each part's steps in the phase, its hold left out.
        std::map<int, std::vector<int>> of_part;
        for (int s = phase.first; s <= moving_last; ++s) of_part[parts.of(s)].push_back(s);
        for (const auto& entry : of_part) {
            // Not a structured binding: clang 14 cannot capture one in the lambdas below.
            const auto& own = entry.second;
            // Runs of one delay: [start, end) into `own`.
            std::vector<std::pair<std::size_t, std::size_t>> runs;
            for (std::size_t k = 0; k < own.size(); ++k) {
                if (k == 0 || steps[at(own[k])].delay != steps[at(own[k - 1])].delay)
                    runs.push_back({k, k + 1});
                else
                    runs.back().second = k + 1;
            }
            const auto delay = [&](std::size_t r) { return steps[at(own[runs[r].first])].delay; };
            for (std::size_t r = 1; r < runs.size(); ++r) {
                const bool single = runs[r].second - runs[r].first == 1;
                const int s = own[runs[r].first];
                if (lost.count(s) > 0) continue;
                if (single && (r + 1 == runs.size() || delay(r - 1) == delay(r + 1))) {
                    add(flags, FlagKind::uneven, s,
                        where(steps[at(s)]) + ": " + delay_of(delay(r)) + " differs from the " +
                            delay_of(delay(r - 1)) + " of the rest of its part's run",
                        false);
                    if (r + 1 < runs.size()) ++r;
                    continue;
                }
                // A lone step between two other delays is the one that lost
                // its hold; otherwise the last step before the change.
                const int ends = single ? s : own[runs[r].first - 1];
                if (single) ++r;
                if (!lost.insert(ends).second) continue;
                const int goes_on = own[runs[std::min(r, runs.size() - 1)].first];
                add(flags, FlagKind::no_hold, ends,
                    "two phases run into one at " + where(steps[at(ends)]) +
                        ": its part moves at " + delay_of(steps[at(ends)].delay) + " here and at " +
                        delay_of(steps[at(goes_on)].delay) + " from " + step_number(goes_on) +
                        ", with no hold of " + holds() + " between",
                    false);
            }
        }
    }
}

// Whether step `h` closes another animation of the course, which ends on
// the same hold after one of the same two steps; a mistake elsewhere in the
// stretch they share leaves it that animation's closing hold.
bool closes_an_animation(const std::vector<PreviewStep>& steps, int h,
                         std::span<const std::vector<PreviewStep>> course) {
    const auto same = [](const PreviewStep& a, const PreviewStep& b) {
        return a.file == b.file && a.x == b.x && a.y == b.y && a.delay == b.delay;
    };
    for (const std::vector<PreviewStep>& other : course) {
        const std::size_t n = other.size();
        if (n < 3 || h < 2 || &other == &steps) continue;
        if (same(other[n - 1], steps[at(h)]) &&
            (same(other[n - 2], steps[at(h - 1)]) || same(other[n - 3], steps[at(h - 2)])))
            return true;
    }
    return false;
}

// A hold in the middle of a run: the part holds one step and then goes on
// the same way at the same delay as before it, which a step of the run set to
// a hold's delay leaves. A hold that closes another animation the course
// plays on its own is that animation's closing hold, whatever comes after.
void held_mid_run(const std::vector<PreviewStep>& steps, const Storyboard& board,
                  const Parts& parts, std::span<const std::vector<PreviewStep>> course,
                  std::vector<Flag>& flags) {
    for (std::size_t p = 0; p + 1 < board.phases.size(); ++p) {
        const int h = board.phases[p].last;
        if (closes_an_animation(steps, h, course)) continue;
        const int part = parts.of(h);
        // The part's last steps before the hold in its phase (four, for its
        // pace; two, for its move and delay) and two after it.
        std::vector<int> paced, after;
        for (int s = h - 1; s >= board.phases[p].first && paced.size() < 4; --s)
            if (parts.of(s) == part && !is_slip(board, at(s))) paced.insert(paced.begin(), s);
        for (int s = h + 1; s < static_cast<int>(steps.size()) && after.size() < 2; ++s)
            if (parts.of(s) == part && !is_slip(board, at(s))) after.push_back(s);
        if (paced.size() < 2 || after.size() < 2) continue;
        // The run goes on at its own pace: the part's next step comes no
        // later after the hold than three times the longest gap between its
        // steps before it, where other parts take their turns.
        int gap = h - paced.back();
        for (std::size_t k = 1; k < paced.size(); ++k) gap = std::max(gap, paced[k] - paced[k - 1]);
        if (after[0] - h > 3 * gap) continue;
        const std::vector<int> before(paced.end() - 2, paced.end());
        const int d = steps[at(before[0])].delay;
        if (steps[at(before[1])].delay != d || steps[at(after[0])].delay != d ||
            steps[at(after[1])].delay != d || after[1] > board.phases[p + 1].last)
            continue;
        const auto step_move = [&](int a, int b) {
            return Move{std::int64_t{steps[at(b)].x} - steps[at(a)].x,
                        std::int64_t{steps[at(b)].y} - steps[at(a)].y};
        };
        const Move r = step_move(before[0], before[1]);
        if (!(step_move(before[1], h) == r) || !(step_move(h, after[0]) == r) ||
            !(step_move(after[0], after[1]) == r))
            continue;
        add(flags, FlagKind::uneven, h,
            where(steps[at(h)]) + " is held " + one_place(preview_seconds(steps[at(h)].delay)) +
                " s in the middle of its part's run, which moves on the same way at " +
                delay_of(d) + " before and after it",
            false);
    }
}

void out_of_range(const std::vector<PreviewStep>& steps, std::vector<Flag>& flags) {
    struct Range {
        const char* name;
        int PreviewStep::*value;
        int low, high;
    };
    const Range ranges[] = {
        {"x", &PreviewStep::x, ZQ_ANM_STEP_X_MIN, ZQ_ANM_STEP_X_MAX},
        {"y", &PreviewStep::y, ZQ_ANM_STEP_Y_MIN, ZQ_ANM_STEP_Y_MAX},
        {"delay", &PreviewStep::delay, ZQ_ANM_STEP_DELAY_MIN, ZQ_ANM_STEP_DELAY_MAX}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const Range& range : ranges) {
            const int value = steps[i].*range.value;
            if (value < range.low || value > range.high) {
                add(flags, FlagKind::out_of_range, static_cast<int>(i),
                    steps[i].file + ": " + range.name + " " + number(value) + " lies outside " +
                        number(range.low) + " to " + number(range.high),
                    false);
            }
        }
    }
}

}  // namespace

const char* flag_name(FlagKind kind) {
    switch (kind) {
        case FlagKind::slip:
            return "slip";
        case FlagKind::near_places:
            return "near";
        case FlagKind::off_path:
            return "off-path";
        case FlagKind::track:
            return "track";
        case FlagKind::order:
            return "order";
        case FlagKind::between:
            return "between";
        case FlagKind::no_hold:
            return "no-hold";
        case FlagKind::uneven:
            return "uneven";
        case FlagKind::out_of_range:
            return "range";
    }
    return "";
}

std::vector<Flag> find_flags(const std::vector<PreviewStep>& steps, const Storyboard& board,
                             std::span<const std::vector<PreviewStep>> course) {
    std::vector<Flag> flags;
    slips(steps, board, flags);
    near_places(steps, board, flags);
    const auto foreign = foreign_pictures(steps, board, flags);
    off_path(steps, board, foreign, flags);
    picture_order(steps, board, foreign, flags);
    between(steps, flags);
    const Parts parts(steps, board, foreign);
    phases(steps, board, parts, flags);
    held_mid_run(steps, board, parts, course, flags);
    out_of_range(steps, flags);
    std::stable_sort(flags.begin(), flags.end(),
                     [](const Flag& a, const Flag& b) { return a.first < b.first; });
    return flags;
}

std::vector<ExpectedFlag> parse_expected_flags(std::string_view text) {
    std::vector<ExpectedFlag> list;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // "# " starts a comment; "#0" names an animation without a title key.
        if (line == "#" || line.starts_with("# ")) continue;
        const auto word = [&line] {
            const std::size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos) {
                line = {};
                return std::string();
            }
            line.remove_prefix(start);
            const std::size_t stop = std::min(line.find(' '), line.size());
            std::string found(line.substr(0, stop));
            line.remove_prefix(stop);
            return found;
        };
        ExpectedFlag flag;
        flag.line = line_number;
        flag.animation = word();
        if (flag.animation.empty()) continue;
        const std::string kind_and_step = word();
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string_view::npos) flag.reason = line.substr(start);
        const std::size_t colon = kind_and_step.find(':');
        const std::string kind = kind_and_step.substr(0, colon);
        bool known = false;
        for (const FlagKind k : flag_kinds) {
            if (kind == flag_name(k)) {
                flag.kind = k;
                known = true;
            }
        }
        const std::string step =
            colon == std::string::npos ? std::string() : kind_and_step.substr(colon + 1);
        const bool whole_number = !step.empty() && step.size() <= 6 &&
                                  step.find_first_not_of("0123456789") == std::string::npos;
        if (whole_number) flag.step = std::atoi(step.c_str());
        if (!known || flag.step < 1 || flag.reason.empty()) {
            std::string kinds;
            for (const FlagKind k : flag_kinds)
                kinds += std::string(kinds.empty() ? "" : ", ") + flag_name(k);
            throw std::runtime_error(
                "line " + number(line_number) +
                ": write ANIMATION KIND:STEP REASON, STEP from 1, KIND one of " + kinds);
        }
        list.push_back(flag);
    }
    return list;
}

std::vector<ExpectedFlag> excuse_expected(std::vector<Flag>& flags, const std::string& animation,
                                          const std::vector<ExpectedFlag>& expected) {
    std::vector<ExpectedFlag> unmatched;
    for (const ExpectedFlag& e : expected) {
        if (e.animation != animation) continue;
        bool matched = false;
        for (Flag& flag : flags) {
            if (flag.kind == e.kind && flag.first + 1 == e.step) {
                flag.reason = e.reason;
                matched = true;
            }
        }
        if (!matched) unmatched.push_back(e);
    }
    return unmatched;
}

}  // namespace zq::course
