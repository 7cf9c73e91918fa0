// verify: a module file against the catalogue listing this release was made
// from, which the build puts into the tool (catalogue_listing_data.cpp), so
// that an integrator can check the DLL on the player's own machine.
//
// The module runs in a process of its own (loaded_module.h): one that
// crashes or never answers is reported with the question it was answering,
// and cannot take the tool with it. Each line is compared as it arrives, so
// a module whose answers go wrong early is done with at once.
#include <string_view>
#include <vector>

#include "tools/course/commands/commands.h"
#include "tools/course/core/output.h"
#include "tools/course/io/loaded_module.h"
#include "tools/host/catalogue_listing.h"

namespace zq::course {

// The committed listing, byte for byte.
extern const std::string_view release_listing;

namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The comparison as the module's answers come in.
class Comparison {
public:
    explicit Comparison(const std::vector<std::string_view>& want) : want_(want) {}

    // False once the verdict is in: a difference, or an answer line longer
    // than any of the listing.
    bool take(std::string_view part) {
        received_ += part;
        std::size_t start = 0;
        for (std::size_t end; (end = received_.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string_view line = std::string_view(received_).substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (compared_ >= want_.size() || line != want_[compared_]) {
                differ(line);
                return false;
            }
            ++compared_;
        }
        received_.erase(0, start);
        if (received_.size() > longest_line) {
            differ(received_.substr(0, longest_line) + "...");
            return false;
        }
        return true;
    }

    // Once the module has answered everything.
    void end() {
        if (difference_.empty() && (!received_.empty() || compared_ < want_.size())) {
            differ(received_.empty() ? std::string("(end of answers)") : received_);
        }
    }

    std::size_t compared() const { return compared_; }
    const std::string& difference() const { return difference_; }

private:
    // No line of a sound module's listing is longer: texts are bounded
    // (answer_bounds.h).
    static constexpr std::size_t longest_line = 64 * 1024;

    void differ(std::string_view got) {
        const std::size_t at = compared_;
        difference_ = "listing:" + std::to_string(at + 1) +
                      ": the module's answers differ from the listing\n";
        // The answers just before, as context; the listing's comments are
        // none.
        std::vector<std::string_view> before;
        for (std::size_t i = at; i > 0 && before.size() < 3; --i) {
            if (!want_[i - 1].starts_with('#')) before.insert(before.begin(), want_[i - 1]);
        }
        for (const std::string_view line : before) difference_ += "    " + std::string(line) + "\n";
        difference_ +=
            "  listing: " + (at < want_.size() ? std::string(want_[at]) : "(end of listing)") +
            "\n";
        difference_ += "  module:  " + std::string(got) + "\n";
    }

    const std::vector<std::string_view>& want_;
    std::string received_;
    std::size_t compared_ = 0;
    std::string difference_;
};

}  // namespace

Outcome verify(const Invocation& invocation) {
    const std::optional<std::string> module_file = module_file_or_report(invocation);
    if (!module_file) return exit_problems;
    VerifyReport report{*module_file, ZQ_VERSION, 0, {}, {}};
    const std::vector<std::string_view> want = lines_of(release_listing);
    Comparison comparison(want);
    try {
        CourseModule* module = load_module_or_report(invocation);
        if (module == nullptr) return exit_problems;
        // The listing's answers need the animations, which an index brings;
        // its content plays no part in them.
        std::string error;
        const int answer = module->initialise("", error);
        // Without a temporary file the module was never asked.
        if (!error.empty()) {
            report_error("cannot give the module an empty index: " + error);
            return exit_problems;
        }
        if (answer != 1) {
            report.failure = "the module refuses an empty index (DLLInitANM answered " +
                             std::to_string(answer) + ")";
        } else {
            bool stopped = false;
            module->listing(host::help_keys_of_listing(release_listing),
                            [&](std::string_view part) {
                                stopped = !comparison.take(part);
                                return !stopped;
                            });
            if (!stopped) comparison.end();
        }
    } catch (const ModuleFailure& failure) {
        report.failure = failure.what();
    }
    report.answers = comparison.compared();
    report.difference = comparison.difference();
    const bool agrees = report.failure.empty() && report.difference.empty();
    return {report, agrees ? exit_ok : exit_problems};
}

}  // namespace zq::course
