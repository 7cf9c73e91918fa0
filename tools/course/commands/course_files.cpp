#include "tools/course/commands/course_files.h"

#include "tools/course/io/loaded_module.h"

namespace zq::course {
namespace {

void append_unique(std::vector<std::string>& files, const std::string& file) {
    if (file.empty()) return;
    for (const std::string& known : files) {
        if (known == file) return;
    }
    files.push_back(file);
}

}  // namespace

std::vector<CourseFileGroup> collect_course_files(const host::ModuleExports& api,
                                                  const CourseParts& parts) {
    std::vector<CourseFileGroup> groups;
    auto add = [&](const char* what, const char* asked, const Listing& listing) {
        CourseFileGroup group{what, asked, {}};
        for (const CatalogueEntry& entry : listing.entries) append_unique(group.files, entry.file);
        groups.push_back(std::move(group));
    };
    if (parts.pages) add("topic pages", "DLLGetTitle kind 2", title_listing(api, KIND_TOPIC_PAGE));
    if (parts.examples)
        add("example pages", "DLLGetTitle kind 3", title_listing(api, KIND_EXAMPLE_PAGE));
    if (parts.videos) add("chapter videos", "DLLGetNextTPC topic group 4", search_listing(api, 4));
    if (!parts.backgrounds && !parts.pictures) return groups;

    const Listing animation_list = title_listing(api, KIND_ANIMATION);
    if (parts.backgrounds) add("animation backgrounds", "DLLGetTitle kind 1", animation_list);
    if (!parts.pictures) return groups;
    CourseFileGroup pictures{"animation pictures", "DLLGetANM", {}};
    for (const CatalogueEntry& animation : animation_list.entries) {
        // One pass shows every picture: the repetitions only show them again.
        for (const PlayedStep& step : play(api, animation.index, true).steps) {
            if (step.step > 0) append_unique(pictures.files, step.file);
        }
    }
    groups.push_back(std::move(pictures));
    return groups;
}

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
