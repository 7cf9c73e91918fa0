// The animation preview: what the module answers about each animation,
// drawn as a storyboard (see preview_drawing.cpp).
#include "tools/course/commands/preview.h"

#include "tools/course/core/output.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"
#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

std::string number(int value) {
    return std::to_string(value);
}

// What the module answers about animation `index`; false when it has none.
// `cut_off` says where the tool stopped reading, if it had to.
bool ask_module(const host::ModuleExports& api, int index, AnimationPreview& preview,
                std::string& cut_off) {
    host::Cutoff title_cut = host::Cutoff::none;
    const auto entry = one_title(api, KIND_ANIMATION, index, title_cut);
    if (!entry) return false;
    const std::string asked = "animation " + number(index) + ": ";
    if (title_cut != host::Cutoff::none) {
        cut_off = asked + "DLLGetTitle kind 1: " + host::describe(title_cut, 1, "entries");
    }
    preview.index = index;
    preview.title = entry->title;
    const Playback playback = play(api, index);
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

}  // namespace

int preview_command(const Invocation& invocation) {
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
    std::string document;
    std::string what;
    std::string cut_off;
    if (all) {
        std::vector<AnimationPreview> animations;
        for (int i = 0; cut_off.empty(); ++i) {
            if (i == host::longest_list) {
                cut_off =
                    "DLLGetTitle kind 1: " +
                    host::describe(host::Cutoff::endless, static_cast<std::size_t>(i), "entries");
                break;
            }
            AnimationPreview preview;
            if (!ask_module(module->api(), i, preview, cut_off)) break;
            animations.push_back(std::move(preview));
        }
        if (animations.empty()) {
            report_error("the module lists no animation (DLLGetTitle kind 1 answered 0 at once)");
            return exit_problems;
        }
        document = preview_html(animations);
        what = number(static_cast<int>(animations.size())) + " animations";
    } else {
        AnimationPreview preview;
        if (!ask_module(module->api(), index, preview, cut_off)) {
            report_error("the module has no animation " + number(index) +
                         " (DLLGetTitle kind 1 answered 0)");
            return exit_problems;
        }
        document = preview_svg(preview);
        what = "animation " + number(index) + ", " +
               number(static_cast<int>(preview.steps.size())) + " steps a pass";
    }
    if (!cut_off.empty()) {
        // A preview of answers the tool did not read in full would show an
        // animation the player never finishes.
        report_error(cut_off + "; " + shown_output(output) + " was not written");
        return exit_problems;
    }
    error = write_output(
        output, {reinterpret_cast<const unsigned char*>(document.data()), document.size()});
    if (!error.empty()) {
        report_error("cannot write " + shown_output(output) + ": " + error);
        return exit_problems;
    }
    print_beside(output, "wrote " + shown_output(output) + ": " + what + "\n");
    return exit_ok;
}

}  // namespace zq::course
