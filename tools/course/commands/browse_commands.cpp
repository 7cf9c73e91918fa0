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
    // A named file other than standard_stream must be readable before the module is loaded, so a
    // bad path is reported without starting the module. An empty name and standard input skip this
    // test.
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
    // The module gets the name as given, empty included, and a non-empty error ends the command
    // whatever the answer was.
    const int answer = module->initialise(index_file, error);
    if (!error.empty()) {
        report_error("cannot initialise the module: " + error);
        return nullptr;
    }
    // An answer other than 1 is fatal only when an index file was given. For example, an answer of
    // 0 with --index a.idx is refused and points to index check, while an answer of 0 without
    // --index only prints a note, and the module is still used.
    if (answer != 1 && !index_file.empty()) {
        // standard_stream is shown as "on standard input", so the message reads "refuses index
        // file on standard input".
        const std::string shown = index_file == standard_stream ? "on standard input" : index_file;
        report_error("the module refuses index file " + shown + " (DLLInitANM answered " +
                     std::to_string(answer) + "): see \"zqcourse index check " + index_file + "\"");
        return nullptr;
    }
    if (answer != 1) report_error("note: DLLInitANM answered " + std::to_string(answer));
    return module;
}

// A run the tool had to cut off is a fault it found in the module, and the
// reason for the exit status goes to standard error, whatever standard
// output shows. `asked` names the call, `unit` what the run delivered.
int status_of(host::Cutoff cut, std::size_t count, const char* unit, const std::string& asked) {
    // A cut-off still returns exit_problems while the command goes on to hand back its report, so
    // partial results are shown and the run fails.
    if (cut == host::Cutoff::none) return exit_ok;
    report_error(asked + ": " + host::describe(cut, count, unit));
    return exit_problems;
}

std::string number(int value) {
    return std::to_string(value);
}

}  // namespace

Outcome browse_titles(const Invocation& invocation) {
    const int kind = invocation.kind;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    // Chapter videos are not asked of DLLGetTitle: they come from searching their topic group, and
    // `asked` names whichever call was made, so a cut-off message matches it.
    const bool videos = kind == KIND_CHAPTER_VIDEO;
    const TitlesReport report{
        kind,
        videos ? "DLLGetNextTPC topic group " + std::to_string(ZQ_ANM_CHAPTER_VIDEO_GROUP)
               : "DLLGetTitle kind " + std::to_string(kind),
        videos ? module->search(ZQ_ANM_CHAPTER_VIDEO_GROUP) : module->titles(kind)};
    const int status =
        status_of(report.titles.cut, report.titles.entries.size(), "entries", report.asked);
    return {report, status};
}

Outcome browse_group(const Invocation& invocation) {
    // When --topics is absent, group is dereferenced, so the checked command line must have set
    // one of the two.
    const bool own_list = invocation.topics.has_value();
    GroupReport report;
    report.topics = invocation.topics;
    report.group = invocation.group;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    report.hits = own_list ? module->search(*report.topics) : module->search(*report.group);
    // For example, topics 3 and 7 give "DLLGetNextTPC over topics 3,7", and group 5 gives
    // "DLLGetNextTPC topic group 5".
    std::string asked = "DLLGetNextTPC ";
    if (own_list) {
        asked += "over topics ";
        for (std::size_t i = 0; i < report.topics->size(); ++i) {
            if (i > 0) asked += ',';
            asked += std::to_string((*report.topics)[i]);
        }
    } else {
        asked += "topic group " + number(*report.group);
    }
    const int status = status_of(report.hits.cut, report.hits.entries.size(), "entries", asked);
    return {report, status};
}

Outcome browse_pages(const Invocation& invocation) {
    const int kind = invocation.kind;
    const int index = invocation.table_index;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const PagesReport report{kind, index, module->pages(kind, index)};
    const int status = status_of(report.pages.cut, report.pages.entries.size(), "entries",
                                 "DLLGetANM kind " + number(kind) + " index " + number(index));
    return {report, status};
}

Outcome browse_play(const Invocation& invocation) {
    const int index = invocation.table_index;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    // The title starts empty and is filled only when the title lookup finds an entry. That lookup
    // has its own cut-off.
    PlayReport report{index, {}, invocation.summary, module->play(index)};
    host::Cutoff title_cut = host::Cutoff::none;
    if (const auto entry = module->title(KIND_ANIMATION, index, title_cut)) {
        report.title = entry->title;
    }
    // Both status_of calls run, in unspecified order, so each cut-off gets its own line on
    // standard error, and the larger status is kept.
    const int status =
        std::max(status_of(report.playback.cut, report.playback.steps.size(), "steps",
                           "DLLGetANM kind 1 index " + number(index)),
                 status_of(title_cut, 1, "entries", "DLLGetTitle kind 1 index " + number(index)));
    return {report, status};
}

Outcome browse_context(const Invocation& invocation) {
    ContextReport report;
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    // The answers pair with the keys by position. The loop runs over the answers and indexes
    // module_texts with the same position, so it relies on there being no more answers than keys.
    // No cut-off is checked here.
    const std::vector<int> contexts = module->context_help(invocation.module_texts);
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        report.keys.push_back({invocation.module_texts[i], contexts[i]});
    }
    return {report, exit_ok};
}

Outcome browse_frame(const Invocation& invocation) {
    // The first positional argument is the index file here, not --index. Every frame starts at -1,
    // which stays for any name the module gives no value for.
    FrameReport report{invocation.arguments[0], {}};
    for (const std::string& name : invocation.module_texts) {
        report.frames.push_back({name, lookup_name(name), -1});
    }
    CourseModule* module = ready_module(invocation, report.index_file);
    if (module == nullptr) return exit_problems;
    const std::vector<int> values = module->open_frames(invocation.module_texts);
    for (std::size_t i = 0; i < values.size(); ++i) report.frames[i].value = values[i];
    return {report, exit_ok};
}

}  // namespace zq::course
