// zqcourse: writes and checks the course module's index files and browses
// the course through the module's exports, as the player would.
//
// Command-line texts are UTF-8 inside the tool: Windows hands them over as
// UTF-16 (wmain), other systems as the bytes typed, which a UTF-8 terminal
// sends as UTF-8.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tools/course/commands.h"
#include "tools/course/latin1.h"
#include "tools/course/output.h"
#include "tools/course/version.h"
#include "tools/module_file.h"

namespace zq::course {
namespace {

enum Option : unsigned {
    opt_output = 1u << 0,
    opt_prefix = 1u << 1,
    opt_module = 1u << 2,
    opt_index = 1u << 3,
    opt_topics = 1u << 4,
    opt_json = 1u << 5,
    opt_summary = 1u << 6,
};

struct Command {
    const char* name;
    const char* usage;  // after "zqcourse NAME "
    const char* summary;
    const char* about;
    unsigned options;
    std::size_t least_arguments;
    std::size_t most_arguments;
    int (*run)(const Invocation&);
};

constexpr std::size_t any = 100000;

const Command commands[] = {
    {"index build", "MANIFEST -o FILE", "write an index file from a manifest",
     "Writes an index file from a manifest: one frame per line, NAME<TAB>VALUE (decimal or\n"
     "0x hex, negative allowed), '#' comments and blank lines ignored, UTF-8 text holding\n"
     "Latin-1 characters only. Refuses, one line per problem and without writing anything,\n"
     "names over 31 bytes, names holding the scramble key byte 0x9D, duplicate names, more\n"
     "than 1024 entries, names no query can reach after the module's rewriting, and names\n"
     "the name table cannot place within 1024 probes. FILE is replaced in one step.\n",
     opt_output, 1, 1, index_build},
    {"index check", "FILE", "report what the module makes of an index file",
     "Reads an index file the way the module does and reports what would go wrong: damage\n"
     "(with entry number and byte offset), and entries that no lookup can return\n"
     "(duplicates, names no query reaches, names the name table cannot place).\n",
     opt_json, 1, 1, index_check},
    {"index dump", "FILE", "list an index file's entries and their slots",
     "Lists the entries of an index file: name, frame value, byte offset, name table slot\n"
     "and the probes it took, then the same findings as \"index check\".\n",
     opt_json, 1, 1, index_dump},
    {"index from-course", "-o FILE [--prefix P]", "write an index for the course's own files",
     "Writes an index for the course's own files, asked for as P\\FILE (default prefix M),\n"
     "each stored under the name the module looks up for that query, with frame values\n"
     "1, 2, 3, ... The files come from the module: topic pages, example pages, chapter\n"
     "videos, animation backgrounds and pictures. Files the index cannot hold are listed.\n",
     opt_output | opt_prefix | opt_module, 0, 0, index_from_course},
    {"titles", "KIND", "titles and files of one kind",
     "Lists titles and files: KIND 1 animations, 2 topic pages, 3 example pages\n"
     "(DLLGetTitle), 4 chapter videos (DLLGetNextTPC, topic group 4).\n",
     opt_module | opt_index | opt_json, 1, 1, browse_titles},
    {"group", "N | --topics LIST", "the entries of a topic group",
     "Lists the entries of topic group N (0 to 4) one hit at a time, as DLLGetNextTPC\n"
     "delivers them; with --topics 4,32,118 the search runs over your own topic numbers.\n",
     opt_module | opt_index | opt_topics | opt_json, 0, 1, browse_group},
    {"pages", "KIND INDEX", "the pages of a topic",
     "Lists the pages of the topic that starts at INDEX: KIND 2 topic pages, 3 example\n"
     "pages (DLLGetANM).\n",
     opt_module | opt_index | opt_json, 2, 2, browse_pages},
    {"play", "INDEX [--summary]", "the steps of an animation, pass by pass",
     "Plays animation INDEX (0 to 64) through DLLGetANM: every step delivered, with the\n"
     "pass of the repeated section it belongs to. --summary shows the first pass only.\n",
     opt_module | opt_index | opt_json | opt_summary, 1, 1, browse_play},
    {"help", "KEY...", "help context numbers of title keys",
     "Shows the help context number of each title key, such as 4.1, 5.3a or 118a\n"
     "(DLLGetContextHelp).\n",
     opt_module | opt_index | opt_json, 1, any, browse_help},
    {"frame", "INDEXFILE NAME...", "frame values of frame names",
     "Loads INDEXFILE into the module (DLLInitANM) and shows the frame value of each frame\n"
     "name (DLLOpenFrame), with the name the module looks up for it.\n",
     opt_module | opt_json, 2, any, browse_frame},
    {"demo", "", "a short tour of the module",
     "A short tour: builds a sample index from the course, loads it into the module and\n"
     "asks a few questions of every kind.\n",
     opt_module, 0, 0, demo},
};

std::string option_help(unsigned options) {
    std::string text;
    if (options & opt_output) text += "  -o, --output FILE  the index file to write\n";
    if (options & opt_prefix)
        text += "  --prefix P         the folder prefix of the queries (default M)\n";
    if (options & opt_topics)
        text += "  --topics LIST      your own topic numbers, comma-separated\n";
    if (options & opt_summary)
        text += "  --summary          the background and the first pass only\n";
    if (options & opt_index) {
        text += "  --index FILE       the index file for DLLInitANM (default: an empty one)\n";
    }
    if (options & opt_module) {
        text +=
            "  --module PATH      the module file (default: " + host::default_module_path() + ")\n";
    }
    if (options & opt_json) text += "  --json             machine-readable output (UTF-8)\n";
    return text + "  -h, --help         this text\n";
}

std::string command_help(const Command& command) {
    return "usage: zqcourse " + std::string(command.name) + " " + command.usage + "\n\n" +
           command.about + "\noptions:\n" + option_help(command.options);
}

std::string general_help() {
    std::string text =
        "zqcourse: the course tool of the course module\n\n"
        "usage: zqcourse COMMAND [ARGUMENTS] [OPTIONS]\n\ncommands:\n";
    for (const Command& command : commands) {
        text += "  " + pad_right(std::string(command.name) + " " + command.usage, 40) +
                command.summary + "\n";
    }
    text +=
        "\n\"zqcourse COMMAND --help\" tells more; \"zqcourse --version\" gives the versions of\n"
        "the tool and of the module it loads. Exit status: 0 fine, 1 problems found,\n"
        "2 a command line the tool cannot act on.\n";
    return text;
}

const Command* find_command(const std::vector<std::string>& words, std::size_t& used) {
    for (const Command& command : commands) {
        const std::string name = command.name;
        if (name.find(' ') == std::string::npos) {
            if (!words.empty() && words[0] == name) {
                used = 1;
                return &command;
            }
        } else if (words.size() >= 2 && words[0] + " " + words[1] == name) {
            used = 2;
            return &command;
        }
    }
    return nullptr;
}

struct Parsed {
    const Command* command = nullptr;
    Invocation invocation;
    bool help = false;
};

Parsed parse(const std::vector<std::string>& words) {
    Parsed parsed;
    if (words.empty() || words[0] == "--help" || words[0] == "-h" ||
        (words[0] == "help" && words.size() == 1)) {
        parsed.help = true;
        return parsed;
    }
    std::size_t used = 0;
    parsed.command = find_command(words, used);
    if (parsed.command == nullptr) {
        if (words[0] == "index") {
            throw UsageError(words.size() < 2
                                 ? "index needs a subcommand: build, check, dump or from-course"
                                 : "unknown index subcommand \"" + words[1] +
                                       "\": use build, check, dump or from-course");
        }
        throw UsageError("unknown command \"" + words[0] + "\"");
    }
    Invocation& invocation = parsed.invocation;
    invocation.command = parsed.command->name;
    const unsigned allowed = parsed.command->options;
    bool options_done = false;
    for (std::size_t i = used; i < words.size(); ++i) {
        std::string word = words[i];
        if (options_done || word.size() < 2 || word[0] != '-' ||
            (word[1] >= '0' && word[1] <= '9')) {
            invocation.arguments.push_back(word);
            continue;
        }
        if (word == "--") {
            options_done = true;
            continue;
        }
        std::optional<std::string> inline_value;
        const std::size_t equals = word.find('=');
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            inline_value = word.substr(equals + 1);
            word = word.substr(0, equals);
        }
        auto take_value = [&](unsigned option, std::optional<std::string>& into) {
            if (!(allowed & option)) throw UsageError("option " + word + " does not apply here");
            if (inline_value) {
                into = inline_value;
            } else if (i + 1 < words.size()) {
                into = words[++i];
            } else {
                throw UsageError("option " + word + " needs a value");
            }
        };
        auto take_flag = [&](unsigned option, bool& into) {
            if (!(allowed & option)) throw UsageError("option " + word + " does not apply here");
            if (inline_value) throw UsageError("option " + word + " takes no value");
            into = true;
        };
        if (word == "-h" || word == "--help") {
            parsed.help = true;
        } else if (word == "-o" || word == "--output") {
            take_value(opt_output, invocation.output);
        } else if (word == "--prefix") {
            take_value(opt_prefix, invocation.prefix);
        } else if (word == "--module") {
            take_value(opt_module, invocation.module);
        } else if (word == "--index") {
            take_value(opt_index, invocation.index);
        } else if (word == "--topics") {
            take_value(opt_topics, invocation.topics);
        } else if (word == "--json") {
            take_flag(opt_json, invocation.json);
        } else if (word == "--summary") {
            take_flag(opt_summary, invocation.summary);
        } else {
            throw UsageError("unknown option " + word);
        }
    }
    if (parsed.help) return parsed;
    const std::size_t count = invocation.arguments.size();
    if (count < parsed.command->least_arguments) {
        throw UsageError("too few arguments: usage: zqcourse " + std::string(parsed.command->name) +
                         " " + parsed.command->usage);
    }
    if (count > parsed.command->most_arguments) {
        throw UsageError("unexpected argument \"" +
                         invocation.arguments[parsed.command->most_arguments] + "\"");
    }
    return parsed;
}

int run(const std::vector<std::string>& words) {
    const Command* command = nullptr;
    try {
        if (words.size() == 1 && words[0] == "--version") return print_versions();
        std::size_t used = 0;
        command = find_command(words, used);
        const Parsed parsed = parse(words);
        if (parsed.help) {
            print(parsed.command != nullptr ? command_help(*parsed.command) : general_help());
            return exit_ok;
        }
        return parsed.command->run(parsed.invocation);
    } catch (const UsageError& error) {
        const std::string where = command != nullptr ? " " + std::string(command->name) : "";
        print_error("zqcourse" + where + ": " + error.what() + " (see \"zqcourse" + where +
                    " --help\")\n");
        return exit_usage;
    } catch (const std::exception& error) {
        print_error(std::string("zqcourse: unexpected failure: ") + error.what() + "\n");
        return exit_problems;
    } catch (...) {
        print_error("zqcourse: unexpected failure\n");
        return exit_problems;
    }
}

}  // namespace
}  // namespace zq::course

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    try {
        for (int i = 1; i < argc; ++i) {
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
            std::string word(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), size, nullptr, nullptr);
            word.resize(word.size() - 1);
            words.push_back(std::move(word));
        }
    } catch (...) {
        std::fputs("zqcourse: out of memory\n", stderr);
        return zq::course::exit_problems;
    }
    return zq::course::run(words);
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> words;
    try {
        words.assign(argv + 1, argv + argc);
    } catch (...) {
        std::fputs("zqcourse: out of memory\n", stderr);
        return zq::course::exit_problems;
    }
    return zq::course::run(words);
}
#endif
