// The files of the course, as the module's exports name them.
#ifndef ZQ_ANM_TOOLS_COURSE_COMMANDS_COURSE_FILES_H
#define ZQ_ANM_TOOLS_COURSE_COMMANDS_COURSE_FILES_H

#include <string>
#include <vector>

#include "tools/course/commands/commands.h"
#include "tools/course/io/loaded_module.h"

namespace zq::course {

struct CourseFileGroup {
    std::string what;                // "topic pages", ...
    std::string asked;               // the export that names them
    std::vector<std::string> files;  // Latin-1, in the order the module gave them
    // Empty, or where and why the tool stopped reading the module's answers
    // (a run longer, or a text longer, than the course can have).
    std::string cut_off;
};

// The files of the parts chosen; the animations' (backgrounds and pictures)
// need an initialised module.
std::vector<CourseFileGroup> collect_course_files(CourseModule& module, const CourseParts& parts);

// The first group's cut-off, or empty when the module answered in full.
std::string first_cut_off(const std::vector<CourseFileGroup>& groups);

// "149 topic pages, 47 example pages, ..." with a note for each group the
// module gave nothing for.
std::string describe_collection(const std::vector<CourseFileGroup>& groups,
                                std::vector<std::string>& empty_groups);

}  // namespace zq::course

#endif
