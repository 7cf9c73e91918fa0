// Browsing the course through the module's exports: titles, group, pages,
// play, context, frame. Each checks its arguments, asks the module and hands
// one report to the renderers.
#include <algorithm>

#include "tools/course/commands/commands.h"
#include "tools/course/core/reachability.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"
#include "tools/course/render/render.h"

namespace zq::course {
namespace {

// Loads the module and initialises it with --index FILE or an empty index:
// several answers (animations, the topic groups that scan them) need it.
CourseModule* ready_module(const Invocation& invocation, const std::string& index_file) {
    if (!index_file.empty() && index_file != standard_stream) {
        const FileContents start = read_file(index_file, 1);
        if (!start.error.empty()) {
            report_error("cannot read index file " + index_file + ": " + start.error);
            return nullptr;
        }
    }
    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return nullptr;
    std::string error;
    const int answer = module->initialise(index_file, error);
    if (!error.empty()) {
        report_error("cannot initialise the module: " + error);
        return nullptr;
    }
    if (answer != 1 && !index_file.empty()) {
        const std::string shown = index_file == standard_stream ? "on standard input" : index_file;
        report_error("the module refuses index file " + shown + " (DLLInitANM answered " +
                     std::to_string(answer) + "): see \"zqcourse index check " + index_file + "\"");
        return nullptr;
    }
    if (answer != 1) report_error("note: DLLInitANM answered " + std::to_string(answer));
    return module;
}

// A run the tool had to cut off is a fault it found in the module.
int status_of(host::Cutoff cut) {
    return cut != host::Cutoff::none ? exit_problems : exit_ok;
}

}  // namespace

int browse_titles(const Invocation& invocation) {
    const int kind = parse_number(invocation.arguments[0], 1, 4, "KIND");
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const bool videos = kind == KIND_CHAPTER_VIDEO;
    const TitlesReport report{
        kind, videos ? "DLLGetNextTPC topic group 4" : "DLLGetTitle kind " + std::to_string(kind),
        videos ? search_listing(module->api(), 4) : title_listing(module->api(), kind)};
    return emit(report, invocation.json, status_of(report.titles.cut));
}

int browse_group(const Invocation& invocation) {
    const bool own_list = invocation.topics.has_value();
    if (own_list == !invocation.arguments.empty()) {
        throw UsageError("give either a topic group N (0 to 4) or --topics LIST");
    }
    GroupReport report;
    if (own_list) {
        report.topics = *invocation.topics;
    } else {
        const std::string& text = invocation.arguments[0];
        if (text.size() != 1 || text[0] < '0' || text[0] > '4') {
            throw UsageError("the topic group is 0, 1, 2, 3 or 4, not \"" + text +
                             "\"; for your own topic numbers use --topics LIST");
        }
        report.group = text[0] - '0';
    }
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    report.hits = own_list ? search_listing(module->api(), *report.topics)
                           : search_listing(module->api(), *report.group);
    return emit(report, invocation.json, status_of(report.hits.cut));
}

int browse_pages(const Invocation& invocation) {
    const int kind = parse_number(invocation.arguments[0], 2, 3,
                                  "KIND (2 topic pages, 3 example pages; \"play\" for animations)");
    const bool topic = kind == KIND_TOPIC_PAGE;
    const int index =
        parse_number(invocation.arguments[1], 0,
                     (topic ? ZQ_ANM_TOPIC_PAGE_COUNT : ZQ_ANM_EXAMPLE_PAGE_COUNT) - 1,
                     topic ? "INDEX of a topic page" : "INDEX of an example page");
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const PagesReport report{kind, index, page_listing(module->api(), kind, index)};
    return emit(report, invocation.json, status_of(report.pages.cut));
}

int browse_play(const Invocation& invocation) {
    const int index = parse_number(invocation.arguments[0], 0, ZQ_ANM_ANIMATION_COUNT - 1, "INDEX");
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    PlayReport report{index, {}, invocation.summary, play(module->api(), index)};
    host::Cutoff title_cut = host::Cutoff::none;
    if (const auto entry = one_title(module->api(), KIND_ANIMATION, index, title_cut)) {
        report.title = entry->title;
    }
    if (title_cut != host::Cutoff::none) {
        report_error("the title of animation " + std::to_string(index) + " is longer than " +
                     std::to_string(host::longest_text) + " bytes, more than any of the course");
    }
    const int status = std::max(status_of(report.playback.cut), status_of(title_cut));
    return emit(report, invocation.json, status);
}

int browse_context(const Invocation& invocation) {
    ContextReport report;
    for (const std::string& key : invocation.arguments) {
        report.keys.push_back({module_text_argument(key, "key"), -1});
    }
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    for (ContextAnswer& key : report.keys) {
        key.context = module->api().get_context_help(key.key.c_str());
    }
    return emit(report, invocation.json, exit_ok);
}

int browse_frame(const Invocation& invocation) {
    FrameReport report{invocation.arguments[0], {}};
    for (std::size_t i = 1; i < invocation.arguments.size(); ++i) {
        const std::string name = module_text_argument(invocation.arguments[i], "frame name");
        report.frames.push_back({name, lookup_name(name), -1});
    }
    CourseModule* module = ready_module(invocation, report.index_file);
    if (module == nullptr) return exit_problems;
    for (FrameAnswer& frame : report.frames) {
        frame.value = module->api().open_frame(frame.name.c_str());
    }
    return emit(report, invocation.json, exit_ok);
}

}  // namespace zq::course
