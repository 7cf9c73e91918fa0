#include "tools/course/core/storyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace zq::course {
namespace {

int find_place(std::vector<Place>& places, const PreviewStep& step) {
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (std::abs(places[i].x - step.x) <= same_place_distance &&
            std::abs(places[i].y - step.y) <= same_place_distance) {
            auto& pictures = places[i].pictures;
            if (std::find(pictures.begin(), pictures.end(), step.file) == pictures.end())
                pictures.push_back(step.file);
            return static_cast<int>(i);
        }
    }
    places.push_back({step.x, step.y, {step.file}});
    return static_cast<int>(places.size()) - 1;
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

const Place& place_of(const Storyboard& board, int step) {
    return board
        .places[static_cast<std::size_t>(board.place_of_step[static_cast<std::size_t>(step)])];
}

Storyboard make_storyboard(const std::vector<PreviewStep>& steps) {
    Storyboard board;
    for (const PreviewStep& step : steps) {
        board.place_of_step.push_back(find_place(board.places, step));
        board.starts.push_back(board.total);
        board.total += preview_seconds(step.delay);
    }

    // Walks: maximal runs of small moves between different places. A part
    // that walks the same path twice (a combined animation replaying a
    // stroke) is drawn once.
    std::set<std::vector<int>> drawn;
    Walk walk;
    const auto close_walk = [&] {
        if (walk.steps.size() >= 2) {
            std::vector<int> path;
            for (int s : walk.steps)
                path.push_back(board.place_of_step[static_cast<std::size_t>(s)]);
            if (drawn.insert(path).second) board.walks.push_back(walk);
        }
        walk.steps.clear();
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            const PreviewStep& from = steps[i - 1];
            const PreviewStep& to = steps[i];
            const bool same_place = board.place_of_step[i] == board.place_of_step[i - 1];
            const double moved = std::hypot(to.x - from.x, to.y - from.y);
            if (same_place || moved > jump_distance) close_walk();
            if (!same_place && moved > jump_distance) board.jumps.push_back(static_cast<int>(i));
        }
        if (walk.steps.empty() ||
            board.place_of_step[static_cast<std::size_t>(walk.steps.back())] !=
                board.place_of_step[i])
            walk.steps.push_back(static_cast<int>(i));
    }
    close_walk();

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
