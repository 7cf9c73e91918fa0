// demo: a short tour of the module's answers on a sample index built from the
// course itself.
#include "frameindex/writer/index_writer.h"
#include "tools/course/commands/commands.h"
#include "tools/course/commands/course_files.h"
#include "tools/course/core/name_display.h"
#include "tools/course/core/output.h"
#include "tools/course/core/reachability.h"
#include "tools/course/core/sample_index.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"
#include "tools/course/render/render.h"

namespace zq::course {

int demo(const Invocation& invocation) {
    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return exit_problems;
    std::string error;
    const host::ModuleExports& api = module->api();
    print("zqcourse demo: the course module answering through its six exports\nmodule: " +
          module->path() + "\n");

    // The module accepts one index per run and the animations appear only
    // with it, so the sample covers what the catalogue names before that:
    // pages, example pages and chapter videos. The player asks for the short
    // break's picture as "P\BREAK.CMP", which the module looks up as
    // "P\PAUSE.CMP".
    print("\n== a sample index from the course\n");
    std::vector<std::string> empty_groups;
    const std::vector<CourseFileGroup> groups =
        collect_course_files(api, CourseParts{true, true, true, false, false});
    const std::string cut = first_cut_off(groups);
    if (!cut.empty()) {
        report_error(cut);
        return exit_problems;
    }
    std::vector<std::string> queries;
    for (const CourseFileGroup& group : groups) {
        for (const std::string& file : group.files) queries.push_back("M\\" + file);
    }
    queries.push_back("P\\BREAK.CMP");
    const SampleIndex plan = plan_sample_index(queries);
    const std::vector<unsigned char> bytes = frameindex::encode_index(plan.entries);
    TemporaryFile index("zqcourse-demo", bytes);
    if (!index.error().empty()) {
        report_error(index.error());
        return exit_problems;
    }
    std::string text = "  collected " + describe_collection(groups, empty_groups) + "\n";
    for (const std::string& note : empty_groups) text += "  (" + note + ")\n";
    text += "  wrote " + std::to_string(plan.entries.size()) +
            " frames to a temporary index file, each under the name the module looks up\n"
            "  (\"zqcourse index from-course\" adds the animation pictures)\n";
    const int answer = module->initialise(index.path(), error);
    index.remove();
    text += "  DLLInitANM -> " + std::to_string(answer) + "\n";
    print(text);
    if (answer != 1) {
        report_error("the module refused the sample index" +
                     (error.empty() ? std::string() : ": " + error));
        return exit_problems;
    }

    // Every part shows what the tool read; a part cut off makes the tour's
    // status 1.
    int status = exit_ok;
    const auto cut_off = [&status](host::Cutoff run) {
        if (run != host::Cutoff::none) status = exit_problems;
    };
    const Listing hits = search_listing(api, 3);
    cut_off(hits.cut);
    print("\n== topic group 3 (DLLGetNextTPC)\n" +
          listing_text(hits, true, "no hits: the module answered 0 at once"));

    const Listing pages = page_listing(api, KIND_TOPIC_PAGE, 3);
    cut_off(pages.cut);
    print("\n== the pages of topic 4 (DLLGetANM kind 2, index 3)\n" +
          listing_text(pages, false, "no pages: the module answered 0 at once"));

    host::Cutoff title_cut = host::Cutoff::none;
    const auto animation = one_title(api, KIND_ANIMATION, 14, title_cut);
    cut_off(title_cut);
    const Playback playback = play(api, 14);
    cut_off(playback.cut);
    print("\n== animation 14" +
          (animation && !animation->title.empty() ? ", " + printable(animation->title)
                                                  : std::string()) +
          (title_cut != host::Cutoff::none ? " (cut off)" : "") + " (DLLGetANM kind 1)\n" +
          playback_text(playback, true));

    ContextReport keys;
    for (const char* key : {"4.1", "5.3a", "118a", "120"}) {
        keys.keys.push_back({key, api.get_context_help(key)});
    }
    print("\n== help context numbers (DLLGetContextHelp)\n" + context_table(keys));

    FrameReport frames;
    for (const char* name : {"M\\CHAP07.AVI", "M\\Q3E033.CMP", "P\\BREAK.CMP", "M\\XYE1.CMP"}) {
        frames.frames.push_back({name, lookup_name(name), api.open_frame(name)});
    }
    print("\n== frames (DLLOpenFrame)\n" + frame_table(frames));
    if (status != exit_ok) report_error("the module's answers were cut off (see above)");
    return status;
}

}  // namespace zq::course
