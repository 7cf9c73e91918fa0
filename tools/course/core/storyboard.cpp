#include "tools/course/core/storyboard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

int find_place(std::vector<Place>& places, const PreviewStep& step) {
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].x == step.x && places[i].y == step.y) {
            auto& pictures = places[i].pictures;
            if (std::find(pictures.begin(), pictures.end(), step.file) == pictures.end())
                pictures.push_back(step.file);
            return static_cast<int>(i);
        }
    }
    places.push_back({step.x, step.y, {step.file}});
    return static_cast<int>(places.size()) - 1;
}

Move move_between(const PreviewStep& a, const PreviewStep& b) {
    return {std::int64_t{b.x} - a.x, std::int64_t{b.y} - a.y};
}

double distance(const PreviewStep& a, const PreviewStep& b) {
    const Move m = move_between(a, b);
    return course::distance(m.dx, m.dy);
}

// The steps that left their picture's own walk. Each picture's shows, in
// order, make its track: a walk of one regular move, a picture standing at
// one place (a move of 0, 0), or walks one after another. Where the moves of
// a track break its regular move for two or three moves and then take it up
// again, and the broken moves add up to as many regular ones, the steps
// between stand where the walk does not put them: those steps slipped, and
// where the walk puts them is known. A picture that stands at one place,
// shows once elsewhere and is back at once, standing there before or after,
// slipped too.
class TrackSlips {
public:
    explicit TrackSlips(const std::vector<PreviewStep>& steps) : steps_(steps) {
        for (std::size_t i = 0; i < steps.size(); ++i)
            tracks_[steps[i].file].push_back(static_cast<int>(i));
        for (const auto& [file, track] : tracks_) {
            off_the_walk(track);
            away_from_the_place(track);
        }
        std::sort(slips_.begin(), slips_.end(),
                  [](const Slip& a, const Slip& b) { return a.step < b.step; });
    }

    std::vector<Slip> slips() const { return slips_; }

private:
    const PreviewStep& step(const std::vector<int>& track, std::size_t k) const {
        return steps_[at(track[k])];
    }
    // The move into show k of the track (k >= 1).
    Move move(const std::vector<int>& track, std::size_t k) const {
        return move_between(step(track, k - 1), step(track, k));
    }
    bool slipped(int i) const {
        return std::any_of(slips_.begin(), slips_.end(),
                           [i](const Slip& s) { return s.step == i; });
    }

    // Step i stands where another picture's walk puts its next step, between
    // two of that walk's steps: a step of that walk given another picture,
    // not a picture away from its place.
    bool fills_a_walk(int i) const {
        for (const auto& [file, track] : tracks_) {
            if (file == steps_[at(i)].file) continue;
            const auto after = std::upper_bound(track.begin(), track.end(), i);
            if (after == track.end() || after - track.begin() < 2) continue;
            const PreviewStep& b = steps_[at(*after)];
            const PreviewStep& a = steps_[at(*(after - 1))];
            const Move r = move_between(steps_[at(*(after - 2))], a);
            if (!(r == Move{}) && move_between(a, steps_[at(i)]) == r &&
                move_between(steps_[at(i)], b) == r)
                return true;
        }
        return false;
    }

    void off_the_walk(const std::vector<int>& track) {
        const std::size_t n = track.size();
        // Move k runs from show k - 1 to show k; a window of w moves from
        // move k breaks the regular move r of move k - 1 when move k + w is
        // r again and the w moves add up to w times r.
        std::size_t k = 2;
        while (k + 2 < n + 1) {
            const Move r = move(track, k - 1);
            if (move(track, k) == r) {
                ++k;
                continue;
            }
            std::size_t found = 0;
            for (std::size_t w = 2; w <= 3 && found == 0; ++w) {
                if (k + w > n - 1 || !(move(track, k + w) == r)) continue;
                Move sum;
                for (std::size_t j = k; j < k + w; ++j) {
                    sum.dx += move(track, j).dx;
                    sum.dy += move(track, j).dy;
                }
                if (sum ==
                    Move{static_cast<std::int64_t>(w) * r.dx, static_cast<std::int64_t>(w) * r.dy})
                    found = w;
            }
            if (found == 0) {
                ++k;
                continue;
            }
            const PreviewStep& from = step(track, k - 1);
            std::vector<Slip> window;
            for (std::size_t j = 0; j + 1 < found; ++j) {
                Slip slip;
                slip.step = track[k + j];
                slip.before = track[k + j - 1];
                slip.stride = r;
                slip.placed = true;
                slip.x = from.x + static_cast<std::int64_t>(j + 1) * r.dx;
                slip.y = from.y + static_cast<std::int64_t>(j + 1) * r.dy;
                window.push_back(slip);
            }
            const auto stands_at = [&](const Slip& s, std::int64_t x, std::int64_t y) {
                return steps_[at(s.step)].x == x && steps_[at(s.step)].y == y;
            };
            if (window.size() == 1 && r == Move{}) {
                if (fills_a_walk(window[0].step)) {
                    ++k;
                    continue;
                }
                window[0].how = Slip::How::away_from_its_place;
            } else if (window.size() == 1 && stands_at(window[0], from.x, from.y)) {
                window[0].how = Slip::How::doubled;
            } else if (window.size() == 2 && stands_at(window[0], window[1].x, window[1].y) &&
                       stands_at(window[1], window[0].x, window[0].y)) {
                window[0].how = window[1].how = Slip::How::swapped;
                window[0].partner = window[1].step;
                window[1].partner = window[0].step;
            }
            slips_.insert(slips_.end(), window.begin(), window.end());
            k += found + 1;
        }
    }

    // Whether a part that showed at `away` is held there: a phase ends before
    // it comes back at `back`, and nothing shows at its place meanwhile.
    bool held_away(int away, int back, const PreviewStep& place) const {
        for (int s = away + 1; s < back; ++s)
            if (steps_[at(s)].x == place.x && steps_[at(s)].y == place.y) return false;
        return phase_ends_between(steps_, away, back);
    }

    // A picture standing at one place that shows once at another place
    // between two shows at it, where it does not move just before or after
    // those: a part that stands still, not one that walks there and back. A
    // part held where it went took that place as a state of the machine: a
    // spool switched and switched back.
    void away_from_the_place(const std::vector<int>& track) {
        const std::size_t n = track.size();
        const auto same = [](const PreviewStep& a, const PreviewStep& b) {
            return a.x == b.x && a.y == b.y;
        };
        for (std::size_t k = 1; k + 1 < n; ++k) {
            const PreviewStep& before = step(track, k - 1);
            const PreviewStep& here = step(track, k);
            const PreviewStep& after = step(track, k + 1);
            if (!same(before, after) || same(before, here) || slipped(track[k])) continue;
            const bool stands = (k < 2 || same(step(track, k - 2), before)) &&
                                (k + 2 >= n || same(step(track, k + 2), after));
            std::size_t shown_here = 0;
            for (std::size_t j = 0; j < n; ++j) shown_here += same(step(track, j), here) ? 1u : 0u;
            if (!stands || shown_here != 1 || fills_a_walk(track[k]) ||
                held_away(track[k], track[k + 1], before))
                continue;
            Slip slip;
            slip.how = Slip::How::away_from_its_place;
            slip.step = track[k];
            slip.before = track[k - 1];
            slip.placed = true;
            slip.x = before.x;
            slip.y = before.y;
            slips_.push_back(slip);
        }
    }

    const std::vector<PreviewStep>& steps_;
    std::map<std::string, std::vector<int>> tracks_;  // per picture, its shows
    std::vector<Slip> slips_;
};

// A path as the steps so far leave it.
struct OpenPath {
    std::int64_t x = 0;  // where it stands: its last step's place, or where
    std::int64_t y = 0;  // the walk puts the step that slipped last
    int last = 0;        // its last step
    bool slip = false;   // its last step was followed by a slip, so the next
                         // step may lie two moves away
    std::set<std::string> pictures;
};

class PathFinder {
public:
    PathFinder(const std::vector<PreviewStep>& steps, Storyboard& board)
        : steps_(steps), board_(board) {}

    void assign(int i) {
        const PreviewStep& step = steps_[at(i)];
        if (const Slip* slip = board_.slip_at(i)) {
            const int path = board_.path_of_step[at(slip->before)];
            OpenPath& open = open_[at(path)];
            open.slip = true;
            if (slip->placed) {
                open.x = slip->x;
                open.y = slip->y;
            }
            board_.path_of_step.push_back(path);
            return;
        }
        const auto key = std::make_pair(step.file, board_.place_of_step[at(i)]);
        int path = -1;
        if (const auto seen = shown_.find(key); seen != shown_.end()) path = seen->second;
        if (path < 0) path = nearest(step, true);
        if (path < 0 && slipped(i)) return;
        if (path < 0) {
            path = static_cast<int>(open_.size());
            open_.push_back({});
            if (i > 0) board_.path_starts.push_back(i);
        }
        OpenPath& open = open_[at(path)];
        open.x = step.x;
        open.y = step.y;
        open.last = i;
        open.slip = false;
        open.pictures.insert(step.file);
        shown_.emplace(key, path);
        board_.path_of_step.push_back(path);
    }

private:
    double reach(const OpenPath& path, const PreviewStep& step) const {
        return course::distance(step.x - path.x, step.y - path.y);
    }

    // Of the paths whose place lies within reach of `step`, the nearest that
    // showed its picture, else the one that moved last; -1 if none.
    int nearest(const PreviewStep& step, bool after_slip_too) const {
        int best = -1;
        bool best_shows = false;
        for (std::size_t p = 0; p < open_.size(); ++p) {
            const OpenPath& path = open_[p];
            const double limit = path.slip && after_slip_too ? 2 * jump_distance : jump_distance;
            const double d = reach(path, step);
            if (d > limit) continue;
            const bool shows = path.pictures.count(step.file) > 0;
            const bool better = best < 0 || (shows && !best_shows) ||
                                (shows == best_shows && (shows ? d < reach(open_[at(best)], step)
                                                               : path.last > open_[at(best)].last));
            if (better) {
                best = static_cast<int>(p);
                best_shows = shows;
            }
        }
        return best;
    }

    // Step i stands far from every path; when the step after it stands
    // near neither it nor a path's place, but within two moves of one, step
    // i slipped out of that path, if it shows one of that path's pictures
    // (else it is another part showing for the first time, and the step
    // after it is the one that is off).
    bool slipped(int i) {
        if (at(i) + 1 >= steps_.size()) return false;
        const PreviewStep& next = steps_[at(i) + 1];
        if (distance(next, steps_[at(i)]) <= jump_distance || nearest(next, false) >= 0)
            return false;
        int path = -1;
        double best_distance = 0;
        for (std::size_t p = 0; p < open_.size(); ++p) {
            const double d = reach(open_[p], next);
            if (d <= 2 * jump_distance && (path < 0 || d <= best_distance)) {
                path = static_cast<int>(p);
                best_distance = d;
            }
        }
        if (path < 0 || (open_[at(path)].pictures.count(steps_[at(i)].file) == 0 &&
                         steps_[at(i)].file != next.file))
            return false;
        open_[at(path)].slip = true;
        Slip slip;
        slip.how = Slip::How::out_of_its_path;
        slip.step = i;
        slip.before = open_[at(path)].last;
        board_.slips.insert(std::upper_bound(board_.slips.begin(), board_.slips.end(), i,
                                             [](int s, const Slip& o) { return s < o.step; }),
                            slip);
        board_.path_of_step.push_back(path);
        return true;
    }

    const std::vector<PreviewStep>& steps_;
    Storyboard& board_;
    std::vector<OpenPath> open_;
    std::map<std::pair<std::string, int>, int> shown_;  // (picture, place) -> path
};

void find_walks(const std::vector<PreviewStep>& steps, Storyboard& board) {
    std::set<std::vector<int>> drawn;
    for (int path = 0; path < board.path_count; ++path) {
        Walk walk{path, {}};
        const auto close_walk = [&] {
            if (walk.steps.size() >= 2) {
                std::vector<int> places;
                for (const int s : walk.steps) places.push_back(board.place_of_step[at(s)]);
                if (drawn.insert(places).second) board.walks.push_back(walk);
            }
            walk.steps.clear();
        };
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (board.path_of_step[i] != path || board.slip_at(static_cast<int>(i)) != nullptr)
                continue;
            if (!walk.steps.empty()) {
                const int last = walk.steps.back();
                if (board.place_of_step[at(last)] == board.place_of_step[i]) continue;
                if (distance(steps[at(last)], steps[i]) > jump_distance) close_walk();
            }
            walk.steps.push_back(static_cast<int>(i));
        }
        close_walk();
    }
}

}  // namespace

const Slip* Storyboard::slip_at(int step) const {
    const auto found = std::lower_bound(slips.begin(), slips.end(), step,
                                        [](const Slip& s, int i) { return s.step < i; });
    return found != slips.end() && found->step == step ? &*found : nullptr;
}

double preview_seconds(int delay) {
    return (std::clamp(delay, ZQ_ANM_STEP_DELAY_MIN, ZQ_ANM_STEP_DELAY_MAX) + 1) / 10.0;
}

bool phase_ends_between(const std::vector<PreviewStep>& steps, int first, int last) {
    for (int s = first; s < last; ++s)
        if (steps[at(s)].delay >= hold_delay) return true;
    return false;
}

std::string picture_label(const std::string& file) {
    const std::string stem = file.substr(0, file.find('.'));
    if (stem.size() == 8 && stem.rfind("Q3D", 0) == 0) return stem.substr(6);
    return stem;
}

double distance(std::int64_t dx, std::int64_t dy) {
    return std::hypot(static_cast<double>(dx), static_cast<double>(dy));
}

double distance(const Place& a, const Place& b) {
    return distance(std::int64_t{a.x} - b.x, std::int64_t{a.y} - b.y);
}

const Place& place_of(const Storyboard& board, int step) {
    return board.places[at(board.place_of_step[at(step)])];
}

Storyboard make_storyboard(const std::vector<PreviewStep>& steps) {
    Storyboard board;
    for (const PreviewStep& step : steps) {
        board.place_of_step.push_back(find_place(board.places, step));
        board.starts.push_back(board.total);
        board.total += preview_seconds(step.delay);
    }
    board.slips = TrackSlips(steps).slips();
    PathFinder paths(steps, board);
    for (std::size_t i = 0; i < steps.size(); ++i) paths.assign(static_cast<int>(i));
    for (const int path : board.path_of_step)
        board.path_count = std::max(board.path_count, path + 1);
    find_walks(steps, board);

    StoryPhase phase;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        phase.seconds += preview_seconds(steps[i].delay);
        const bool hold = steps[i].delay >= hold_delay;
        if (hold || i + 1 == steps.size()) {
            phase.last = static_cast<int>(i);
            phase.hold_seconds = hold ? preview_seconds(steps[i].delay) : 0;
            board.phases.push_back(phase);
            phase = StoryPhase{static_cast<int>(i) + 1, 0, 0, 0};
        }
    }
    return board;
}

}  // namespace zq::course
