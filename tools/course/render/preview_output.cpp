// The preview report as its document, written to the file the command line
// named: the flags that count listed on standard error, then what was
// written.
#include <string>

#include "tools/course/core/exit_status.h"
#include "tools/course/core/windows1252.h"
#include "tools/course/io/files.h"
#include "tools/course/render/preview_documents.h"
#include "tools/course/render/render.h"

namespace zq::course {
namespace {

std::string number(int value) {
    return std::to_string(value);
}

// Prints each flag that counts on standard error.
void print_flags(const AnimationPreview& preview) {
    for (const Flag& flag : preview.flags) {
        // A flag with a reason is on purpose, so it is not printed.
        if (!flag.reason.empty()) continue;
        // Steps are shown 1-based: a flag with first 1 and last 3 reads "step 2 to 4", and a
        // single step has no "to".
        report_error("preview: " + windows1252_to_utf8(animation_name(preview)) + " step " +
                     number(flag.first + 1) +
                     (flag.last > flag.first ? " to " + number(flag.last + 1) : "") + ": " +
                     windows1252_to_utf8(flag.text) + " (" + flag_name(flag.kind) + ")");
    }
}

}  // namespace

int emit_preview(const PreviewReport& report, int status) {
    const auto& [all, changes, output, animations] = report;
    // Without `all`, only the first animation is written, as a lone SVG, so `animations` must then
    // be non-empty.
    const std::string document = all ? preview_html(animations) : preview_svg(animations.front());
    std::string what = all ? number(static_cast<int>(animations.size())) + " animations"
                           : "animation " + number(animations.front().index) + ", " +
                                 number(static_cast<int>(animations.front().steps.size())) +
                                 " steps a pass";
    int flagged = 0, changed = 0;
    // Flags are printed for every animation before the file is written, so they appear even when
    // the write fails.
    for (const AnimationPreview& preview : animations) {
        print_flags(preview);
        flagged += counted_flags(preview);
        changed += static_cast<int>(preview.changes.size());
    }
    what +=
        flagged == 0 ? ", no flags" : ", " + number(flagged) + (flagged == 1 ? " flag" : " flags");
    if (changes)
        what += ", " + number(changed) + (changed == 1 ? " step" : " steps") +
                " changed since the release";
    const std::string error = write_output(
        output, {reinterpret_cast<const unsigned char*>(document.data()), document.size()});
    // A failed write reports the error and returns exit_problems in place of the caller's status,
    // and nothing is reported as written.
    if (!error.empty()) {
        report_error("cannot write " + shown_output(output) + ": " + error);
        return exit_problems;
    }
    print_beside(output, "wrote " + shown_output(output) + ": " + what + "\n");
    // After a successful write the caller's status passes through unchanged.
    return status;
}

}  // namespace zq::course
