/*
 * Gathers the files that a course module's answers name, one group per part of the course that
 * CourseParts selects. collect_course_files asks the module for each selected part in turn. Each
 * group keeps its files once, in first-named order, through UniqueFiles, and records any cut-off
 * of the run that produced it. Backgrounds and pictures share one animation listing, and pictures
 * come from playing every animation. first_cut_off and describe_collection then summarise the
 * finished groups.
 */
#include "tools/course/commands/course_files.h"

#include <set>

namespace zq::course {
namespace {

// The files in the order first named, each once.
class UniqueFiles {
public:
    // Holds a reference to the group's vector, so it must not outlive it. Duplicates are dropped
    // only within one UniqueFiles, so a file named by two groups is listed in both.
    explicit UniqueFiles(std::vector<std::string>& files) : files_(files) {}
    void add(const std::string& file) {
        // Empty file names are skipped, and insert's second value is false for a name already
        // seen.
        if (!file.empty() && seen_.insert(file).second) files_.push_back(file);
    }

private:
    std::vector<std::string>& files_;
    std::set<std::string> seen_;
};

// Does the same test as status_of in the browse commands, but hands back the text instead of
// reporting it: an empty string means the run was not cut off.
std::string cut_off(host::Cutoff cut, std::size_t count, const char* unit,
                    const std::string& asked) {
    return cut == host::Cutoff::none ? std::string()
                                     : asked + ": " + host::describe(cut, count, unit);
}

}  // namespace

std::vector<CourseFileGroup> collect_course_files(CourseModule& module, const CourseParts& parts) {
    std::vector<CourseFileGroup> groups;
    auto add = [&](const char* what, const std::string& asked, const Listing& listing) {
        CourseFileGroup group{
            what, asked, {}, cut_off(listing.cut, listing.entries.size(), "entries", asked)};
        UniqueFiles files(group.files);
        for (const CatalogueEntry& entry : listing.entries) files.add(entry.file);
        groups.push_back(std::move(group));
    };
    if (parts.pages) add("topic pages", "DLLGetTitle kind 2", module.titles(KIND_TOPIC_PAGE));
    if (parts.examples)
        add("example pages", "DLLGetTitle kind 3", module.titles(KIND_EXAMPLE_PAGE));
    if (parts.videos) {
        add("chapter videos",
            "DLLGetNextTPC topic group " + std::to_string(ZQ_ANM_CHAPTER_VIDEO_GROUP),
            module.search(ZQ_ANM_CHAPTER_VIDEO_GROUP));
    }
    // When neither backgrounds nor pictures are wanted, the animation listing is never asked for.
    if (!parts.backgrounds && !parts.pictures) return groups;

    const Listing animation_list = module.titles(KIND_ANIMATION);
    if (parts.backgrounds) add("animation backgrounds", "DLLGetTitle kind 1", animation_list);
    if (!parts.pictures) return groups;
    CourseFileGroup pictures{"animation pictures", "DLLGetANM", {}, {}};
    UniqueFiles files(pictures.files);
    for (const CatalogueEntry& animation : animation_list.entries) {
        // One pass shows every picture: the repetitions only show them again.
        const Playback playback = module.play(animation.index, true);
        for (const PlayedStep& step : playback.steps) {
            if (step.step > 0) files.add(step.file);
        }
        // Each animation overwrites the cut-off, and the loop stops at the first one that is cut
        // off. The message therefore names that animation, and the animations after it are never
        // played.
        pictures.cut_off = cut_off(playback.cut, playback.steps.size(), "steps",
                                   "DLLGetANM kind 1 index " + std::to_string(animation.index));
        if (!pictures.cut_off.empty()) break;
    }
    groups.push_back(std::move(pictures));
    return groups;
}

// Returns the message of the earliest group, in collection order, that was cut off, or an empty
// string if none was.
std::string first_cut_off(const std::vector<CourseFileGroup>& groups) {
    for (const CourseFileGroup& group : groups) {
        if (!group.cut_off.empty()) return group.cut_off;
    }
    return {};
}

// For example, 3 topic pages and no chapter videos give "3 topic pages", and a note is appended to
// empty_groups (never cleared here). When every group is empty, the result is "no files".
std::string describe_collection(const std::vector<CourseFileGroup>& groups,
                                std::vector<std::string>& empty_groups) {
    std::string text;
    for (const CourseFileGroup& group : groups) {
        if (group.files.empty()) {
            empty_groups.push_back("the module named no " + group.what + " (" + group.asked +
                                   " answered 0 at once)");
            continue;
        }
        if (!text.empty()) text += ", ";
        text += std::to_string(group.files.size()) + " " + group.what;
    }
    return text.empty() ? "no files" : text;
}

}  // namespace zq::course
