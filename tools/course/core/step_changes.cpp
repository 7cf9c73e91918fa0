#include "tools/course/core/step_changes.h"

#include <algorithm>

namespace zq::course {
namespace {

bool same(const PreviewStep& a, const PreviewStep& b) {
    return a.file == b.file && a.x == b.x && a.y == b.y && a.delay == b.delay;
}

std::string shown(const PreviewStep& step) {
    return step.file + " " + std::to_string(step.x) + ", " + std::to_string(step.y) + ", delay " +
           std::to_string(step.delay);
}

}  // namespace

std::vector<StepChange> compare_steps(const std::vector<PreviewStep>& release,
                                      const std::vector<PreviewStep>& now) {
    std::vector<StepChange> changes;
    for (std::size_t i = 0; i < std::max(release.size(), now.size()); ++i) {
        const int step = static_cast<int>(i);
        if (i >= release.size()) {
            changes.push_back({ChangeKind::added, step, {}, now[i]});
        } else if (i >= now.size()) {
            changes.push_back({ChangeKind::removed, step, release[i], {}});
        } else if (!same(release[i], now[i])) {
            changes.push_back({ChangeKind::changed, step, release[i], now[i]});
        }
    }
    return changes;
}

std::string describe(const StepChange& change) {
    const std::string step = "step " + std::to_string(change.step + 1);
    switch (change.kind) {
        case ChangeKind::added:
            return step + " added: " + shown(change.after);
        case ChangeKind::removed:
            return step + " removed: " + shown(change.before);
        case ChangeKind::changed:
            break;
    }
    return step + " changed: " + shown(change.before) + " -> " + shown(change.after);
}

}  // namespace zq::course
