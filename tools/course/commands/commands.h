// The commands of zqcourse and what they share.
#ifndef ZQ_ANM_TOOLS_COURSE_COMMANDS_COMMANDS_H
#define ZQ_ANM_TOOLS_COURSE_COMMANDS_COMMANDS_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/course/core/exit_status.h"
#include "tools/course/core/reports.h"

namespace zq::course {

// How long a command gives the module to answer all it asks, loading
// included, unless --timeout says otherwise.
inline constexpr int default_timeout_seconds = 60;

// A command line the tool cannot act on; main prints it with a pointer to
// the command's --help and exits with exit_usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parts of the course that "index from-course --only" can choose.
struct CourseParts {
    bool pages = true;
    bool examples = true;
    bool videos = true;
    bool backgrounds = true;
    bool pictures = true;
};

// The command line after parsing and checking (command_line.cpp): every
// value here has passed its option's or its argument's check. Texts are
// UTF-8 (see main.cpp), except the module texts.
struct Invocation {
    std::vector<std::string> arguments;  // as written
    // What the arguments say, for the commands that take them.
    int kind = 0;         // KIND: the catalogue kind code
    int table_index = 0;  // INDEX, N: a page table index or an animation
    std::optional<int> group;
    std::vector<std::string> module_texts;  // KEY..., NAME...: Windows-1252 bytes
    std::optional<std::string> output;
    std::optional<std::string> prefix;
    std::optional<std::string> module;
    std::optional<std::string> index;
    std::optional<std::vector<std::int32_t>> topics;
    std::optional<CourseParts> only;
    std::optional<int> timeout;  // seconds
    bool json = false;
    bool summary = false;
    bool all = false;
    bool changes = false;
};

// What a command hands back: its exit status and, once it got as far as
// one, its report, which the command line has the renderers show. What went
// wrong before that the command has already said on standard error.
struct Outcome {
    // Implicit, so that a command that stops early returns its status.
    Outcome(int exit_status) : status(exit_status) {}
    Outcome(Report shown, int exit_status) : status(exit_status), report(std::move(shown)) {}

    int status;
    std::optional<Report> report;
};

Outcome index_build(const Invocation& invocation);
Outcome index_check(const Invocation& invocation);
Outcome index_dump(const Invocation& invocation);
Outcome index_from_course(const Invocation& invocation);

Outcome browse_titles(const Invocation& invocation);
Outcome browse_group(const Invocation& invocation);
Outcome browse_pages(const Invocation& invocation);
Outcome browse_play(const Invocation& invocation);
Outcome browse_context(const Invocation& invocation);
Outcome browse_frame(const Invocation& invocation);

// zqcourse preview N -o FILE.svg | --all -o FILE.html [--changes]
Outcome preview_command(const Invocation& invocation);
Outcome demo(const Invocation& invocation);
Outcome verify(const Invocation& invocation);
Outcome versions(const Invocation& invocation);

// Shared helpers.
// The module file the invocation names (UTF-8), or the one beside the
// program; none after reporting that there is none.
std::optional<std::string> module_file_or_report(const Invocation& invocation);
// The module the invocation names, loaded; null after reporting why not.
class CourseModule;
CourseModule* load_module_or_report(const Invocation& invocation);
// A whole decimal number in [low, high], or a UsageError naming `what`.
int parse_number(const std::string& text, int low, int high, const char* what);
// UTF-8 command-line text as the module's Windows-1252 bytes, or a UsageError.
std::string module_text_argument(const std::string& text, const char* what);
// The -o FILE of the command, refused up front (a UsageError) when writing
// it would be wrong whatever gets written: not given (`missing` says what to
// do), standard output that is a terminal, or one of `inputs` itself.
const std::string& checked_output(const Invocation& invocation,
                                  const std::vector<std::string>& inputs,
                                  const std::string& missing);
// The module file the invocation loads, for "-o is the input" checks.
std::string module_input(const Invocation& invocation);

}  // namespace zq::course

#endif
