// The course module as the tool meets it: the built module file, loaded the
// way the player loads it, and its exports asked the way the player asks.
// Nothing here looks inside the module.
#ifndef ZQ_ANM_TOOLS_COURSE_COURSE_MODULE_H
#define ZQ_ANM_TOOLS_COURSE_COURSE_MODULE_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/module_file.h"

namespace zq::course {

class CourseModule {
public:
    // Loads the module file; on failure nothing and `error` says why. The
    // module is never unloaded: like the player, the tool keeps it (and what
    // DLLInitANM allocated) until the process ends.
    static CourseModule* load(const std::string& path, std::string& error);

    const host::ModuleExports& api() const { return api_; }
    const std::string& path() const { return path_; }

    // DLLInitANM, which the module accepts once per process. With an empty
    // `index_path` the module gets an empty index file, enough for the
    // animations. Returns the module's answer; `error` is set when the tool
    // could not even ask.
    int initialise(const std::string& index_path, std::string& error);

private:
    CourseModule(host::ModuleFile* file, std::string path);
    host::ModuleFile* file_;
    host::ModuleExports api_;
    std::string path_;
};

// Texts below are the module's Latin-1 bytes; a null pointer reads as "".
struct CatalogueEntry {
    std::string title;
    std::string file;
    int kind = 0;
    int index = 0;
};

// Enumerations stop at this many items, so that a module that never says 0
// cannot hang the tool; `stopped` then tells.
inline constexpr int enumeration_limit = 100000;

struct Listing {
    std::vector<CatalogueEntry> entries;
    bool stopped = false;
};

// DLLGetTitle for index 0, 1, 2, ... up to the first 0.
Listing titles(const host::ModuleExports& api, int kind);

// DLLGetNextTPC: a topic group (0 to 4), or with `topics` the caller's own
// list of topic numbers (the group argument is then -1).
Listing topic_search(const host::ModuleExports& api, int group);
Listing topic_search(const host::ModuleExports& api, const std::vector<std::int32_t>& topics);

// DLLGetANM with a page kind: the pages of the topic that starts at `index`.
Listing pages(const host::ModuleExports& api, int kind, int index);

struct PlayedStep {
    int step = 0;  // index in the animation's sequence
    int pass = 0;  // 0 for the background, then 1, 2, ... for each run of the section
    std::string file;
    int x = 0;
    int y = 0;
    int delay = 0;
};

struct Playback {
    std::vector<PlayedStep> steps;
    int passes = 0;  // how often the repeated section played
    bool stopped = false;
};

// DLLGetANM with the animation kind, from cursor 0 to the first 0. With
// `first_pass_only` it stops when the section starts again.
Playback play(const host::ModuleExports& api, int index, bool first_pass_only = false);

}  // namespace zq::course

#endif
