// verify: a module file against the catalogue listing this release was made
// from, which the build puts into the tool (catalogue_listing_data.cpp), so
// that an integrator can check the DLL on the player's own machine.
//
// The module runs in a child process (verify_child.cpp): one that crashes or
// never answers is reported with the question it was answering, and cannot
// take the tool with it. Each line is compared as it arrives, so a module
// whose answers go wrong early is done with at once.
#include <string_view>
#include <vector>

#include "tools/course/commands/commands.h"
#include "tools/course/commands/verify_protocol.h"
#include "tools/course/core/output.h"
#include "tools/course/io/child_process.h"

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

// The comparison as the child's lines come in.
class Comparison {
public:
    explicit Comparison(const std::vector<std::string_view>& want) : want_(want) {}

    // False once the verdict is in: a difference, a failure, the end.
    bool take(std::string_view line) {
        if (line.size() < 1) return refuse("the module's answers came garbled");
        const char kind = line[0];
        const std::string_view text = line.size() > 2 ? line.substr(2) : std::string_view();
        switch (kind) {
            case verify_protocol::question:
                question_ = text;
                return true;
            case verify_protocol::failure:
                failure_ = text;
                return false;
            case verify_protocol::complete:
                complete_ = true;
                if (compared_ < want_.size()) differ("(end of answers)");
                return false;
            case verify_protocol::listing_line:
                if (compared_ >= want_.size() || text != want_[compared_]) {
                    differ(text);
                    return false;
                }
                ++compared_;
                return true;
        }
        return refuse("the module's answers came garbled");
    }

    std::size_t compared() const { return compared_; }
    bool complete() const { return complete_; }
    const std::string& question() const { return question_; }
    const std::string& failure() const { return failure_; }
    const std::string& difference() const { return difference_; }

private:
    bool refuse(const std::string& why) {
        failure_ = why;
        return false;
    }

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
    std::size_t compared_ = 0;
    bool complete_ = false;
    std::string question_;
    std::string failure_;
    std::string difference_;
};

}  // namespace

Outcome verify(const Invocation& invocation) {
    const std::optional<std::string> module_file = module_file_or_report(invocation);
    if (!module_file) return exit_problems;
    const int seconds = invocation.timeout.value_or(default_timeout_seconds);
    std::string error;
    const auto child = ChildProcess::start({verify_protocol::child_option, *module_file}, error);
    if (!child) {
        report_error(error);
        return exit_problems;
    }
    const std::vector<std::string_view> want = lines_of(release_listing);
    Comparison comparison(want);
    const auto deadline = ChildProcess::Clock::now() + std::chrono::seconds(seconds);
    std::string received;
    bool deciding = true;
    bool timed_out = false;
    while (deciding) {
        const ChildProcess::Read read = child->read(received, deadline);
        if (read == ChildProcess::Read::timeout) {
            timed_out = true;
            break;
        }
        if (read == ChildProcess::Read::end) break;
        std::size_t start = 0;
        for (std::size_t end; deciding && (end = received.find('\n', start)) != std::string::npos;
             start = end + 1) {
            deciding = comparison.take(std::string_view(received).substr(start, end - start));
        }
        received.erase(0, start);
        if (deciding && received.size() > verify_protocol::longest_line) {
            deciding = comparison.take("! an answer line longer than " +
                                       std::to_string(verify_protocol::longest_line) + " bytes");
        }
    }
    // Done with the module: stop it unless it finished by itself.
    const std::string ending = child->finish(!comparison.complete());

    if (!comparison.failure().empty()) {
        report_error(comparison.failure());
        return exit_problems;
    }
    const std::string question = comparison.question().empty() ? "starting" : comparison.question();
    if (timed_out) {
        report_error("the module did not finish within " + std::to_string(seconds) +
                     " seconds (--timeout); it was answering " + question);
        return exit_problems;
    }
    if (comparison.difference().empty() && !comparison.complete()) {
        report_error("the module crashed while answering " + question +
                     (ending.empty() ? std::string() : ": " + ending));
        return exit_problems;
    }
    VerifyReport report{*module_file, ZQ_VERSION, comparison.compared(), comparison.difference()};
    return {report, report.difference.empty() ? exit_ok : exit_problems};
}

}  // namespace zq::course
