// The child side of verify: loads the module file in a process of its own and
// writes, for the parent to compare, every question just before it is asked
// and every line of the listing as soon as its answers are in. What reaches
// the parent before a crash or a hang says which question did it.
//
// Each line the child writes starts with its kind:
//   ? QUESTION      the call about to be made
//   = LINE          a line of the catalogue listing
//   ! MESSAGE       the module could not be asked; nothing follows
//   .               the listing is complete
#include <string>
#include <string_view>

#include "tools/course/commands/commands.h"
#include "tools/course/commands/verify_protocol.h"
#include "tools/course/io/child_process.h"
#include "tools/course/io/loaded_module.h"
#include "tools/host/catalogue_listing.h"

namespace zq::course {

// The release listing (release_listing.cpp), for its help keys.
extern const std::string_view release_listing;

namespace {

// Listing lines wait here until the next question goes out with them.
std::string pending;
host::ModuleExports module_exports;

void send(char kind, std::string_view text) {
    pending += kind;
    pending += ' ';
    pending += text;
    pending += '\n';
}

void ask(const std::string& question) {
    send(verify_protocol::question, question);
    ChildProcess::write_to_parent(pending);
    pending.clear();
}

std::string n(int value) {
    return std::to_string(value);
}

// The exports as the listing calls them, each call announced first.
int ZQ_ANM_CALL get_anm(int kind, int index, int* cursor, const char** title, const char** file,
                        int* x, int* y, int* delay) {
    ask("DLLGetANM kind " + n(kind) + " index " + n(index) + " cursor " + n(*cursor));
    return module_exports.get_anm(kind, index, cursor, title, file, x, y, delay);
}
int ZQ_ANM_CALL get_context_help(const char* key) {
    ask("DLLGetContextHelp \"" + host::bounded_text(key) + "\"");
    return module_exports.get_context_help(key);
}
int ZQ_ANM_CALL get_next_tpc(int group, int continue_search, const char** title, const char** file,
                             int* kind, int* index) {
    ask("DLLGetNextTPC topic group " + n(group) + " continue " + n(continue_search));
    return module_exports.get_next_tpc(group, continue_search, title, file, kind, index);
}
int ZQ_ANM_CALL get_title(int kind, int index, const char** title, const char** file) {
    ask("DLLGetTitle kind " + n(kind) + " index " + n(index));
    return module_exports.get_title(kind, index, title, file);
}
int ZQ_ANM_CALL init_anm(const char* path) {
    ask("DLLInitANM \"" + host::bounded_text(path) + "\"");
    return module_exports.init_anm(path);
}
int ZQ_ANM_CALL open_frame(const char* name) {
    ask("DLLOpenFrame \"" + host::bounded_text(name) + "\"");
    return module_exports.open_frame(name);
}

int fail(const std::string& message) {
    send(verify_protocol::failure, message);
    ChildProcess::write_to_parent(pending);
    return exit_problems;
}

}  // namespace

int verify_child(const std::string& module_path) {
    ChildProcess::end_quietly_on_a_crash();
    ask("loading the module file");
    std::string error;
    CourseModule* module = CourseModule::load(module_path, error);
    if (module == nullptr) return fail("cannot load module " + module_path + ": " + error);
    module_exports = module->api();
    const host::ModuleExports announced{get_anm,   get_context_help, get_next_tpc,
                                        get_title, init_anm,         open_frame};
    // The listing's answers need the animations, which an index brings; its
    // content plays no part in them.
    ask("DLLInitANM with an empty index file");
    const int answer = module->initialise("", error);
    // Without a temporary file the module was never asked.
    if (!error.empty()) return fail("cannot give the module an empty index: " + error);
    if (answer != 1) return fail("the module refuses an empty index (DLLInitANM)");
    host::catalogue_listing(announced, host::help_keys_of_listing(release_listing),
                            [](std::string_view part) {
                                while (!part.empty()) {
                                    const std::size_t end = part.find('\n');
                                    send(verify_protocol::listing_line, part.substr(0, end));
                                    if (end == std::string_view::npos) break;
                                    part.remove_prefix(end + 1);
                                }
                            });
    pending += verify_protocol::complete;
    pending += '\n';
    ChildProcess::write_to_parent(pending);
    return exit_ok;
}

}  // namespace zq::course
