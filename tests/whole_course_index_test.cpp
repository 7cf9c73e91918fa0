// The whole course plays from one index file. The index is the one the course
// tool writes for the course ("zqcourse index from-course"): every file the
// module names, each stored under the name the module looks it up by. Loaded
// into the module, it must answer every frame the player asks for while it
// plays the whole course: every page run, every chapter video, every step of
// every animation with its background.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "module_exports.h"
#include "tools/course/core/sample_index.h"
#include "zq_anm/course_module.h"

namespace zq::test {
namespace {

// The folder the player keeps the course's frames in, as the tool writes it.
std::string asked(const char* file) {
    return std::string("M\\") + file;
}

struct Request {
    std::string name;
    std::string where;
};

// A stepping run that never ends would hang the test: no run of the course
// comes near this.
constexpr int most_steps_of_a_run = 10000;

std::vector<std::string> table_files(int kind) {
    std::vector<std::string> files;
    const char* title = nullptr;
    const char* file = nullptr;
    for (int index = 0; api().get_title(kind, index, &title, &file) == 1; ++index)
        files.push_back(file);
    return files;
}

std::vector<std::string> chapter_videos() {
    std::vector<std::string> files;
    const char* title = nullptr;
    const char* file = nullptr;
    int kind = 0, index = 0;
    for (int call = 0; api().get_next_tpc(ZQ_ANM_CHAPTER_VIDEO_GROUP, call == 0 ? 0 : 1, &title,
                                          &file, &kind, &index) == 1;
         ++call) {
        if (kind == KIND_CHAPTER_VIDEO) files.push_back(file);
    }
    return files;
}

// The steps of one whole run of DLLGetANM (an animation with its repeats, or
// a page run), as the player steps it.
std::vector<std::string> run_files(int kind, int index) {
    std::vector<std::string> files;
    int cursor = 0;
    const char* title = nullptr;
    const char* file = nullptr;
    int x = 0, y = 0, delay = 0;
    while (api().get_anm(kind, index, &cursor, &title, &file, &x, &y, &delay) == 1) {
        files.push_back(file);
        if (files.size() > most_steps_of_a_run) {
            ADD_FAILURE() << "the run of kind " << kind << " at " << index << " never ends";
            break;
        }
    }
    return files;
}

void add_unique(std::vector<std::string>& files, const std::string& file) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

// The files the course names, in the order the tool collects them: topic
// pages, example pages, chapter videos, animation backgrounds, then the
// pictures in the order the animations first show them.
std::vector<std::string> course_queries() {
    std::vector<std::string> files;
    for (const int kind : {KIND_TOPIC_PAGE, KIND_EXAMPLE_PAGE})
        for (const std::string& file : table_files(kind)) add_unique(files, file);
    for (const std::string& file : chapter_videos()) add_unique(files, file);
    const std::vector<std::string> backgrounds = table_files(KIND_ANIMATION);
    for (const std::string& file : backgrounds) add_unique(files, file);
    for (std::size_t position = 0; position < backgrounds.size(); ++position) {
        const auto steps = run_files(KIND_ANIMATION, static_cast<int>(position));
        for (std::size_t step = 1; step < steps.size(); ++step) add_unique(files, steps[step]);
    }
    std::vector<std::string> queries;
    for (const std::string& file : files) queries.push_back(asked(file.c_str()));
    return queries;
}

// Every frame the player asks for while it plays the whole course.
std::vector<Request> player_requests() {
    std::vector<Request> requests;
    for (const int kind : {KIND_TOPIC_PAGE, KIND_EXAMPLE_PAGE}) {
        const std::size_t entries = table_files(kind).size();
        for (std::size_t index = 0; index < entries; ++index) {
            for (const std::string& file : run_files(kind, static_cast<int>(index)))
                requests.push_back({asked(file.c_str()), "the page run of kind " +
                                                             std::to_string(kind) + " at " +
                                                             std::to_string(index)});
        }
    }
    for (const std::string& file : chapter_videos())
        requests.push_back({asked(file.c_str()), "a chapter video"});
    const std::size_t animations = table_files(KIND_ANIMATION).size();
    for (std::size_t position = 0; position < animations; ++position) {
        const auto steps = run_files(KIND_ANIMATION, static_cast<int>(position));
        for (std::size_t step = 0; step < steps.size(); ++step)
            requests.push_back({asked(steps[step].c_str()),
                                "animation " + std::to_string(position) + " step " +
                                    std::to_string(step) + (step == 0 ? " (background)" : "")});
    }
    return requests;
}

// Room the index leaves for authors: a quarter of the name table free, and
// no lookup walking further than this.
constexpr std::size_t most_entries = 768;
constexpr int longest_walk_allowed = 64;

class WholeCourse : public ExportsTest {};

TEST_F(WholeCourse, EveryFrameThePlayerAsksForIsInTheCoursesIndex) {
    init_module();  // the animations answer only once the module is initialised
    const course::SampleIndex plan = course::plan_sample_index(course_queries());
    for (const course::LeftOut& left : plan.left_out)
        ADD_FAILURE() << left.query << " is left out of the index: " << left.reason;
    EXPECT_LE(plan.entries.size(), most_entries);
    int longest_walk = 0;
    for (const auto& placement : plan.placements)
        longest_walk = std::max(longest_walk, placement.probes);
    EXPECT_LE(longest_walk, longest_walk_allowed);
    std::printf("the course's index: %zu entries, longest walk %d probes\n", plan.entries.size(),
                longest_walk);

    std::map<std::string, std::int32_t> value_of;
    for (std::size_t i = 0; i < plan.entries.size(); ++i)
        value_of.emplace(plan.queries[i], plan.entries[i].frame_value);
    const std::vector<Request> requests = player_requests();

    fresh_module();
    const std::string path = write_index(plan.entries, "course.idx");
    ASSERT_EQ(api().init_anm(path.c_str()), 1) << path;
    int missing = 0;
    for (const Request& request : requests) {
        const int value = api().open_frame(request.name.c_str());
        const auto expected = value_of.find(request.name);
        if (expected == value_of.end()) {
            ADD_FAILURE() << request.name << " (" << request.where << ") has no entry";
        } else if (value != expected->second && ++missing <= 20) {
            ADD_FAILURE() << request.name << " (" << request.where << ") answers " << value
                          << ", not its frame value " << expected->second;
        }
    }
    EXPECT_EQ(missing, 0) << "frames the player cannot find";
    EXPECT_GT(requests.size(), 2070u) << "the course was not played";
}

}  // namespace
}  // namespace zq::test
