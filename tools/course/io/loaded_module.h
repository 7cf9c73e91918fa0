// The course module as the tool meets it: the module file, loaded the way
// the player loads it in a process of its own (module_server.h), and asked
// its questions through the shared client (tools/host/module_client.h) under
// the tool's bounds. One process per run of the tool, started when the
// module is loaded; nothing the module does there can take the tool down.
// A module that crashes, hangs past the time it is given, or ends its
// process is reported by the question it was answering: every question
// below then throws ModuleFailure.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_LOADED_MODULE_H
#define ZQ_ANM_TOOLS_COURSE_IO_LOADED_MODULE_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/course/core/reports.h"
#include "tools/course/io/module_version.h"
#include "tools/host/answer_bounds.h"

namespace zq::course {

// The module crashed, hung or ended its process: what() says so, with the
// question it was answering ("the module crashed answering DLLGetANM(1, 34,
// step 18): killed by signal 11 (Segmentation fault)").
class ModuleFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ChildProcess;

class CourseModule {
public:
    // Loads the module file (a full path, UTF-8) in a process of its own,
    // which may take `timeout` of the module's time in all, loading
    // included; on a failure the loader reports (no such file, no module, an
    // entry point missing) null, with `error` saying why. Throws
    // ModuleFailure for a module that crashed, hung or ended the process
    // while loading.
    static CourseModule* load(const std::string& path, std::chrono::seconds timeout,
                              std::string& error);

    const std::string& path() const { return path_; }

    // DLLInitANM, which the module accepts once per process. With an empty
    // `index_path` the module gets an empty index file, enough for the
    // animations; "-" is standard input. Returns the module's answer;
    // `error` is set when the tool could not even ask.
    int initialise(const std::string& index_path, std::string& error);

    // The client's runs as the tool's reports hold them: texts copied up to
    // the longest a course text can be, a null pointer read as "".
    Listing titles(int kind);
    // DLLGetTitle for one entry; none when the module answers 0. A text too
    // long for the course comes cut off, a null one empty, and `cut` says so.
    std::optional<CatalogueEntry> title(int kind, int index, host::Cutoff& cut);
    Listing search(int group);
    Listing search(const std::vector<std::int32_t>& topics);
    Listing pages(int kind, int index);
    // Every step with the pass it belongs to; with `first_pass_only` it stops
    // when the section starts again.
    Playback play(int index, bool first_pass_only = false);
    // DLLGetContextHelp for each key, DLLOpenFrame for each name, in order.
    std::vector<int> context_help(const std::vector<std::string>& keys);
    std::vector<int> open_frames(const std::vector<std::string>& names);
    // Read from the loaded module file itself.
    LoadedModuleVersion version();
    // The catalogue listing (tools/host/catalogue_listing.h), handed to
    // `take` a part at a time as the module answers; `take` returns false
    // to stop asking, which ends the module's process.
    void listing(const std::vector<std::string>& help_keys,
                 const std::function<bool(std::string_view)>& take);

    ~CourseModule();
    CourseModule(const CourseModule&) = delete;
    CourseModule& operator=(const CourseModule&) = delete;

private:
    CourseModule(std::unique_ptr<ChildProcess> process, std::string path,
                 std::chrono::seconds timeout);
    // Sends a request and waits for its reply's fields; a listing's parts
    // go to `take` on the way. A refusal of the process (the loader's
    // message) is thrown as an error to report with `refusal_is_an_error`,
    // else as the module's failure.
    std::string ask(const std::string& request,
                    const std::function<bool(std::string_view)>& take = {},
                    bool refusal_is_an_error = false);
    // A message from the process, kind and fields; none when the time ran
    // out or the process ended.
    std::optional<std::string> next_message(bool& timed_out);
    // Ends the process and says how the module failed.
    [[noreturn]] void fail(bool timed_out);
    // Waits for the process to say it has started, within a bound of its own.
    bool wait_for_start(std::string& error);

    std::unique_ptr<ChildProcess> process_;
    std::string path_;
    std::chrono::seconds timeout_;
    // What is left of the module's time: only waiting for its answers counts.
    std::chrono::steady_clock::duration left_;
    std::string received_;
    std::string failure_;  // once failed, every question says so again
};

}  // namespace zq::course

#endif
