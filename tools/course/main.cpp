// zqcourse: writes and checks the course module's index files and browses
// the course through the module's exports, as the player would.
//
// Command-line texts are UTF-8 inside the tool: Windows hands them over as
// UTF-16 (wmain), other systems as the bytes typed, which a UTF-8 terminal
// sends as UTF-8.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "tools/course/commands.h"
#include "tools/course/latin1.h"
#include "tools/course/output.h"
#include "tools/course/preview.h"
#include "tools/course/version.h"
#include "tools/module_file.h"

namespace zq::course {
namespace {

// Each option is its own bit, so a command's allowed options and the options one command line used
// can both be kept in one unsigned.
enum Option : unsigned {
    opt_output = 1u << 0,
    opt_prefix = 1u << 1,
    opt_module = 1u << 2,
    opt_index = 1u << 3,
    opt_topics = 1u << 4,
    opt_json = 1u << 5,
    opt_summary = 1u << 6,
    opt_all = 1u << 7,
};

// One row per option: the long name, an optional short alias, its bit and whether the next word or
// an "=value" is its value.
struct OptionSpec {
    const char* name;
    const char* short_name;  // or nullptr
    unsigned bit;
    bool takes_value;
};

const OptionSpec option_specs[] = {
    {"--output", "-o", opt_output, true},       {"--prefix", nullptr, opt_prefix, true},
    {"--module", nullptr, opt_module, true},    {"--index", nullptr, opt_index, true},
    {"--topics", nullptr, opt_topics, true},    {"--json", nullptr, opt_json, false},
    {"--summary", nullptr, opt_summary, false}, {"--all", nullptr, opt_all, false},
};

// A command's name can be two words ("index build"). least_arguments and most_arguments bound the
// positional words left after the command words are removed.
struct Command {
    std::string name;
    std::string usage;  // after "zqcourse NAME "
    std::string summary;
    std::string about;
    unsigned options;
    std::size_t least_arguments;
    std::size_t most_arguments;
    int (*run)(const Invocation&);
};

// An upper bound on argument counts, large enough to act as unlimited.
constexpr std::size_t any = 100000;
constexpr char index_group[] = "index";

// The highest valid index for `count` items, for the "0 to N" ranges in help texts.
std::string last(int count) {
    return std::to_string(count - 1);
}

// The table is built once on first call and then returned by reference, so Command pointers handed
// out by command_named stay valid for the whole run.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"index build", "MANIFEST -o FILE", "write an index file from a manifest",
         "Writes an index file from a manifest: one frame per line, NAME<TAB>VALUE\n"
         "(decimal or 0x hex, negative allowed), '#' comments and blank lines ignored,\n"
         "UTF-8 text holding Latin-1 characters only. Refuses, one line per problem\n"
         "and without writing anything, names over 31 bytes, names holding the\n"
         "scramble key byte 0x9D or spaces around them, duplicate names, more than\n"
         "1024 entries, names no query can reach after the module's rewriting, and\n"
         "names the name table cannot place within 1024 probes.\n\n"
         "FILE is replaced in one step (a symbolic link's target, keeping its\n"
         "permissions); a FIFO or a device such as /dev/null is written through.\n"
         "MANIFEST - reads standard input, -o - writes standard output.\n",
         opt_output, 1, 1, index_build},
        {"index check", "FILE", "report what the module makes of an index file",
         "Reads an index file the way the module does and reports what would go\n"
         "wrong: damage (with entry number and byte offset), and entries that no\n"
         "lookup can return (duplicates, names no query reaches, names the name table\n"
         "cannot place). FILE - reads standard input.\n",
         opt_json, 1, 1, index_check},
        {"index dump", "FILE", "list an index file's entries and their slots",
         "Lists the entries of an index file: name, frame value, byte offset, name\n"
         "table slot and the probes it took, then the same findings as \"index check\".\n"
         "Of a damaged file it lists the entries before the damage.\n",
         opt_json, 1, 1, index_dump},
        {"index from-course", "-o FILE [--prefix P]", "write an index for the course's files",
         "Writes an index for the course's own files, asked for as P\\FILE (default\n"
         "prefix M), each stored under the name the module looks up for that query,\n"
         "with frame values 1, 2, 3, ... The files come from the module: topic pages,\n"
         "example pages, chapter videos, animation backgrounds and pictures. Files\n"
         "the index cannot hold are listed, and the exit status is then 1.\n",
         opt_output | opt_prefix | opt_module, 0, 0, index_from_course},
        {"titles", "KIND", "titles and files of one kind",
         "Lists titles and files: KIND 1 animations, 2 topic pages, 3 example pages\n"
         "(DLLGetTitle), 4 chapter videos (DLLGetNextTPC, topic group 4).\n",
         opt_module | opt_index | opt_json, 1, 1, browse_titles},
        {"group", "N | --topics LIST", "the entries of a topic group",
         "Lists the entries of topic group N (0 to 4) one hit at a time, as\n"
         "DLLGetNextTPC delivers them; with --topics 4,32,118 the search runs over\n"
         "your own topic numbers.\n",
         opt_module | opt_index | opt_topics | opt_json, 0, 1, browse_group},
        {"pages", "KIND INDEX", "the pages of a topic",
         "Lists the pages of the topic that starts at INDEX (DLLGetANM): KIND 2 topic\n"
         "pages, INDEX 0 to " +
             last(topic_page_count) + "; KIND 3 example pages, INDEX 0 to " +
             last(example_page_count) + ".\n",
         opt_module | opt_index | opt_json, 2, 2, browse_pages},
        {"play", "INDEX [--summary]", "the steps of an animation, pass by pass",
         "Plays animation INDEX (0 to " + last(animation_count) +
             ") through DLLGetANM: every step delivered, with\n"
             "the pass of the repeated section it belongs to. --summary shows the first\n"
             "pass only. An animation that never ends is stopped, with exit status 1.\n",
         opt_module | opt_index | opt_json | opt_summary, 1, 1, browse_play},
        {"context", "KEY...", "help context numbers of title keys",
         "Shows the help context number of each title key, such as 4.1, 5.3a or 118a\n"
         "(DLLGetContextHelp).\n",
         opt_module | opt_index | opt_json, 1, any, browse_context},
        {"frame", "INDEXFILE NAME...", "frame values of frame names",
         "Loads INDEXFILE into the module (DLLInitANM) and shows the frame value of\n"
         "each frame name (DLLOpenFrame), with the name the module looks up for it.\n",
         opt_module | opt_json, 2, any, browse_frame},
        {"preview", "N -o FILE.svg | --all -o FILE.html", "see how the animations move",
         "Draws animation N (0 to " + last(animation_count) +
             ") on the player's 640 x 480 stage as an SVG file, from\n"
             "what the module answers (DLLGetTitle, DLLGetANM): a labelled box for each\n"
             "picture, the path from step to step, and the first pass played in time.\n"
             "--all puts every animation on one HTML page. Open the file in a web\n"
             "browser.\n",
         opt_output | opt_module | opt_all, 0, 1, preview_command},
        {"demo", "", "a short tour of the module",
         "A short tour: builds a sample index from the course, loads it into the\n"
         "module and asks a few questions of every kind.\n",
         opt_module, 0, 0, demo},
    };
    // Order in the table is the order of the general and group help listings, and of the
    // candidates in suggestions.
    return table;
}

const char* const exit_status_help =
    "Exit status: 0 fine, 1 problems found, 2 a command line it cannot act on.\n";

// Only options in the command's bit set are listed, and -h/--help is always added.
std::string option_help(unsigned options) {
    std::string text;
    if (options & opt_output)
        text += "  -o, --output FILE  the file to write (- standard output)\n";
    if (options & opt_prefix)
        text += "  --prefix P         the folder prefix of the queries (default M)\n";
    if (options & opt_topics)
        text += "  --topics LIST      your own topic numbers, comma-separated\n";
    if (options & opt_all) text += "  --all              every animation\n";
    if (options & opt_summary)
        text += "  --summary          the background and the first pass only\n";
    if (options & opt_index) {
        text += "  --index FILE       the index file for DLLInitANM (default: an empty one)\n";
    }
    if (options & opt_module) {
        text += "  --module PATH      the module file (default: the one beside zqcourse)\n";
    }
    if (options & opt_json) text += "  --json             machine-readable output (UTF-8)\n";
    return text + "  -h, --help         this text\n";
}

std::string command_help(const Command& command) {
    return "usage: zqcourse " + command.name + " " + command.usage + "\n\n" + command.about +
           "\noptions:\n" + option_help(command.options) + "\n" + exit_status_help;
}

// An empty group lists every command. "index" lists only names that start with "index ", so a
// command named "index" by itself would not match.
std::string command_list(const std::string& group) {
    std::string text;
    for (const Command& command : commands()) {
        if (!group.empty() && command.name.rfind(group + " ", 0) != 0) continue;
        text += "  " + pad_right(command.name, 19) + command.summary + "\n";
    }
    return text;
}

std::string general_help() {
    return "zqcourse: the course tool of the course module\n\n"
           "usage: zqcourse COMMAND [ARGUMENTS] [OPTIONS]\n\ncommands:\n" +
           command_list("") +
           "  help [COMMAND]     this text, or a command's\n\n"
           "Options may stand before or after the command. \"zqcourse COMMAND --help\"\n"
           "tells more; \"zqcourse --version\" gives the versions of the tool and of the\n"
           "module it loads.\n" +
           exit_status_help;
}

std::string group_help(const std::string& group) {
    return "usage: zqcourse " + group + " SUBCOMMAND [ARGUMENTS] [OPTIONS]\n\nsubcommands:\n" +
           command_list(group) + "\n\"zqcourse " + group + " SUBCOMMAND --help\" tells more.\n" +
           exit_status_help;
}

// Edits (insert, delete, replace) that turn one word into the other.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    // One row of the dynamic-programming table is kept and updated in place. `diagonal` holds the
    // previous row's value at j-1 before it is overwritten. For example, "tittles" to "titles"
    // gives 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// " (did you mean "titles"?)" for a near miss among `choices`, else empty.
std::string suggestion(const std::string& word, const std::vector<std::string>& choices) {
    const std::string* best = nullptr;
    // Only distances 0 to 2 give a suggestion, and on ties the earlier choice is kept.
    std::size_t best_distance = 3;  // more edits than this suggest nothing
    for (const std::string& choice : choices) {
        const std::size_t distance = edit_distance(word, choice);
        if (distance < best_distance) {
            best = &choice;
            best_distance = distance;
        }
    }
    return best != nullptr ? "; did you mean \"" + *best + "\"?" : std::string();
}

// The words a command line may start with, and the subcommands of a group.
std::vector<std::string> command_words(const std::string& group) {
    std::vector<std::string> words;
    for (const Command& command : commands()) {
        const std::size_t space = command.name.find(' ');
        std::string word;
        // At top level each command contributes its first word, so the four "index …" commands
        // give "index" once. The full name is used when there is no space, because substr with
        // npos takes the whole string.
        if (group.empty()) {
            word = command.name.substr(0, space);
        } else if (command.name.rfind(group + " ", 0) == 0) {
            word = command.name.substr(space + 1);
        }
        if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
    }
    // "help" is handled by parse rather than by the table, so it is added here for suggestions
    // only.
    if (group.empty()) words.push_back("help");
    return words;
}

const Command* command_named(const std::string& name) {
    for (const Command& command : commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

struct Parsed {
    const Command* command = nullptr;
    std::string help;  // the help text asked for, if any
    Invocation invocation;
};

// The command that the first words name; the words it used are dropped.
// Throws UsageError for words that name none, with a suggestion.
const Command* find_command(std::vector<std::string>& words, std::string& help_group) {
    const std::string first = words.front();
    const std::vector<std::string> groups = {index_group};
    // A group word needs a second word. With only the group, nullptr is returned and `help_group`
    // tells the caller which group to describe or complain about.
    if (std::find(groups.begin(), groups.end(), first) != groups.end()) {
        help_group = first;  // also names the group in a refusal
        if (words.size() < 2) return nullptr;
        const Command* command = command_named(first + " " + words[1]);
        if (command == nullptr) {
            throw UsageError("unknown " + first + " subcommand \"" + words[1] + "\"" +
                             suggestion(words[1], command_words(first)));
        }
        // The command words are removed so that the rest of `words` holds only the command's
        // arguments.
        words.erase(words.begin(), words.begin() + 2);
        return command;
    }
    const Command* command = command_named(first);
    if (command == nullptr) {
        throw UsageError("unknown command \"" + first + "\"" +
                         suggestion(first, command_words("")));
    }
    words.erase(words.begin());
    return command;
}

// The help text that "help WORDS..." asks for.
std::string help_for(std::vector<std::string> words) {
    if (words.empty()) return general_help();
    std::string group;
    const Command* command = find_command(words, group);
    if (command == nullptr) return group_help(group);
    // "help index build extra" is refused rather than ignoring the extra word.
    if (!words.empty()) throw UsageError("unexpected argument \"" + words.front() + "\"");
    return command_help(*command);
}

// `where` is filled with the group or full command name as soon as they are known, so a UsageError
// thrown later can name them in its message.
Parsed parse(const std::vector<std::string>& words, std::string& where) {
    Parsed parsed;
    Invocation& invocation = parsed.invocation;
    std::vector<std::string> positional;
    unsigned used = 0;
    bool help = false;
    bool options_done = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        // "-", "-5" and everything after "--" are arguments.
        if (options_done || word.size() < 2 || word[0] != '-' ||
            (word[1] >= '0' && word[1] <= '9')) {
            positional.push_back(word);
            continue;
        }
        if (word == "--") {
            options_done = true;
            continue;
        }
        // Help is only noted here, so options may appear before or after the command and the
        // command is still found.
        if (word == "-h" || word == "--help") {
            help = true;
            continue;
        }
        std::optional<std::string> inline_value;
        const std::size_t equals = word.find('=');
        // "=value" is split off only for words beginning with "--". "-o=x" stays whole and is
        // refused as an unknown option.
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            inline_value = word.substr(equals + 1);
            word = word.substr(0, equals);
        }
        const OptionSpec* spec = nullptr;
        std::vector<std::string> names;
        // Short names are matched but not offered as suggestions, since `names` collects long
        // names only.
        for (const OptionSpec& candidate : option_specs) {
            names.push_back(candidate.name);
            if (word == candidate.name ||
                (candidate.short_name != nullptr && word == candidate.short_name)) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            throw UsageError("unknown option " + word + suggestion(word, names));
        }
        std::string value;
        if (spec->takes_value) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < words.size()) {
                // The following word is taken as the value even if it starts with '-', so "-o -"
                // writes to standard output.
                value = words[++i];
            } else {
                throw UsageError("option " + word + " needs a value");
            }
        } else if (inline_value) {
            throw UsageError("option " + word + " takes no value");
        }
        used |= spec->bit;
        switch (spec->bit) {
            case opt_output:
                invocation.output = value;
                break;
            case opt_prefix:
                invocation.prefix = value;
                break;
            case opt_module:
                invocation.module = value;
                break;
            case opt_index:
                invocation.index = value;
                break;
            case opt_topics:
                invocation.topics = value;
                break;
            case opt_json:
                invocation.json = true;
                break;
            case opt_summary:
                invocation.summary = true;
                break;
            case opt_all:
                invocation.all = true;
                break;
            default:
                break;
        }
    }
    if (positional.empty()) {
        // With no words at all, general help is printed and the exit is 0. Options without a
        // command are refused unless one of them is -h or --help.
        if (!help && !words.empty()) throw UsageError("no command given");
        parsed.help = general_help();
        return parsed;
    }
    if (positional.front() == "help") {
        positional.erase(positional.begin());
        // Options given together with "help" are parsed but not used.
        parsed.help = help_for(positional);
        return parsed;
    }
    std::string& group = where;
    parsed.command = find_command(positional, group);
    // After this line an error message names the full command, for example "zqcourse index build:
    // …".
    if (parsed.command != nullptr) where = parsed.command->name;
    if (parsed.command == nullptr) {
        if (help) {
            parsed.help = group_help(group);
            return parsed;
        }
        throw UsageError(group + " needs a subcommand: " + [&] {
            std::string list;
            for (const std::string& word : command_words(group)) {
                list += (list.empty() ? "" : ", ") + word;
            }
            return list;
        }());
    }
    if (help) {
        parsed.help = command_help(*parsed.command);
        return parsed;
    }
    // Options are checked against the command only after help has been handled, so "--json --help"
    // on a command without --json still shows its help.
    for (std::size_t i = 0; i < std::size(option_specs); ++i) {
        const OptionSpec& spec = option_specs[i];
        if ((used & spec.bit) && !(parsed.command->options & spec.bit)) {
            throw UsageError(std::string("option ") + spec.name + " does not apply here");
        }
    }
    invocation.arguments = std::move(positional);
    const std::size_t count = invocation.arguments.size();
    if (count < parsed.command->least_arguments) {
        throw UsageError("too few arguments: usage: zqcourse " + parsed.command->name + " " +
                         parsed.command->usage);
    }
    if (count > parsed.command->most_arguments) {
        // The first word beyond the limit is named, for example the third word given to "index
        // build", which takes one.
        throw UsageError("unexpected argument \"" +
                         invocation.arguments[parsed.command->most_arguments] + "\"");
    }
    return parsed;
}

int run_command(const std::vector<std::string>& words) {
    std::string where;
    try {
        // "--version" is recognised only when it is the only word. Anywhere else it goes through
        // parse as an unknown option.
        if (words.size() == 1 && words[0] == "--version") return print_versions();
        const Parsed parsed = parse(words, where);
        if (!parsed.help.empty()) {
            print(parsed.help);
            return exit_ok;
        }
        return parsed.command->run(parsed.invocation);
    } catch (const UsageError& error) {
        // `where` holds whatever parse managed to fill in before throwing, so the hint points to
        // the most specific help there is.
        const std::string named = where.empty() ? "" : " " + where;
        print_error("zqcourse" + named + ": " + error.what() + " (see \"zqcourse" + named +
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

// The command's exit status, unless what it printed never got out.
int run(const std::vector<std::string>& words) {
    const int status = run_command(words);
    const std::string lost = close_standard_output();
    if (!lost.empty()) {
        print_error("zqcourse: cannot write standard output: " + lost + "\n");
        // A failure to write standard output turns success into exit_problems but leaves an
        // existing failure status as it was.
        return status == exit_ok ? exit_problems : status;
    }
    return status;
}

}  // namespace
}  // namespace zq::course

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    try {
        for (int i = 1; i < argc; ++i) {
            // With a length of -1 the input is treated as NUL-terminated, so the reported size
            // includes the terminator, which the resize below drops. If the size query fails, the
            // one-byte buffer is trimmed to an empty word.
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
            std::string word(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), size, nullptr, nullptr);
            word.resize(word.size() - 1);
            words.push_back(std::move(word));
        }
    } catch (...) {
        // Building the argument list can throw std::bad_alloc before run's own handlers are in
        // place, so it is caught here.
        std::fputs("zqcourse: out of memory\n", stderr);
        return zq::course::exit_problems;
    }
    return zq::course::run(words);
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> words;
    try {
        // The bytes are taken as typed, with no conversion; the tool treats them as UTF-8.
        words.assign(argv + 1, argv + argc);
    } catch (...) {
        std::fputs("zqcourse: out of memory\n", stderr);
        return zq::course::exit_problems;
    }
    return zq::course::run(words);
}
#endif
