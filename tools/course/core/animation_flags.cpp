#include "tools/course/core/animation_flags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

std::string number(int value) {
    return std::to_string(value);
}

std::string one_place(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string where(const PreviewStep& step) {
    return step.file + " at " + number(step.x) + ", " + number(step.y);
}

// Adds a flag, or widens the one before when it flags the step before for
// the same reason, so that a stretch gone wrong reads as one flag.
void add(std::vector<Flag>& flags, FlagKind kind, int step, const std::string& text) {
    if (!flags.empty() && flags.back().kind == kind && flags.back().last + 1 == step &&
        kind != FlagKind::near_places) {
        flags.back().last = step;
        return;
    }
    flags.push_back({kind, step, step, text, ""});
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
                        number(range.low) + " to " + number(range.high));
            }
        }
    }
}

void short_holds(const std::vector<PreviewStep>& steps, std::vector<Flag>& flags) {
    std::vector<double> holds;
    for (const PreviewStep& step : steps)
        if (step.delay >= hold_delay) holds.push_back(preview_seconds(step.delay));
    if (holds.size() < 2) return;
    std::sort(holds.begin(), holds.end());
    const std::size_t middle = holds.size() / 2;
    const double median =
        holds.size() % 2 == 1 ? holds[middle] : (holds[middle - 1] + holds[middle]) / 2;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double held = preview_seconds(steps[i].delay);
        if (steps[i].delay >= hold_delay && held < median / 2) {
            add(flags, FlagKind::short_hold, static_cast<int>(i),
                steps[i].file + " is held " + one_place(held) +
                    " s, under half the animation's median hold of " + one_place(median) + " s");
        }
    }
}

// How far `p` lies beside the segment from `a` to `b`, where it lies along
// it; negative when it lies before or beyond the segment's ends.
double beside(const Place& p, const Place& a, const Place& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return -1;
    const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length;
    if (along < 0 || along > length) return -1;
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

// Steps of each path that come back beside the line the path drew before,
// off it by more than a near place and less than a jump: a stretch walked on
// the wrong row.
void off_path(const std::vector<PreviewStep>& steps, const Storyboard& board,
              std::vector<Flag>& flags) {
    // The lines drawn so far by each path and by each picture (a picture
    // that recurs along its part's path draws it too, whichever part the
    // steps tell it to).
    std::map<std::string, int> picture_track;
    const auto track_of_picture = [&](const std::string& file) {
        const auto [found, added] =
            picture_track.emplace(file, board.path_count + static_cast<int>(picture_track.size()));
        return found->second;
    };
    std::vector<std::vector<std::pair<int, int>>> segments;
    std::vector<int> previous;
    std::vector<std::set<int>> visited;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (std::find(board.slips.begin(), board.slips.end(), static_cast<int>(i)) !=
            board.slips.end())
            continue;
        const int place = board.place_of_step[i];
        const int tracks[] = {board.path_of_step[i], track_of_picture(steps[i].file)};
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
                segments[at(track)].push_back({before, place});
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
        int place;
        bool stood;
    };
    std::vector<std::vector<Arrival>> arrivals(at(board.path_count));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (std::find(board.slips.begin(), board.slips.end(), static_cast<int>(i)) !=
            board.slips.end())
            continue;
        auto& path = arrivals[at(board.path_of_step[i])];
        const bool held = steps[i].delay >= hold_delay;
        if (!path.empty() && path.back().place == board.place_of_step[i])
            path.back().stood = true;
        else
            path.push_back({static_cast<int>(i), board.place_of_step[i], held});
    }
    for (const auto& path : arrivals) {
        const auto move = [&](std::size_t k) {
            const Place& a = board.places[at(path[k - 1].place)];
            const Place& b = board.places[at(path[k].place)];
            return std::make_pair(b.x - a.x, b.y - a.y);
        };
        for (std::size_t k = 1; k < path.size(); ++k) {
            const Place& from = board.places[at(path[k - 1].place)];
            const double d = distance(from, board.places[at(path[k].place)]);
            if (!path[k - 1].stood || d > near_places_distance) continue;
            if ((k >= 2 && move(k - 1) == move(k)) ||
                (k + 1 < path.size() && move(k + 1) == move(k)))
                continue;
            add(flags, FlagKind::near_places, path[k].step,
                where(steps[at(path[k].step)]) + " stands " + one_place(d) + " px from " +
                    steps[at(path[k - 1].step)].file + " at " + number(from.x) + ", " +
                    number(from.y) + ", where its part stood before");
        }
    }
}

}  // namespace

const char* flag_name(FlagKind kind) {
    switch (kind) {
        case FlagKind::jump:
            return "jump";
        case FlagKind::near_places:
            return "near";
        case FlagKind::short_hold:
            return "short-hold";
        case FlagKind::out_of_range:
            return "range";
        case FlagKind::off_path:
            return "off-path";
    }
    return "";
}

std::vector<Flag> find_flags(const std::vector<PreviewStep>& steps, const Storyboard& board) {
    std::vector<Flag> flags;
    for (const int slip : board.slips) {
        const PreviewStep& step = steps[at(slip)];
        // The step before on the same path, which the slip left.
        int from = slip - 1;
        while (from >= 0 && board.path_of_step[at(from)] != board.path_of_step[at(slip)]) --from;
        std::string text = where(step) + " jumps out of its path";
        if (from >= 0) {
            const PreviewStep& left = steps[at(from)];
            text += ", " + one_place(std::hypot(step.x - left.x, step.y - left.y)) +
                    " px from step " + number(from + 1) + " at " + number(left.x) + ", " +
                    number(left.y);
        }
        add(flags, FlagKind::jump, slip, text);
    }
    near_places(steps, board, flags);
    off_path(steps, board, flags);
    short_holds(steps, flags);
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
        flag.animation = word();
        if (flag.animation.empty()) continue;
        flag.kind = word();
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string_view::npos) flag.reason = line.substr(start);
        // KIND:STEP expects the flag at that step (counted from 1) only.
        if (const std::size_t colon = flag.kind.find(':'); colon != std::string::npos) {
            flag.step = std::atoi(flag.kind.c_str() + colon + 1);
            flag.kind.resize(colon);
        }
        bool known = flag.kind == "any" && flag.step == 0;
        for (const FlagKind kind : {FlagKind::jump, FlagKind::near_places, FlagKind::short_hold,
                                    FlagKind::out_of_range, FlagKind::off_path})
            known = known || flag.kind == flag_name(kind);
        if (!known || flag.reason.empty()) {
            throw std::runtime_error("line " + number(line_number) +
                                     ": write ANIMATION KIND[:STEP] REASON, KIND one of any, "
                                     "jump, near, short-hold, range, off-path");
        }
        list.push_back(flag);
    }
    return list;
}

void excuse_expected(std::vector<Flag>& flags, const std::string& animation,
                     const std::vector<ExpectedFlag>& expected) {
    for (Flag& flag : flags) {
        for (const ExpectedFlag& e : expected) {
            if (e.animation == animation && (e.kind == "any" || e.kind == flag_name(flag.kind)) &&
                (e.step == 0 || e.step == flag.first + 1))
                flag.reason = e.reason;
        }
    }
}

}  // namespace zq::course
