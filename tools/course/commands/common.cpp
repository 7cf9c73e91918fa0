// Helpers that several commands share.
#include <charconv>
#include <filesystem>
#include <system_error>

#include "tools/course/commands/commands.h"
#include "tools/course/core/output.h"
#include "tools/course/core/windows1252.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"
#include "tools/host/module_file.h"

namespace zq::course {

// Unlike module_file_or_report, this does not check that the file exists: it only names the path
// that would be loaded.
std::string module_input(const Invocation& invocation) {
    return invocation.module ? *invocation.module : utf8_from_path(host::default_module_path());
}

std::optional<std::string> module_file_or_report(const Invocation& invocation) {
    if (invocation.module) return *invocation.module;
    // Only where the tool stands: never the current folder, where anyone
    // may have put a file of that name.
    std::string looked;
    // Candidates are tried in order and the first that exists wins. With the error_code overload,
    // a failed check counts as absent instead of throwing. The missing names are joined as "A and
    // B" for the message.
    for (const auto& candidate : host::module_file_candidates()) {
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) return utf8_from_path(candidate);
        looked += (looked.empty() ? "" : " and ") + utf8_from_path(candidate);
    }
    // With no candidates at all, the message names the program's own folder.
    report_error("no module file: looked for " +
                 (looked.empty() ? std::string("the program's own folder") : looked) +
                 " (name one with --module PATH)");
    return std::nullopt;
}

CourseModule* load_module_or_report(const Invocation& invocation) {
    const std::optional<std::string> file = module_file_or_report(invocation);
    if (!file) return nullptr;
    std::string error;
    // Without --timeout, the load gets default_timeout_seconds, that is 60 s.
    CourseModule* module = CourseModule::load(
        *file, std::chrono::seconds(invocation.timeout.value_or(default_timeout_seconds)), error);
    if (module == nullptr) {
        // A file the user named is theirs to mend: the loader said what is
        // wrong. Only the default one may want building.
        report_error("cannot load module " + *file + ": " + error +
                     (invocation.module ? "" : " (build it, or name it with --module PATH)"));
    }
    return module;
}

int parse_number(const std::string& text, int low, int high, const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus sign or spaces. Trailing text such as "12x"
    // leaves stop short of end, and an out-of-range number gives a non-zero error. Either case is
    // refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // For example, parse_number("0", 1, 10, "N") throws "N must be a whole number from 1 to 10,
    // not \"0\"".
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

std::string module_text_argument(const std::string& text, const char* what) {
    Windows1252Conversion converted = utf8_to_windows1252(text);
    // The text shown in the error depends on the failure: invalid UTF-8 is re-encoded as ASCII so
    // the terminal can show it, and any other failure shows the text as typed.
    if (!converted.ok()) {
        // Text that is not UTF-8 is shown as the ASCII terminal shows it.
        const std::string shown = converted.error == TextError::invalid_utf8
                                      ? encode_for(text, TextEncoding::ascii)
                                      : text;
        throw UsageError(std::string(what) + " \"" + shown + "\": " + describe(converted) +
                         "; the module's texts hold characters of Windows-1252 only");
    }
    return std::move(converted.text);
}

const std::string& checked_output(const Invocation& invocation,
                                  const std::vector<std::string>& inputs,
                                  const std::string& missing) {
    // An empty -o value counts as missing, and `missing` becomes the whole error message.
    if (!invocation.output || invocation.output->empty()) throw UsageError(missing);
    const std::string refusal = refuse_output(*invocation.output, inputs);
    // Any non-empty text from refuse_output becomes the UsageError, so nothing is written to a
    // refused target.
    if (!refusal.empty()) throw UsageError(refusal);
    return *invocation.output;
}

}  // namespace zq::course
