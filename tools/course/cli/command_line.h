// The command line of zqcourse, from one table of options and one of
// commands: parsing, the checks of the values, every help page and the
// manual in docs/course-tool.md come from these rows.
#ifndef ZQ_ANM_TOOLS_COURSE_CLI_COMMAND_LINE_H
#define ZQ_ANM_TOOLS_COURSE_CLI_COMMAND_LINE_H

#include <string>
#include <vector>

#include "tools/course/commands/commands.h"

namespace zq::course {

struct OptionRow {
    const char* name;        // "--output"
    const char* short_name;  // "-o", or nullptr
    const char* value;       // what the value is called, or nullptr for a flag
    const char* help;        // the line on the help pages
    // Checks the value (a UsageError says what is wrong) and keeps it.
    void (*store)(Invocation& invocation, const std::string& value);
};

struct CommandRow {
    std::string name;                  // "index build"
    std::string usage;                 // after "zqcourse NAME "
    std::string summary;               // the line in the list of commands
    std::string about;                 // the help page's text
    std::vector<std::string> options;  // the option names that apply
    std::size_t least_arguments;
    std::size_t most_arguments;
    int (*run)(const Invocation& invocation);
};

const std::vector<OptionRow>& option_table();
const std::vector<CommandRow>& command_table();

// Runs the command line (the words after the program's name): the exit
// status.
int run_command_line(const std::vector<std::string>& words);

// Every help page, as "zqcourse help --all" prints it and the tool's manual
// in docs/ shows it.
std::string manual();

}  // namespace zq::course

#endif
