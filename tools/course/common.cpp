// Helpers that several commands share.
#include <charconv>
#include <filesystem>
#include <system_error>

#include "tools/course/commands.h"
#include "tools/course/course_module.h"
#include "tools/course/files.h"
#include "tools/course/latin1.h"
#include "tools/course/output.h"
#include "tools/module_file.h"

namespace zq::course {

// Without --module the host's default path is used; otherwise the given path is made absolute, and
// if that fails the argument is returned exactly as typed.
std::string module_path(const Invocation& invocation) {
    if (!invocation.module) return host::default_module_path();
    // A bare file name would send the system loader searching its own
    // folders; the user means the file, wherever the current folder is.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path_from_utf8(*invocation.module), error);
    return error ? *invocation.module : utf8_from_path(absolute);
}

// Returns null after printing the reason, leaving the exit status to the caller; the path is
// worked out again for the message.
CourseModule* load_module_or_report(const Invocation& invocation) {
    std::string error;
    CourseModule* module = CourseModule::load(module_path(invocation), error);
    if (module == nullptr) {
        report_error("cannot load module " + module_path(invocation) + ": " + error +
                     " (build it, or name it with --module PATH)");
    }
    return module;
}

int parse_number(const std::string& text, int low, int high, const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars rejects a leading '+' or space, and reports overflow as an error, so
    // "99999999999" fails here rather than wrapping.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop check rejects trailing text: with range 1 to 255, "12x" stops at 'x' and "300"
    // exceeds high, and both throw.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

std::string latin1_argument(const std::string& text, const char* what) {
    Latin1Conversion converted = utf8_to_latin1(text);
    // The message shows the argument ASCII-encoded, so it prints whatever characters failed to
    // convert.
    if (!converted.ok()) {
        throw UsageError(std::string(what) + " \"" + encode_for(text, TextEncoding::ascii) +
                         "\": " + describe(converted) +
                         "; the module's texts hold Latin-1 characters only");
    }
    return std::move(converted.text);
}

const std::string& checked_output(const Invocation& invocation,
                                  const std::vector<std::string>& inputs,
                                  const std::string& missing) {
    // An absent and an empty --output both get the caller's message; refuse_output signals
    // acceptance with an empty string.
    if (!invocation.output || invocation.output->empty()) throw UsageError(missing);
    const std::string refusal = refuse_output(*invocation.output, inputs);
    if (!refusal.empty()) throw UsageError(refusal);
    // The reference points into the invocation and lives as long as it does.
    return *invocation.output;
}

std::string shown_output(const std::string& output) {
    return output == standard_stream ? std::string("standard output") : output;
}

void print_beside(const std::string& output, const std::string& text) {
    (output == standard_stream ? print_error : print)(text);
}

void report_error(const std::string& message) {
    print_error("zqcourse: " + message + "\n");
}

}  // namespace zq::course
