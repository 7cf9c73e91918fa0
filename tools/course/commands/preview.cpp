// The animation preview: what the module answers about each animation, with
// the likely mistakes flagged and, with --changes, what changed since the
// release, handed back for the renderers to draw as a storyboard.
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tools/course/commands/commands.h"
#include "tools/course/core/animation_preview.h"
#include "tools/course/core/output.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"
#include "tools/host/catalogue_listing.h"
#include "zq_anm/course_module.h"

namespace zq::course {

// The committed catalogue listing (verify.cpp) and the flags the course has
// on purpose (preview_expected_flags.txt), both put into the tool at build
// time.
extern const std::string_view release_listing;
extern const std::string_view preview_expected_flags;

namespace {

std::string number(int value) {
    return std::to_string(value);
}

// What the module answers about animation `index`; false when it has none.
// `cut_off` says where the tool stopped reading, if it had to.
bool ask_module(CourseModule& module, int index, AnimationPreview& preview, std::string& cut_off) {
    host::Cutoff title_cut = host::Cutoff::none;
    const auto entry = module.title(KIND_ANIMATION, index, title_cut);
    if (!entry) return false;
    const std::string asked = "animation " + number(index) + ": ";
    if (title_cut != host::Cutoff::none) {
        cut_off = asked + "DLLGetTitle kind 1: " + host::describe(title_cut, 1, "entries");
    }
    preview.index = index;
    preview.title = entry->title;
    const Playback playback = module.play(index);
    if (playback.cut != host::Cutoff::none && cut_off.empty()) {
        cut_off = asked + "DLLGetANM kind 1: " +
                  host::describe(playback.cut, playback.steps.size(), "steps");
    }
    preview.passes = playback.passes;
    for (const PlayedStep& step : playback.steps) {
        if (step.pass == 0) preview.background = step.file;
        if (step.pass == 1) preview.steps.push_back({step.file, step.x, step.y, step.delay});
    }
    return true;
}

const std::vector<ExpectedFlag>& expected_flags() {
    static const std::vector<ExpectedFlag> list = [] {
        try {
            return parse_expected_flags(preview_expected_flags);
        } catch (const std::runtime_error& error) {
            // The build put a broken list into the tool: say so, count nothing as expected.
            report_error("preview_expected_flags.txt " + std::string(error.what()));
            return std::vector<ExpectedFlag>{};
        }
    }();
    return list;
}

void find_mistakes(AnimationPreview& preview, std::span<const std::vector<PreviewStep>> course) {
    preview.flags = find_flags(preview.steps, make_storyboard(preview.steps), course);
    preview.unmatched = excuse_expected(preview.flags, animation_name(preview), expected_flags());
}

void compare_with_release(AnimationPreview& preview) {
    static const auto release = host::listed_animations(release_listing);
    preview.compared = true;
    if (const auto found = release.find(preview.index); found != release.end()) {
        const host::ListedAnimation& listed = found->second;
        preview.release.background = listed.background.file;
        for (const host::ListedStep& s : listed.first_pass)
            preview.release.steps.push_back({s.file, s.x, s.y, s.delay});
        if (!listed.first_pass.empty())
            preview.release.passes = listed.deliveries / static_cast<int>(listed.first_pass.size());
    }
    preview.changes =
        compare_animation(preview.release, {preview.background, preview.steps, preview.passes});
}

}  // namespace

Outcome preview_command(const Invocation& invocation) {
    const bool all = invocation.all;
    const std::string& output = checked_output(
        invocation, {module_input(invocation)},
        std::string("say where to write the preview with -o FILE") + (all ? ".html" : ".svg"));
    const int index = all ? 0 : invocation.table_index;
    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return exit_problems;
    std::string error;
    const int answer = module->initialise("", error);
    if (!error.empty() || answer != 1) {
        report_error("cannot initialise the module: " +
                     (error.empty() ? "DLLInitANM answered " + number(answer) : error));
        return exit_problems;
    }
    std::vector<AnimationPreview> animations;
    std::string cut_off;
    for (int i = all ? 0 : index; cut_off.empty() && (all || i == index); ++i) {
        if (i == host::longest_list) {
            cut_off = "DLLGetTitle kind 1: " +
                      host::describe(host::Cutoff::endless, static_cast<std::size_t>(i), "entries");
            break;
        }
        AnimationPreview preview;
        if (!ask_module(*module, i, preview, cut_off)) break;
        animations.push_back(std::move(preview));
    }
    if (animations.empty()) {
        report_error(all ? "the module lists no animation (DLLGetTitle kind 1 answered 0 at once)"
                         : "the module has no animation " + number(index) +
                               " (DLLGetTitle kind 1 answered 0)");
        return exit_problems;
    }
    if (!cut_off.empty()) {
        // A preview of answers the tool did not read in full would show an
        // animation the player never finishes.
        report_error(cut_off + "; " + shown_output(output) + " was not written");
        return exit_problems;
    }
    // The steps of every animation, which the checks of a combined one look
    // at; one previewed alone has the others read for it, as far as the
    // module answers them in full.
    std::vector<std::vector<PreviewStep>> course;
    for (const AnimationPreview& preview : animations) course.push_back(preview.steps);
    for (int i = 0; !all && i < host::longest_list; ++i) {
        AnimationPreview other;
        std::string other_cut;
        if (i == index) continue;
        if (!ask_module(*module, i, other, other_cut) || !other_cut.empty()) break;
        course.push_back(std::move(other.steps));
    }
    int problem_count = 0;
    for (AnimationPreview& preview : animations) {
        find_mistakes(preview, course);
        if (invocation.changes) compare_with_release(preview);
        problem_count += problems(preview);
    }
    return {PreviewReport{all, invocation.changes, output, std::move(animations)},
            problem_count == 0 ? exit_ok : exit_problems};
}

}  // namespace zq::course
