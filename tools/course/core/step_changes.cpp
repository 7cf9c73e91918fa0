/*
 * Compares an animation's answers at the release with its answers now, and puts each difference
 * into words. compare_animation first reports a changed background or repeat count. It then
 * reports pictures renamed throughout, found by aligning steps on everything but the picture. Last
 * it diffs the steps: a longest common subsequence of identical steps is kept, the gaps between
 * kept steps become changed, removed or added steps, and a removed and an added step that are
 * alike merge into one reordered step. describe writes one line per StepChange.
 */
#include "tools/course/core/step_changes.h"

#include <algorithm>
#include <map>
#include <set>

namespace zq::course {
namespace {

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

bool same(const PreviewStep& a, const PreviewStep& b) {
    return a.file == b.file && a.x == b.x && a.y == b.y && a.delay == b.delay;
}

bool same_but_picture(const PreviewStep& a, const PreviewStep& b) {
    return a.x == b.x && a.y == b.y && a.delay == b.delay;
}

// The pairs (release, now) of a longest common subsequence under `equal`,
// in order.
template <typename Equal>
std::vector<std::pair<int, int>> common(const std::vector<PreviewStep>& a,
                                        const std::vector<PreviewStep>& b, Equal equal) {
    const std::size_t n = a.size(), m = b.size();
    // length[i][j]: of a[i..] and b[j..]
    std::vector<std::vector<int>> length(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the ends backwards so the three cells each one needs are already set; row n and
    // column m stay 0. For a = (A, B) and b = (B, A), length[0][0] is 1.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            length[i][j] = equal(a[i], b[j]) ? length[i + 1][j + 1] + 1
                                             : std::max(length[i + 1][j], length[i][j + 1]);
    std::vector<std::pair<int, int>> pairs;
    std::size_t i = 0, j = 0;
    // Takes any equal pair. On a mismatch it skips whichever side keeps the longer remainder, and
    // skips a release step on a tie. In the example above, length[1][0] = length[0][1] = 1, so i
    // advances and the one pair is (1, 0).
    while (i < n && j < m) {
        if (equal(a[i], b[j])) {
            pairs.push_back({static_cast<int>(i++), static_cast<int>(j++)});
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

std::string shown(const PreviewStep& step) {
    return step.file + " " + std::to_string(step.x) + ", " + std::to_string(step.y) + ", delay " +
           std::to_string(step.delay);
}

std::string step_name(int step) {
    // Text counts steps from 1, so index 9 reads "step 10".
    return "step " + std::to_string(step + 1);
}

// Pictures of the release that every step now shows under one other name,
// which the release never used: release name -> name now.
std::map<std::string, std::string> renames(const std::vector<PreviewStep>& release,
                                           const std::vector<PreviewStep>& now) {
    // These are every name used on each side, so a rename is taken only when the old name is gone
    // now and the new one was never in the release.
    std::set<std::string> before, after;
    for (const PreviewStep& s : release) before.insert(s.file);
    for (const PreviewStep& s : now) after.insert(s.file);
    std::map<std::string, std::set<std::string>> became;
    std::map<std::string, std::set<std::string>> came_from;
    // Pairing on place and delay alone lets two steps that differ only in picture line up, which
    // records what each release picture became and where each new picture came from.
    for (const auto& [r, n] : common(release, now, same_but_picture)) {
        became[release[at(r)].file].insert(now[at(n)].file);
        came_from[now[at(n)].file].insert(release[at(r)].file);
    }
    std::map<std::string, std::string> renamed;
    for (const auto& [old_name, names] : became) {
        // Only a one-to-one mapping counts. With release steps A, A and steps now B, B at the same
        // places and delays, A becomes B. If one of them were C, A maps to {B, C} and nothing is
        // renamed.
        if (after.count(old_name) > 0 || names.size() != 1) continue;
        const std::string& new_name = *names.begin();
        if (before.count(new_name) > 0 || came_from[new_name].size() != 1) continue;
        renamed[old_name] = new_name;
    }
    return renamed;
}

}  // namespace

std::vector<StepChange> compare_animation(const AnimationAnswers& release,
                                          const AnimationAnswers& now) {
    std::vector<StepChange> changes;
    if (release.background != now.background) {
        StepChange change;
        change.kind = ChangeKind::background;
        change.before.file = release.background;
        change.after.file = now.background;
        changes.push_back(change);
    }
    if (release.passes != now.passes) {
        StepChange change;
        change.kind = ChangeKind::repeat_count;
        // The delay field holds repeats after the first pass, so passes of 3 against 2 read
        // "repeat count 2 -> 1".
        change.before.delay = release.passes - 1;
        change.after.delay = now.passes - 1;
        changes.push_back(change);
    }
    // Renamed pictures count once; the steps are compared under the new names.
    std::vector<PreviewStep> renamed_release = release.steps;
    // renamed_release carries every rename applied and is used for all later comparisons. `before`
    // still takes the release's own step, so texts show the old name.
    for (const auto& [old_name, new_name] : renames(release.steps, now.steps)) {
        StepChange change;
        change.kind = ChangeKind::renamed;
        change.before.file = old_name;
        change.after.file = new_name;
        for (std::size_t i = 0; i < now.steps.size(); ++i)
            if (now.steps[i].file == new_name) change.steps.push_back(static_cast<int>(i));
        for (PreviewStep& s : renamed_release)
            if (s.file == old_name) s.file = new_name;
        changes.push_back(change);
    }
    // Between two steps kept, the release's steps and the steps now: changed
    // in place one for one, then removed or added; a step removed and one
    // added alike are a step played elsewhere.
    std::vector<StepChange> steps;
    auto kept = common(renamed_release, now.steps, same);
    // A pair one past both ends closes the last gap in the same loop as the others.
    kept.push_back({static_cast<int>(renamed_release.size()), static_cast<int>(now.steps.size())});
    int r = 0, n = 0;
    for (const auto& [next_r, next_n] : kept) {
        // Within a gap, steps pair up one for one as changed while both sides have some, then the
        // rest are removed or added. A gap of three release steps and one step now gives one
        // changed and two removed.
        for (; r < next_r && n < next_n; ++r, ++n) {
            StepChange change;
            change.step = n;
            change.release_step = r;
            change.before = release.steps[at(r)];
            change.after = now.steps[at(n)];
            const PreviewStep& was = renamed_release[at(r)];
            // Compared against the renamed release, so a rename alone does not flag the picture as
            // changed.
            change.moved = was.x != change.after.x || was.y != change.after.y;
            change.picture = was.file != change.after.file;
            change.delay = was.delay != change.after.delay;
            steps.push_back(change);
        }
        for (; r < next_r; ++r) {
            StepChange change;
            change.kind = ChangeKind::removed;
            change.release_step = r;
            change.before = release.steps[at(r)];
            steps.push_back(change);
        }
        for (; n < next_n; ++n) {
            StepChange change;
            change.kind = ChangeKind::added;
            change.step = n;
            change.after = now.steps[at(n)];
            steps.push_back(change);
        }
        // Skips past the kept pair, which is itself no change.
        r = next_r + 1;
        n = next_n + 1;
    }
    // Each removed step claims the first added step that matches it exactly under the new names.
    // The claimed step's kind turns reordered, so it cannot be claimed twice, and its step -2
    // marks it for erasing.
    for (StepChange& removed : steps) {
        if (removed.kind != ChangeKind::removed) continue;
        for (StepChange& added : steps) {
            if (added.kind == ChangeKind::added &&
                same(renamed_release[at(removed.release_step)], added.after)) {
                removed.kind = ChangeKind::reordered;
                removed.step = added.step;
                removed.after = added.after;
                added.kind = ChangeKind::reordered;  // dropped below
                added.step = -2;
                break;
            }
        }
    }
    // Only claimed added steps carry -2; removed steps keep -1 as their step.
    std::erase_if(steps, [](const StepChange& c) { return c.step == -2; });
    // In the order of the pass now; removed steps where they stood.
    const auto order = [](const StepChange& c) { return c.step >= 0 ? c.step : c.release_step; };
    // A removed step sorts by its release index. Ties keep the order the gaps produced, so a step
    // removed at release index 4 stays before an added step 4.
    std::stable_sort(steps.begin(), steps.end(),
                     [&](const StepChange& a, const StepChange& b) { return order(a) < order(b); });
    changes.insert(changes.end(), steps.begin(), steps.end());
    return changes;
}

std::string describe(const StepChange& change) {
    const auto released_as = [&] {
        // The release position is shown only when there is one and it differs from the position
        // now.
        return change.release_step == change.step || change.release_step < 0
                   ? std::string()
                   : " (" + step_name(change.release_step) + " at the release)";
    };
    switch (change.kind) {
        case ChangeKind::background:
            return "background " + change.before.file + " -> " + change.after.file;
        case ChangeKind::repeat_count:
            return "repeat count " + std::to_string(change.before.delay) + " -> " +
                   std::to_string(change.after.delay);
        case ChangeKind::renamed: {
            std::string text =
                "picture " + change.before.file + " renamed " + change.after.file + " (";
            for (std::size_t k = 0; k < change.steps.size(); ++k) {
                // At most eight steps are listed before the text ends in ", ...".
                if (k == 8) {
                    text += ", ...";
                    break;
                }
                text += (k == 0 ? "step " : ", ") + std::to_string(change.steps[k] + 1);
            }
            return text + ")";
        }
        case ChangeKind::added:
            return step_name(change.step) + " added: " + shown(change.after);
        case ChangeKind::removed:
            return step_name(change.release_step) +
                   " of the release removed: " + shown(change.before);
        case ChangeKind::reordered:
            return step_name(change.step) + released_as() +
                   " played elsewhere: " + shown(change.after);
        case ChangeKind::changed:
            break;
    }
    // Only a changed step gets here; each flag set by compare_animation adds one part, joined with
    // commas.
    std::string what;
    const auto add = [&](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    if (change.moved)
        add("moved " + std::to_string(change.before.x) + ", " + std::to_string(change.before.y) +
            " -> " + std::to_string(change.after.x) + ", " + std::to_string(change.after.y));
    if (change.picture) add("picture " + change.before.file + " -> " + change.after.file);
    if (change.delay)
        add("delay " + std::to_string(change.before.delay) + " -> " +
            std::to_string(change.after.delay));
    return step_name(change.step) + released_as() + " " + change.after.file + ": " + what;
}

}  // namespace zq::course
