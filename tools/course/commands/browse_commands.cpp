// Browsing the course through the module's exports: titles, group, pages,
// play, context, frame. Each asks the module what the checked command line
// says and hands back one report for the renderers.
#include <algorithm>

#include "tools/course/commands/commands.h"
#include "tools/course/core/output.h"
#include "tools/course/core/reachability.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"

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

Outcome browse_titles(const Invocation& invocation) {
    const int kind = invocation.kind;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const bool videos = kind == KIND_CHAPTER_VIDEO;
    const TitlesReport report{
        kind,
        videos ? "DLLGetNextTPC topic group " + std::to_string(ZQ_ANM_CHAPTER_VIDEO_GROUP)
               : "DLLGetTitle kind " + std::to_string(kind),
        videos ? search_listing(module->api(), ZQ_ANM_CHAPTER_VIDEO_GROUP)
               : title_listing(module->api(), kind)};
    return {report, status_of(report.titles.cut)};
}

Outcome browse_group(const Invocation& invocation) {
    const bool own_list = invocation.topics.has_value();
    GroupReport report;
    report.topics = invocation.topics;
    report.group = invocation.group;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    report.hits = own_list ? search_listing(module->api(), *report.topics)
                           : search_listing(module->api(), *report.group);
    return {report, status_of(report.hits.cut)};
}

Outcome browse_pages(const Invocation& invocation) {
    const int kind = invocation.kind;
    const int index = invocation.table_index;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const PagesReport report{kind, index, page_listing(module->api(), kind, index)};
    return {report, status_of(report.pages.cut)};
}

Outcome browse_play(const Invocation& invocation) {
    const int index = invocation.table_index;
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
    return {report, status};
}

Outcome browse_context(const Invocation& invocation) {
    ContextReport report;
    for (const std::string& key : invocation.module_texts) report.keys.push_back({key, -1});
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    for (ContextAnswer& key : report.keys) {
        key.context = module->api().get_context_help(key.key.c_str());
    }
    return {report, exit_ok};
}

Outcome browse_frame(const Invocation& invocation) {
    FrameReport report{invocation.arguments[0], {}};
    for (const std::string& name : invocation.module_texts) {
        report.frames.push_back({name, lookup_name(name), -1});
    }
    CourseModule* module = ready_module(invocation, report.index_file);
    if (module == nullptr) return exit_problems;
    for (FrameAnswer& frame : report.frames) {
        frame.value = module->api().open_frame(frame.name.c_str());
    }
    return {report, exit_ok};
}

}  // namespace zq::course
