/*
 * Parses the zqcourse command line against two static tables, one of options and one of commands,
 * and runs the command it names. parse first sorts the words into options and positional words,
 * then finds the command from the leading positional words, which may be a group word plus a
 * subcommand such as "index build". It then checks that each option applies to that command and
 * stores the options, then the arguments, into one Invocation. The help pages and the whole manual
 * are built from the same two tables. run_command_line turns a UsageError into exit_usage with a
 * pointer to the right help page, and a ModuleFailure during the run into exit_problems.
 */
#include "tools/course/cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "frameindex/reader/index_format.h"
#include "tools/course/core/output.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"
#include "tools/course/render/render.h"
#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

// The most count of argument rows that take any number of words. store_arguments caps each take at
// the words that are left, so this only needs to exceed any real word count.
constexpr std::size_t any = 100000;
// Appended to the end of every help page: the general page, each group page and each command page.
const char* const exit_status_help =
    "Exit status: 0 fine, 1 problems found, 2 a command line it cannot act on.\n";

// The highest index of a table of `count` entries, as text for help pages and errors. For example,
// a count of 5 gives "4".
std::string last(int count) {
    return std::to_string(count - 1);
}

// The checks of the option values.

// An empty word names no file; an empty module path would even load the
// tool itself.
void refuse_empty_file_name(const std::string& value, const std::string& name) {
    if (value.empty()) throw UsageError(name + " needs a file name");
}

// The error_code overload keeps an unreadable path from throwing here. is_directory then reports
// false, so such a path is accepted and left to the writer.
void store_output(Invocation& invocation, const std::string& value) {
    std::error_code error;
    refuse_empty_file_name(value, "-o");
    // The standard_stream word is exempt and never looked up on disk.
    if (value != standard_stream && std::filesystem::is_directory(path_from_utf8(value), error)) {
        throw UsageError("-o " + value + " names a folder: name a file to write");
    }
    invocation.output = value;
}

void store_prefix(Invocation& invocation, const std::string& value) {
    invocation.prefix = module_text_argument(value, "prefix");
}

void store_module(Invocation& invocation, const std::string& value) {
    refuse_empty_file_name(value, "--module");
    // A bare file name would send the system loader searching its own
    // folders; the user means the file, wherever the current folder is.
    std::error_code error;
    // If the path cannot be made absolute, the word is kept exactly as given rather than refused.
    const auto absolute = std::filesystem::absolute(path_from_utf8(value), error);
    invocation.module = error ? value : utf8_from_path(absolute);
}

void store_index(Invocation& invocation, const std::string& value) {
    refuse_empty_file_name(value, "--index");
    invocation.index = value;
}

// Splits on commas and parses each piece in the range 0 to 999999. For "4,32,118", the first piece
// is "4" (comma at 1), then "32" (comma at 4). Then find returns npos and substr(5, npos - 5)
// takes the rest, "118".
void store_topics(Invocation& invocation, const std::string& value) {
    std::vector<std::int32_t> topics;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        // A trailing or doubled comma yields an empty piece, which is handed to parse_number like
        // any other.
        topics.push_back(
            parse_number(value.substr(start, comma - start), 0, 999999, "each topic number"));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is checked only after every piece parsed, so a bad number is reported before a
    // too-long list.
    if (topics.size() > ZQ_ANM_TOPIC_LIST_CAPACITY) {
        throw UsageError("--topics gives " + std::to_string(topics.size()) +
                         " topic numbers; the module takes at most " +
                         std::to_string(ZQ_ANM_TOPIC_LIST_CAPACITY));
    }
    invocation.topics = std::move(topics);
}

void store_only(Invocation& invocation, const std::string& value) {
    // Every part starts unchosen, so only the named parts end up set. Naming a part twice just
    // sets it again.
    CourseParts parts{false, false, false, false, false};
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        // An empty piece from a stray comma matches no part name and is refused below.
        const std::string part = value.substr(start, comma - start);
        bool* chosen = part == "pages"         ? &parts.pages
                       : part == "examples"    ? &parts.examples
                       : part == "videos"      ? &parts.videos
                       : part == "backgrounds" ? &parts.backgrounds
                       : part == "pictures"    ? &parts.pictures
                                               : nullptr;
        if (chosen == nullptr) {
            throw UsageError(
                "--only takes pages, examples, videos, backgrounds and pictures, not \"" + part +
                "\"");
        }
        *chosen = true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    invocation.only = parts;
}

void store_timeout(Invocation& invocation, const std::string& value) {
    // At least one second and at most 86400.
    invocation.timeout = parse_number(value, 1, 86400, "--timeout SECONDS");
}

// Flag options have no value word; parse refuses an inline value before these are called, so the
// string is ignored.
void store_json(Invocation& invocation, const std::string&) {
    invocation.json = true;
}
void store_summary(Invocation& invocation, const std::string&) {
    invocation.summary = true;
}
void store_all(Invocation& invocation, const std::string&) {
    invocation.all = true;
}

void store_changes(Invocation& invocation, const std::string&) {
    invocation.changes = true;
}

// The checks of the arguments.

void store_file(Invocation&, const std::string& value, const char* name) {
    // Only refuses an empty name. The word itself stays in invocation.arguments, where the command
    // reads it.
    refuse_empty_file_name(value, name);
}

// Accepts any word. The help command reads the words back from invocation.arguments and resolves
// them in help_for.
void store_word(Invocation&, const std::string&, const char*) {}

void store_title_kind(Invocation& invocation, const std::string& value, const char* name) {
    // The kind must lie between KIND_ANIMATION and KIND_CHAPTER_VIDEO inclusive.
    invocation.kind = parse_number(value, KIND_ANIMATION, KIND_CHAPTER_VIDEO, name);
}

void store_page_kind(Invocation& invocation, const std::string& value, const char*) {
    invocation.kind =
        parse_number(value, KIND_TOPIC_PAGE, KIND_EXAMPLE_PAGE,
                     "KIND (2 topic pages, 3 example pages; \"play\" for animations)");
}

// After KIND, whose table it indexes.
void store_page_index(Invocation& invocation, const std::string& value, const char*) {
    // Reads the kind that store_page_kind stored for the earlier KIND row. store_arguments fills
    // rows in table order, so the kind is always set by then.
    const bool topic = invocation.kind == KIND_TOPIC_PAGE;
    // The upper bound is the last index of whichever page table the kind selects.
    invocation.table_index =
        parse_number(value, 0, (topic ? ZQ_ANM_TOPIC_PAGE_COUNT : ZQ_ANM_EXAMPLE_PAGE_COUNT) - 1,
                     topic ? "INDEX of a topic page" : "INDEX of an example page");
}

void store_animation(Invocation& invocation, const std::string& value, const char* name) {
    invocation.table_index = parse_number(value, 0, ZQ_ANM_ANIMATION_COUNT - 1, name);
}

void store_group(Invocation& invocation, const std::string& value, const char*) {
    int group = 0;
    // Parsed here rather than with parse_number so the error can point to --topics. Empty text,
    // unparsed characters, a trailing remainder and an out-of-range value all get that one
    // message.
    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), group);
    if (value.empty() || error != std::errc() || stop != value.data() + value.size() || group < 0 ||
        group >= ZQ_ANM_TOPIC_GROUP_COUNT) {
        throw UsageError("the topic group is a number from 0 to " + last(ZQ_ANM_TOPIC_GROUP_COUNT) +
                         ", not \"" + value + "\"; for your own topic numbers use --topics LIST");
    }
    invocation.group = group;
}

void store_key(Invocation& invocation, const std::string& value, const char*) {
    // Keys are appended in the order given, so answers can be matched back to them by position.
    invocation.module_texts.push_back(module_text_argument(value, "key"));
}

void store_frame_name(Invocation& invocation, const std::string& value, const char*) {
    invocation.module_texts.push_back(module_text_argument(value, "frame name"));
}

// Declared ahead because command_table names it, while its body needs help_for, which is defined
// later.
Outcome help_command(const Invocation& invocation);

}  // namespace

const std::vector<OptionRow>& option_table() {
    // Static so that the pointer from c_str stored in the table row stays valid as long as the
    // table does.
    static const std::string timeout_help = "how long the module may take in all (default " +
                                            std::to_string(default_timeout_seconds) + ")";
    static const std::string topics_help = "your own topic numbers, comma-separated (at most " +
                                           std::to_string(ZQ_ANM_TOPIC_LIST_CAPACITY) + ")";
    // Built once on first call. The row order is the order in which option_help lists the options
    // on every command's page.
    static const std::vector<OptionRow> table = {
        {Option::output, "--output", "-o", "FILE", "the file to write (- standard output)",
         store_output},
        {Option::prefix, "--prefix", nullptr, "P", "the folder prefix of the queries (default M)",
         store_prefix},
        {Option::only, "--only", nullptr, "PARTS",
         "parts: pages,examples,videos,backgrounds,pictures", store_only},
        {Option::topics, "--topics", nullptr, "LIST", topics_help.c_str(), store_topics},
        {Option::all, "--all", nullptr, nullptr, "every animation; with help, every help page",
         store_all},
        {Option::summary, "--summary", nullptr, nullptr, "the background and the first pass only",
         store_summary},
        {Option::changes, "--changes", nullptr, nullptr,
         "what changed since the release, over its ghost", store_changes},
        {Option::index, "--index", nullptr, "FILE",
         "the index file for DLLInitANM (default: an empty one)", store_index},
        {Option::module, "--module", nullptr, "PATH",
         "the module file (default: the one beside the program)", store_module},
        {Option::timeout, "--timeout", nullptr, "SECONDS", timeout_help.c_str(), store_timeout},
        {Option::json, "--json", nullptr, nullptr, "machine-readable output (UTF-8)", store_json},
    };
    return table;
}

const std::vector<CommandRow>& command_table() {
    // Each row gives the name, a usage line, a one-line summary, the long text, the options that
    // apply, the argument rows (name, least, most, store), an optional either/or rule, and the
    // function to run. A name with a space belongs to a group named by its first word. The row
    // order sets the order of the listings and of the manual.
    static const std::vector<CommandRow> table = {
        {"index build",
         "MANIFEST -o FILE",
         "write an index file from a manifest",
         "Writes an index file from a manifest: one frame per line, NAME<TAB>VALUE\n"
         "(decimal or 0x hex, negative allowed), '#' comments and blank lines ignored,\n"
         "UTF-8 text holding characters of Windows-1252 only. Refuses, one line per\n"
         "problem and without writing anything, names over 31 bytes, names holding\n"
         "the scramble key byte 0x9D or spaces around them, duplicate names, more\n"
         "than " +
             std::to_string(frameindex::max_entries) +
             " entries, names no query can reach after the module's rewriting,\n"
             "and names the name table cannot place within " +
             std::to_string(frameindex::max_probes) +
             " probes.\n\n"
             "FILE is replaced in one step (a symbolic link's target, keeping its\n"
             "permissions, owner and group); a file you may not write is refused, and a\n"
             "FIFO or a device such as /dev/null is written through.\n"
             "MANIFEST - reads standard input, -o - writes standard output.\n",
         {Option::output},
         {{"MANIFEST", 1, 1, store_file}},
         {},
         index_build},
        {"index check",
         "FILE",
         "report what the module makes of an index file",
         "Reads an index file the way the module does and reports what would go\n"
         "wrong: damage (with entry number and byte offset), and entries that no\n"
         "lookup can return (duplicates, names no query reaches, names the name table\n"
         "cannot place). FILE - reads standard input.\n",
         {Option::json},
         {{"FILE", 1, 1, store_file}},
         {},
         index_check},
        {"index dump",
         "FILE",
         "list an index file's entries and their slots",
         "Lists the entries of an index file: name, frame value, byte offset, name\n"
         "table slot and the probes it took, then the same findings as \"index check\".\n"
         "Of a damaged file it lists the entries before the damage.\n",
         {Option::json},
         {{"FILE", 1, 1, store_file}},
         {},
         index_dump},
        {"index from-course",
         "-o FILE [--prefix P] [--only PARTS]",
         "write an index for the course's files",
         "Writes an index for the course's own files, asked for as P\\FILE (default\n"
         "prefix M), each stored under the name the module looks up for that query,\n"
         "with frame values 1, 2, 3, ... The files come from the module: topic pages,\n"
         "example pages, chapter videos, animation backgrounds and pictures, or the\n"
         "parts --only names. It says how many entries it wrote and how many probes\n"
         "the longest name table walk takes. Files the index cannot hold are listed,\n"
         "and the exit status is then 1.\n",
         {Option::output, Option::prefix, Option::only, Option::module, Option::timeout},
         {},
         {},
         index_from_course},
        {"titles",
         "KIND",
         "titles and files of one kind",
         "Lists titles and files: KIND 1 animations, 2 topic pages, 3 example pages\n"
         "(DLLGetTitle), 4 chapter videos (DLLGetNextTPC, topic group " +
             std::to_string(ZQ_ANM_CHAPTER_VIDEO_GROUP) + ").\n",
         {Option::module, Option::timeout, Option::index, Option::json},
         {{"KIND", 1, 1, store_title_kind}},
         {},
         browse_titles},
        {"group",
         "N | --topics LIST",
         "the entries of a topic group",
         "Lists the entries of topic group N (0 to " + last(ZQ_ANM_TOPIC_GROUP_COUNT) +
             ") one hit at a time, as\n"
             "DLLGetNextTPC delivers them; with --topics 4,32,118 the search runs over\n"
             "your own topic numbers.\n",
         {Option::module, Option::timeout, Option::index, Option::topics, Option::json},
         {{"N", 0, 1, store_group}},
         OneOf{"N", "a topic group N", Option::topics, "your own topic numbers with --topics LIST"},
         browse_group},
        {"pages",
         "KIND INDEX",
         "the pages of a topic",
         "Lists the pages of the topic that starts at INDEX (DLLGetANM): KIND 2 topic\n"
         "pages, INDEX 0 to " +
             last(ZQ_ANM_TOPIC_PAGE_COUNT) + "; KIND 3 example pages, INDEX 0 to " +
             last(ZQ_ANM_EXAMPLE_PAGE_COUNT) + ".\n",
         {Option::module, Option::timeout, Option::index, Option::json},
         {{"KIND", 1, 1, store_page_kind}, {"INDEX", 1, 1, store_page_index}},
         {},
         browse_pages},
        {"play",
         "INDEX [--summary]",
         "the steps of an animation, pass by pass",
         "Plays animation INDEX (0 to " + last(ZQ_ANM_ANIMATION_COUNT) +
             ") through DLLGetANM: every step delivered, with\n"
             "the pass of the repeated section it belongs to. --summary shows the first\n"
             "pass only. An animation that never ends is stopped, with exit status 1.\n",
         {Option::module, Option::timeout, Option::index, Option::json, Option::summary},
         {{"INDEX", 1, 1, store_animation}},
         {},
         browse_play},
        {"context",
         "KEY...",
         "help context numbers of title keys",
         "Shows the help context number of each title key, such as 4.1, 5.3a or 118a\n"
         "(DLLGetContextHelp).\n",
         {Option::module, Option::timeout, Option::index, Option::json},
         {{"KEY", 1, any, store_key}},
         {},
         browse_context},
        {"frame",
         "INDEXFILE NAME...",
         "frame values of frame names",
         "Loads INDEXFILE into the module (DLLInitANM) and shows the frame value of\n"
         "each frame name (DLLOpenFrame), with the name the module looks up for it.\n"
         "INDEXFILE - reads standard input.\n",
         {Option::module, Option::timeout, Option::json},
         {{"INDEXFILE", 1, 1, store_file}, {"NAME", 1, any, store_frame_name}},
         {},
         browse_frame},
        {"preview",
         "N -o FILE.svg | --all -o FILE.html [--changes]",
         "see how the animations move, and their likely mistakes",
         "Draws animation N (0 to " + last(ZQ_ANM_ANIMATION_COUNT) +
             ") on the player's 640 x 480 stage as an SVG file, from\n"
             "what the module answers (DLLGetTitle, DLLGetANM): a labelled box for each\n"
             "place, each part's path, and the first pass played in time. --all puts\n"
             "every animation on one HTML page. Open the file in a web browser.\n"
             "Likely mistakes are flagged in red at the step that made them and\n"
             "printed: a step its walk does not put there (slip), a part that stood\n"
             "and then moves 1 to 3 px (near), a part beside its own line (off-path),\n"
             "a picture on another part's walk (track) or out of its turn (order), a\n"
             "delay between a move and a hold (between), a phase without its hold\n"
             "(no-hold), a step unlike its run (uneven), a value out of range (range).\n"
             "Flags the course has on purpose are listed with their reason and do not\n"
             "count; any other, or a listed one not raised, makes the exit status 1.\n"
             "--changes compares with the release as a diff: steps added, removed,\n"
             "moved, given another picture or delay, the background, the repeat count\n"
             "and renamed pictures; the release's places are drawn as a ghost.\n",
         {Option::output, Option::module, Option::timeout, Option::all, Option::changes},
         {{"N", 0, 1, store_animation}},
         OneOf{"N", "an animation N", Option::all, "--all for every animation"},
         preview_command},
        {"verify",
         "[--module PATH] [--timeout SECONDS]",
         "compare a module file with this release's answers",
         "Asks the module file every question of the catalogue listing that this\n"
         "release was made from (built into the tool) and compares each answer as it\n"
         "comes: the titles, page runs, animation steps, topic group searches and help\n"
         "numbers. Stops at the first difference and names it; a module that\n"
         "crashes or hangs is named by the question it was answering. Exit status 1\n"
         "for a difference, a crash or a timeout.\n",
         {Option::module, Option::timeout, Option::json},
         {},
         {},
         verify},
        {"demo",
         "",
         "a short tour of the module",
         "A short tour: builds a sample index from the course, loads it into the\n"
         "module and asks a few questions of every kind.\n",
         {Option::module, Option::timeout},
         {},
         {},
         demo},
        {"--version",
         "",
         "the versions of the tool and of the module it loads",
         "Prints the version of the tool and that of the module file it loads, read\n"
         "from the module itself (its version resource on Windows, a version note\n"
         "in the library elsewhere).\n",
         {Option::module, Option::timeout, Option::json},
         {},
         {},
         versions},
        {"help",
         "[COMMAND] [--all]",
         "this text, or a command's",
         "Lists the commands, or tells more about one (as \"zqcourse COMMAND --help\"\n"
         "does). With --all, every help page: the tool's whole manual.\n",
         {Option::all},
         {{"COMMAND", 0, 2, store_word}},
         {},
         help_command},
    };
    return table;
}

// A linear search by id. A missing row is a fault in the table, not in the user's words, hence
// logic_error rather than UsageError.
const OptionRow& option_row(Option id) {
    const auto& table = option_table();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [id](const OptionRow& candidate) { return candidate.id == id; });
    if (row == table.end()) throw std::logic_error("an option without a row in the table");
    return *row;
}

namespace {

// Matches the full long name or the short name exactly; no abbreviation of a long name is
// accepted.
const OptionRow* option_named(const std::string& name) {
    for (const OptionRow& row : option_table()) {
        if (name == row.name || (row.short_name != nullptr && name == row.short_name)) return &row;
    }
    return nullptr;
}

// Matches whole names, such as "index build" or "--version". parse uses this to treat "--version"
// as a command word rather than an option.
const CommandRow* command_named(const std::string& name) {
    for (const CommandRow& command : command_table()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// Walks the option table, not the command's list, so options appear in table order whatever order
// the command names them in. The -h line is added to every page.
std::string option_help(const CommandRow& command) {
    std::string text;
    for (const OptionRow& row : option_table()) {
        if (std::find(command.options.begin(), command.options.end(), row.id) ==
            command.options.end()) {
            continue;
        }
        std::string names = row.short_name != nullptr
                                ? std::string(row.short_name) + ", " + row.name
                                : std::string(row.name);
        if (row.value != nullptr) names += std::string(" ") + row.value;
        // Names longer than 17 columns push their help text right instead of being cut.
        text += "  " + pad_right(names, 17) + "  " + row.help + "\n";
    }
    return text + "  -h, --help         this text\n";
}

std::string command_help(const CommandRow& command) {
    // Commands with an empty usage, such as "demo", get no trailing space after their name.
    return "usage: zqcourse " + command.name + (command.usage.empty() ? "" : " ") + command.usage +
           "\n\n" + command.about + "\noptions:\n" + option_help(command) + "\n" + exit_status_help;
}

std::string command_list(const std::string& group) {
    std::string text;
    for (const CommandRow& command : command_table()) {
        // rfind with position 0 is a starts-with test. The group name plus a space keeps "index"
        // from matching a command merely named with that prefix.
        if (!group.empty() && command.name.rfind(group + " ", 0) != 0) continue;
        text += "  " + pad_right(command.name, 19) + command.summary + "\n";
    }
    return text;
}

std::string general_help() {
    return "zqcourse: the course tool of the course module\n\n"
           "usage: zqcourse COMMAND [ARGUMENTS] [OPTIONS]\n\ncommands:\n" +
           command_list("") +
           "\nOptions may stand before or after the command. \"zqcourse COMMAND --help\"\n"
           "tells more. The module file is zq_anm.dll beside the program on Windows,\n"
           "libzq_anm.so.1 beside it or in ../lib elsewhere, unless --module names one.\n"
           "It runs in a process of its own: a module that crashes, or takes longer\n"
           "than --timeout SECONDS (default " +
           std::to_string(default_timeout_seconds) +
           ") in all, is reported with the question it\n"
           "was answering, and the exit status is 1.\n" +
           exit_status_help;
}

std::string group_help(const std::string& group) {
    return "usage: zqcourse " + group + " SUBCOMMAND [ARGUMENTS] [OPTIONS]\n\nsubcommands:\n" +
           command_list(group) + "\n\"zqcourse " + group + " SUBCOMMAND --help\" tells more.\n" +
           exit_status_help;
}

// Edits (insert, delete, replace) that turn one word into the other.
std::size_t edit_distance(const std::string& a, const std::string& b) {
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

// "; did you mean "titles"?" for a near miss among `choices`, else empty.
std::string suggestion(const std::string& word, const std::vector<std::string>& choices) {
    const std::string* best = nullptr;
    // Only a choice within two edits is offered. On a tie, the earliest choice in the list wins
    // because the test is strict.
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

// For an unknown option: a near miss among `names`, or for a lone letter
// ("-V", "-j") the one long option that starts with it in either case, as
// other tools spell their long options short.
std::string option_suggestion(const std::string& word, const std::vector<std::string>& names) {
    std::string near = suggestion(word, names);
    if (word.size() != 2) return near;
    const auto letter = static_cast<char>(std::tolower(static_cast<unsigned char>(word[1])));
    const std::string* only = nullptr;
    for (const std::string& name : names) {
        if (name.size() <= 3 || name.rfind("--", 0) != 0 || name[2] != letter) continue;
        // A second match makes the letter ambiguous, so the letter rule gives way to the
        // edit-distance suggestion.
        if (only != nullptr) return near;
        only = &name;
    }
    return only != nullptr ? "; did you mean \"" + *only + "\"?" : near;
}

// The words a command line may start with, and the subcommands of a group.
std::vector<std::string> command_words(const std::string& group) {
    std::vector<std::string> words;
    for (const CommandRow& command : command_table()) {
        const std::size_t space = command.name.find(' ');
        std::string word;
        if (group.empty()) {
            // For a name with no space, find returns npos and substr keeps the whole name.
            word = command.name.substr(0, space);
        } else if (command.name.rfind(group + " ", 0) == 0) {
            word = command.name.substr(space + 1);
        }
        if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
    }
    return words;
}

// A group is a first word that is not itself a whole command name, such as "index".
bool is_group(const std::string& word) {
    const std::vector<std::string> words = command_words("");
    return command_named(word) == nullptr &&
           std::find(words.begin(), words.end(), word) != words.end();
}

// The command that the first words name; the words it used are dropped.
// Null for a group named without its subcommand (`group` then names it).
const CommandRow* find_command(std::vector<std::string>& words, std::string& group) {
    const std::string first = words.front();
    if (is_group(first)) {
        // Set before the subcommand is checked, so an unknown subcommand's error still names the
        // group.
        group = first;
        if (words.size() < 2) return nullptr;
        const CommandRow* command = command_named(first + " " + words[1]);
        if (command == nullptr) {
            throw UsageError("unknown " + first + " subcommand \"" + words[1] + "\"" +
                             suggestion(words[1], command_words(first)));
        }
        words.erase(words.begin(), words.begin() + 2);
        return command;
    }
    const CommandRow* command = command_named(first);
    if (command == nullptr) {
        throw UsageError("unknown command \"" + first + "\"" +
                         suggestion(first, command_words("")));
    }
    words.erase(words.begin());
    return command;
}

// The help page that "help WORDS..." asks for.
std::string help_for(std::vector<std::string> words) {
    if (words.empty()) return general_help();
    std::string group;
    const CommandRow* command = find_command(words, group);
    if (command == nullptr) return group_help(group);
    if (!words.empty()) throw UsageError("unexpected argument \"" + words.front() + "\"");
    return command_help(*command);
}

Outcome help_command(const Invocation& invocation) {
    // With --all, the words are not looked at.
    print(invocation.all ? manual() : help_for(invocation.arguments));
    return exit_ok;
}

// Hands each argument to its row: every row takes as many as it may while
// the rows after it still get their least. How many each row took.
std::vector<std::size_t> store_arguments(const CommandRow& command,
                                         const std::vector<std::string>& positional,
                                         Invocation& invocation) {
    std::vector<std::size_t> taken;
    std::size_t still_needed = 0;
    for (const ArgumentRow& row : command.arguments) still_needed += row.least;
    // This check keeps the subtraction below from wrapping. Each row then leaves at least
    // still_needed words for the rows after it.
    if (positional.size() < still_needed) {
        throw UsageError("too few arguments: usage: zqcourse " + command.name + " " +
                         command.usage);
    }
    std::size_t next = 0;
    for (const ArgumentRow& row : command.arguments) {
        still_needed -= row.least;
        const std::size_t take = std::min(row.most, positional.size() - next - still_needed);
        for (std::size_t i = 0; i < take; ++i) row.store(invocation, positional[next++], row.name);
        taken.push_back(take);
    }
    // Words left over after every row took its most.
    if (next < positional.size()) {
        throw UsageError("unexpected argument \"" + positional[next] + "\"");
    }
    return taken;
}

// Options are held here until the command is known, since they may stand before it on the line.
struct GivenOption {
    const OptionRow* row;
    std::string word;  // as written
    std::string value;
};

// command stays null when only a help page was asked for; help then holds the page.
struct Parsed {
    const CommandRow* command = nullptr;
    std::string help;  // a help page asked for with -h, if any
    Invocation invocation;
};

// `where` is an out parameter: the group or command name, set as soon as it is known. A UsageError
// thrown later can then name the right help page.
Parsed parse(const std::vector<std::string>& words, std::string& where) {
    Parsed parsed;
    std::vector<std::string> positional;
    std::vector<GivenOption> given;
    bool help = false;
    bool options_done = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        // "-", "-5" and everything after "--" are arguments; "--version" is
        // a command.
        if (options_done || word.size() < 2 || word[0] != '-' ||
            (word[1] >= '0' && word[1] <= '9') || command_named(word) != nullptr) {
            positional.push_back(word);
            continue;
        }
        if (word == "--") {
            options_done = true;
            continue;
        }
        // -h is noted wherever it stands and acted on once the command, if any, is known.
        if (word == "-h" || word == "--help") {
            help = true;
            continue;
        }
        std::optional<std::string> inline_value;
        const std::size_t equals = word.find('=');
        // Splits a long option at its first '='. "--output=" gives an empty value, which
        // store_output then refuses.
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            inline_value = word.substr(equals + 1);
            word.resize(equals);
        } else if (word[1] != '-' && word.size() > 2) {
            // "-oFILE": a short option's value written on to it, as other
            // tools take it.
            const OptionRow* glued = option_named(word.substr(0, 2));
            // Only a value-taking short option is split. Any other glued word is left whole and
            // fails below as an unknown option.
            if (glued != nullptr && glued->value != nullptr) {
                inline_value = word.substr(2);
                word.resize(2);
            }
        }
        const OptionRow* row = option_named(word);
        if (row == nullptr) {
            // The suggestion pool is the long names plus --help and --version, which have no rows.
            std::vector<std::string> names = {"--help", "--version"};
            for (const OptionRow& candidate : option_table()) names.emplace_back(candidate.name);
            throw UsageError("unknown option " + word + option_suggestion(word, names));
        }
        for (const GivenOption& earlier : given) {
            // The test compares rows, so "-o a --output b" counts as giving the option twice.
            if (earlier.row == row) {
                throw UsageError("option " + std::string(row->name) + " given twice: give it once");
            }
        }
        std::string value;
        if (row->value != nullptr) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < words.size()) {
                // The next word is taken as the value even if it begins with '-', so "-o -" names
                // standard output.
                value = words[++i];
            } else {
                throw UsageError("option " + word + " needs a value");
            }
        } else if (inline_value) {
            throw UsageError("option " + word + " takes no value");
        }
        given.push_back({row, word, value});
    }
    if (positional.empty()) {
        // A bare "zqcourse" or "zqcourse -h" gets the general help. Options with no command and no
        // -h are refused.
        if (!help && !words.empty()) throw UsageError("no command given");
        parsed.help = general_help();
        return parsed;
    }
    parsed.command = find_command(positional, where);
    const std::string group = where;
    // Before this, `where` holds the group name set by find_command; a found command replaces it.
    if (parsed.command != nullptr) where = parsed.command->name;
    if (parsed.command == nullptr) {
        if (help) {
            parsed.help = group_help(group);
            return parsed;
        }
        std::string list;
        for (const std::string& word : command_words(group)) {
            list += (list.empty() ? "" : ", ") + word;
        }
        throw UsageError(group + " needs a subcommand: " + list);
    }
    // Help is answered before options and arguments are checked, so "zqcourse play --help" works
    // without INDEX.
    if (help) {
        parsed.help = command_help(*parsed.command);
        return parsed;
    }
    // All options are stored before any argument, in the order written. Each is first checked
    // against the command's allowed list.
    for (const GivenOption& option : given) {
        const auto& allowed = parsed.command->options;
        if (std::find(allowed.begin(), allowed.end(), option.row->id) == allowed.end()) {
            throw UsageError("option " + option.word + " does not apply here");
        }
        option.row->store(parsed.invocation, option.value);
    }
    const std::vector<std::size_t> taken =
        store_arguments(*parsed.command, positional, parsed.invocation);
    // Exactly one of the named argument and the named option must be given. For "group", "3
    // --topics 4" is refused, and so is neither.
    if (const auto& one_of = parsed.command->one_of) {
        bool argument_given = false;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            if (parsed.command->arguments[i].name == std::string_view(one_of->argument) &&
                taken[i] > 0)
                argument_given = true;
        }
        const bool option_given = std::any_of(
            given.begin(), given.end(),
            [&](const GivenOption& option) { return option.row->id == one_of->option; });
        const std::string argument_means = one_of->argument_means;
        if (argument_given && option_given) {
            throw UsageError("give " + argument_means + " or " + option_row(one_of->option).name +
                             ", not both");
        }
        if (!argument_given && !option_given) {
            throw UsageError("give " + argument_means + ", or " + one_of->option_means);
        }
    }
    // The positional words, with the command's own words removed, are kept as written for the run
    // functions to read.
    parsed.invocation.arguments = std::move(positional);
    return parsed;
}

}  // namespace

// The general help followed by every command's page in table order, each after a blank line.
std::string manual() {
    std::string text = general_help();
    for (const CommandRow& command : command_table()) {
        text += '\n';
        text += command_help(command);
    }
    return text;
}

// `where` is declared outside the try so the usage handler can name the command that failed.
int run_command_line(const std::vector<std::string>& words) {
    std::string where;
    try {
        const Parsed parsed = parse(words, where);
        if (!parsed.help.empty()) {
            print(parsed.help);
            return exit_ok;
        }
        const Invocation& invocation = parsed.invocation;
        // Only failures during the run are caught here. Parse errors, and UsageErrors thrown by
        // the run, reach the outer handler.
        try {
            const Outcome outcome = parsed.command->run(invocation);
            // A command with a report has it emitted as text or JSON together with its status.
            // Otherwise its status is returned directly.
            return outcome.report ? emit(*outcome.report, invocation.json, outcome.status)
                                  : outcome.status;
        } catch (const ModuleFailure& failure) {
            // Whatever the command was to write, it has not begun.
            report_error(failure.what() +
                         (invocation.output
                              ? "; " + shown_output(*invocation.output) + " was not written"
                              : std::string()));
            return exit_problems;
        }
    } catch (const UsageError& error) {
        // For "play", this gives "zqcourse play: ... (see "zqcourse play --help")". With no
        // command found, it points to the general help.
        const std::string named = where.empty() ? "" : " " + where;
        print_error("zqcourse" + named + ": " + error.what() + " (see \"zqcourse" + named +
                    " --help\")\n");
        return exit_usage;
    }
}

}  // namespace zq::course
