// The course module as the tool meets it: the built module file, loaded the
// way the player loads it, and its exports asked through the shared client
// (tools/host/module_client.h). Nothing here looks inside the module.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_LOADED_MODULE_H
#define ZQ_ANM_TOOLS_COURSE_IO_LOADED_MODULE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/course/core/reports.h"
#include "tools/host/module_client.h"
#include "tools/host/module_file.h"

namespace zq::course {

class CourseModule {
public:
    // Loads the module file (a full path); on failure nothing and `error`
    // says why. The module is never unloaded: like the player, the tool
    // keeps it (and what DLLInitANM allocated) until the process ends.
    static CourseModule* load(const std::string& path, std::string& error);

    const host::ModuleExports& api() const { return api_; }
    const std::string& path() const { return path_; }

    // DLLInitANM, which the module accepts once per process. With an empty
    // `index_path` the module gets an empty index file, enough for the
    // animations; "-" is standard input. Returns the module's answer;
    // `error` is set when the tool could not even ask.
    int initialise(const std::string& index_path, std::string& error);

private:
    CourseModule(host::ModuleFile* file, std::string path);
    host::ModuleFile* file_;
    host::ModuleExports api_;
    std::string path_;
};

// The client's runs as the tool's reports hold them: texts copied up to the
// longest a course text can be, a null pointer read as "".
Listing title_listing(const host::ModuleExports& api, int kind);
// DLLGetTitle for one entry; none when the module answers 0. A text too long
// for the course comes cut off, a null one empty, and `cut` says so.
std::optional<CatalogueEntry> one_title(const host::ModuleExports& api, int kind, int index,
                                        host::Cutoff& cut);
Listing search_listing(const host::ModuleExports& api, int group);
Listing search_listing(const host::ModuleExports& api, const std::vector<std::int32_t>& topics);
Listing page_listing(const host::ModuleExports& api, int kind, int index);
// Every step with the pass it belongs to; with `first_pass_only` it stops
// when the section starts again.
Playback play(const host::ModuleExports& api, int index, bool first_pass_only = false);

}  // namespace zq::course

#endif
