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
        StepChange change;
        change.step = static_cast<int>(i);
        if (i < release.size()) change.before = release[i];
        if (i < now.size()) change.after = now[i];
        if (i >= release.size()) {
            change.kind = ChangeKind::added;
        } else if (i >= now.size()) {
            change.kind = ChangeKind::removed;
        } else if (same(release[i], now[i])) {
            continue;
        }
        changes.push_back(change);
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
