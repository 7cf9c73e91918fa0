// The command line of zqcourse, from one table of options and one of
// commands: parsing, the checks of the values, every help page and the
// manual in docs/course-tool.md come from these rows.
#ifndef ZQ_ANM_TOOLS_COURSE_CLI_COMMAND_LINE_H
#define ZQ_ANM_TOOLS_COURSE_CLI_COMMAND_LINE_H

#include <optional>
#include <string>
#include <vector>

#include "tools/course/commands/commands.h"

namespace zq::course {

// The options, each by its own identifier: a command's row lists the ones it
// takes, so a misspelt one does not compile.
enum class Option {
    output,
    prefix,
    only,
    topics,
    all,
    summary,
    changes,
    index,
    module,
    timeout,
    json
};

struct OptionRow {
    Option id;
    const char* name;        // "--output"
    const char* short_name;  // "-o", or nullptr
    const char* value;       // what the value is called, or nullptr for a flag
    const char* help;        // the line on the help pages
    // Checks the value (a UsageError says what is wrong) and keeps it.
    void (*store)(Invocation& invocation, const std::string& value);
};

// A positional argument: it stands `least` to `most` times, in the order
// of the command's rows.
struct ArgumentRow {
    const char* name;  // "KIND", as the usage line writes it
    std::size_t least;
    std::size_t most;
    // Checks one value (a UsageError says what is wrong) and keeps it.
    void (*store)(Invocation& invocation, const std::string& value, const char* name);
};

// An argument and an option of which exactly one must be given, with what
// each means: {"N", "a topic group N", Option::topics, "your own topic
// numbers with --topics LIST"}.
struct OneOf {
    const char* argument;  // the name of one of the command's arguments
    const char* argument_means;
    Option option;
    const char* option_means;
};

struct CommandRow {
    std::string name;             // "index build"
    std::string usage;            // after "zqcourse NAME "
    std::string summary;          // the line in the list of commands
    std::string about;            // the help page's text
    std::vector<Option> options;  // the options that apply, listed in the table's order
    std::vector<ArgumentRow> arguments;
    std::optional<OneOf> one_of;
    Outcome (*run)(const Invocation& invocation);
};

const std::vector<OptionRow>& option_table();
const std::vector<CommandRow>& command_table();
// The row of an option.
const OptionRow& option_row(Option id);

// Runs the command line (the words after the program's name): the exit
// status.
int run_command_line(const std::vector<std::string>& words);

// Every help page, as "zqcourse help --all" prints it and the tool's manual
// in docs/ shows it.
std::string manual();

}  // namespace zq::course

#endif
