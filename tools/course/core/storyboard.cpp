#include "tools/course/core/storyboard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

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

double distance(const PreviewStep& a, const PreviewStep& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A path as the steps so far leave it.
struct OpenPath {
    int last = 0;       // its last step
    bool slip = false;  // its last step was followed by a slip, so the next
                        // step may lie two moves away
};

class PathFinder {
public:
    PathFinder(const std::vector<PreviewStep>& steps, Storyboard& board)
        : steps_(steps), board_(board) {}

    void assign(int i) {
        const PreviewStep& step = steps_[at(i)];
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
        open_[at(path)] = {i, false};
        shown_.emplace(key, path);
        board_.path_of_step.push_back(path);
    }

private:
    // The path that moved last of those whose last step lies within reach
    // of `step`; -1 if none.
    int nearest(const PreviewStep& step, bool after_slip_too) const {
        int best = -1;
        for (std::size_t p = 0; p < open_.size(); ++p) {
            const double reach =
                open_[p].slip && after_slip_too ? 2 * jump_distance : jump_distance;
            if (distance(steps_[at(open_[p].last)], step) <= reach &&
                (best < 0 || open_[p].last > open_[at(best)].last))
                best = static_cast<int>(p);
        }
        return best;
    }

    // Step i stands far from every path; when the step after it stands
    // near neither it nor a path's end, but within two moves of one, step i
    // slipped out of that path.
    bool slipped(int i) {
        if (at(i) + 1 >= steps_.size()) return false;
        const PreviewStep& next = steps_[at(i) + 1];
        if (distance(next, steps_[at(i)]) <= jump_distance || nearest(next, false) >= 0)
            return false;
        int path = -1;
        double best_distance = 0;
        for (std::size_t p = 0; p < open_.size(); ++p) {
            const double d = distance(steps_[at(open_[p].last)], next);
            if (d <= 2 * jump_distance && (path < 0 || d <= best_distance)) {
                path = static_cast<int>(p);
                best_distance = d;
            }
        }
        if (path < 0) return false;
        open_[at(path)].slip = true;
        board_.slips.push_back(i);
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
            if (board.path_of_step[i] != path) continue;
            if (std::find(board.slips.begin(), board.slips.end(), static_cast<int>(i)) !=
                board.slips.end())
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

double preview_seconds(int delay) {
    return (delay < 0 ? 1 : delay + 1) / 10.0;
}

std::string picture_label(const std::string& file) {
    const std::string stem = file.substr(0, file.find('.'));
    if (stem.size() == 8 && stem.rfind("Q3D", 0) == 0) return stem.substr(6);
    return stem;
}

double distance(const Place& a, const Place& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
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
