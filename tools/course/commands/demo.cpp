// demo: a short tour of the module's answers on a sample index built from the
// course itself.
#include "frameindex/writer/index_writer.h"
#include "tools/course/commands/commands.h"
#include "tools/course/commands/course_files.h"
#include "tools/course/core/reachability.h"
#include "tools/course/core/sample_index.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"

namespace zq::course {

Outcome demo(const Invocation& invocation) {
    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return exit_problems;
    std::string error;
    DemoReport report;
    report.module_file = module->path();

    // The module accepts one index per run and the animations appear only
    // with it, so the sample covers what the catalogue names before that:
    // pages, example pages and chapter videos. The player asks for the short
    // break's picture as "P\BREAK.CMP", which the module looks up as
    // "P\PAUSE.CMP".
    const std::vector<CourseFileGroup> groups =
        collect_course_files(*module, CourseParts{true, true, true, false, false});
    report.failure = first_cut_off(groups);
    if (!report.failure.empty()) return {report, exit_problems};
    std::vector<std::string> queries;
    for (const CourseFileGroup& group : groups) {
        for (const std::string& file : group.files) queries.push_back("M\\" + file);
    }
    queries.push_back("P\\BREAK.CMP");
    const SampleIndex plan = plan_sample_index(queries);
    const std::vector<unsigned char> bytes = frameindex::encode_index(plan.entries);
    TemporaryFile index("zqcourse-demo", bytes);
    if (!index.error().empty()) {
        report.failure = index.error();
        return {report, exit_problems};
    }
    DemoSample& sample = report.sample.emplace();
    sample.collected = describe_collection(groups, sample.notes);
    sample.frames = plan.entries.size();
    sample.answer = module->initialise(index.path(), error);
    index.remove();
    if (sample.answer != 1) {
        report.failure =
            "the module refused the sample index" + (error.empty() ? std::string() : ": " + error);
        return {report, exit_problems};
    }

    // Every part shows what the tool read; a part cut off makes the tour's
    // status 1.
    int status = exit_ok;
    const auto cut_off = [&status](host::Cutoff run) {
        if (run != host::Cutoff::none) status = exit_problems;
    };
    DemoTour& tour = report.tour.emplace();
    tour.group = 3;
    tour.hits = module->search(tour.group);
    cut_off(tour.hits.cut);

    tour.topic = 4;
    tour.first_page = 3;
    tour.pages = module->pages(KIND_TOPIC_PAGE, tour.first_page);
    cut_off(tour.pages.cut);

    tour.animation = 14;
    host::Cutoff title_cut = host::Cutoff::none;
    if (const auto entry = module->title(KIND_ANIMATION, tour.animation, title_cut)) {
        tour.title = entry->title;
    }
    tour.title_cut = title_cut != host::Cutoff::none;
    cut_off(title_cut);
    tour.playback = module->play(tour.animation);
    cut_off(tour.playback.cut);

    const std::vector<std::string> keys{"4.1", "5.3a", "118a", "120"};
    const std::vector<int> contexts = module->context_help(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) tour.keys.keys.push_back({keys[i], contexts[i]});
    const std::vector<std::string> names{"M\\CHAP07.AVI", "M\\Q3E033.CMP", "P\\BREAK.CMP",
                                         "M\\XYE1.CMP"};
    const std::vector<int> values = module->open_frames(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        tour.frames.frames.push_back({names[i], lookup_name(names[i]), values[i]});
    }
    if (status != exit_ok) report.failure = "the module's answers were cut off (see above)";
    return {report, status};
}

}  // namespace zq::course
