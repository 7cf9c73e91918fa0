// The command table of zqcourse, checked whole: every help page it makes, and
// every option each command names, as the help shows it and the command line
// takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/course/cli/command_line.h"

namespace zq::course {
namespace {

// The exit status of one command-line run, with everything it wrote to standard output and
// standard error.
struct Ran {
    int status = 0;
    std::string out;
    std::string err;
};

// Both streams are captured before run_command_line is called and collected after it returns, so
// each Ran holds only that run's output.
Ran run(const std::vector<std::string>& words) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Ran result;
    result.status = run_command_line(words);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    return result;
}

// Splits at every single space: "index build" gives {"index", "build"}, a name without spaces
// gives one word, and two spaces in a row would give an empty word between them.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t space; (space = text.find(' ', start)) != std::string::npos;
         start = space + 1) {
        words.push_back(text.substr(start, space - start));
    }
    words.push_back(text.substr(start));
    return words;
}

// Only labels traces: {"index", "--help"} shows as "zqcourse index --help".
std::string shown(const std::vector<std::string>& words) {
    std::string text = "zqcourse";
    for (const std::string& word : words) text += " " + word;
    return text;
}

// Whether the option is among those the command's row lists.
bool takes(const CommandRow& command, Option option) {
    return std::find(command.options.begin(), command.options.end(), option) !=
           command.options.end();
}

// Every help page of the table: the tool's own, each group's (the first word
// of "index build"), each command's.
std::vector<std::vector<std::string>> help_pages() {
    // The empty word list is the tool's own page; groups are then added once, before their first
    // command, so "index build" and "index check" give {"index"}, {"index", "build"}, {"index",
    // "check"}.
    std::vector<std::vector<std::string>> pages = {{}};
    for (const CommandRow& command : command_table()) {
        const std::vector<std::string> words = words_of(command.name);
        if (words.size() > 1 && std::find(pages.begin(), pages.end(),
                                          std::vector<std::string>{words[0]}) == pages.end()) {
            pages.push_back({words[0]});
        }
        pages.push_back(words);
    }
    return pages;
}

TEST(CommandTable, EveryHelpPageExitsZeroFitsEightyColumnsAndStatesTheExitStatus) {
    const std::vector<std::vector<std::string>> pages = help_pages();
    // The tool's own page alone makes the pages outnumber the commands.
    ASSERT_GT(pages.size(), command_table().size());
    // Taken by value, so "--help" goes onto a copy of the page's words.
    for (std::vector<std::string> words : pages) {
        words.push_back("--help");
        SCOPED_TRACE(shown(words));
        const Ran help = run(words);
        EXPECT_EQ(help.status, exit_ok);
        EXPECT_EQ(help.err, "");
        EXPECT_NE(help.out.find("\nExit status: 0 fine, 1 problems found, 2 a command line"),
                  std::string::npos);
        // A folder of the build machine would make the page as wide as its path.
        EXPECT_EQ(help.out.find(ZQ_BUILD_FOLDER), std::string::npos);
        // Each line is measured without its newline, so 80 characters is the most allowed; text
        // after the last newline is not measured.
        std::size_t start = 0;
        for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
        }
    }
}

TEST(CommandTable, EachCommandsHelpListsTheOptionsItTakesAndTheCommandLineRefusesTheRest) {
    for (const CommandRow& command : command_table()) {
        SCOPED_TRACE(command.name);
        std::vector<std::string> words = words_of(command.name);
        words.push_back("--help");
        const std::string page = run(words).out;
        // The option listing runs from the "options:" line to the page's end, so option names in
        // the earlier text are not counted.
        const std::size_t options_at = page.find("\noptions:\n");
        ASSERT_NE(options_at, std::string::npos);
        const std::string options = page.substr(options_at);
        for (const OptionRow& row : option_table()) {
            SCOPED_TRACE(row.name);
            // Spaces on both sides keep a name that begins a longer option's name from counting as
            // listed.
            const bool listed =
                options.find(std::string(" ") + row.name + " ") != std::string::npos;
            EXPECT_EQ(listed, takes(command, row.id));
            if (takes(command, row.id)) continue;
            std::vector<std::string> given = words_of(command.name);
            given.push_back(row.name);
            // An option that needs a value gets "x", so the only thing the command line can object
            // to is the option itself.
            if (row.value != nullptr) given.push_back("x");
            const Ran refused = run(given);
            EXPECT_EQ(refused.status, exit_usage);
            EXPECT_NE(refused.err.find("option " + std::string(row.name) + " does not apply here"),
                      std::string::npos)
                << refused.err;
        }
        // An argument-or-option choice names an argument of the command and
        // an option it takes, or one half of it could never be given.
        if (const auto& one_of = command.one_of) {
            // The argument half must name an argument the command can go without, or the option
            // half could never stand in for it.
            EXPECT_TRUE(std::any_of(command.arguments.begin(), command.arguments.end(),
                                    [&](const ArgumentRow& argument) {
                                        return std::string(argument.name) == one_of->argument &&
                                               argument.least == 0;
                                    }));
            EXPECT_TRUE(takes(command, one_of->option));
        }
    }
}

TEST(CommandTable, EveryOptionHasOneRowAndSomeCommandTakesIt) {
    for (const OptionRow& row : option_table()) {
        SCOPED_TRACE(row.name);
        // The row found by id must be this very row, by address, so no id has two rows.
        EXPECT_EQ(&option_row(row.id), &row);
        EXPECT_TRUE(std::any_of(command_table().begin(), command_table().end(),
                                [&](const CommandRow& command) { return takes(command, row.id); }));
    }
    for (const CommandRow& command : command_table()) {
        // Every option a command names must also have a row that option_row finds.
        for (const Option option : command.options) EXPECT_NO_THROW(option_row(option));
    }
}

}  // namespace
}  // namespace zq::course
