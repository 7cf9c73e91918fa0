// Browsing the course through the module's exports: titles, group, pages,
// play, context, frame.
#include <cstdint>

#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "tools/course/browse.h"
#include "tools/course/commands.h"
#include "tools/course/course_module.h"
#include "tools/course/files.h"
#include "tools/course/latin1.h"
#include "tools/course/name_display.h"
#include "tools/course/output.h"
#include "tools/course/reachability.h"

namespace zq::course {
namespace {

// Loads the module and initialises it with --index FILE or an empty index:
// several answers (animations, the topic groups that scan them) need it.
CourseModule* ready_module(const Invocation& invocation, const std::string& index_file) {
    // Reading the file before the module is loaded lets an unreadable path be reported on its own,
    // without loading the module at all; an empty name skips the check and leaves the module with
    // the empty index.
    if (!index_file.empty()) {
        const FileContents start = read_file(index_file, 1);
        if (!start.error.empty()) {
            report_error("cannot read index file " + index_file + ": " + start.error);
            return nullptr;
        }
    }
    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return nullptr;
    std::string error;
    // Failure of the call itself comes back through `error`, which is checked before the module's
    // answer, so a failed call is never mistaken for a refused index.
    const int answer = module->initialise(index_file, error);
    if (!error.empty()) {
        report_error("cannot initialise the module: " + error);
        return nullptr;
    }
    // With a named index, any answer but 1 is fatal and points the user at the index check
    // command; with no index, the answer is only printed as a note and the module is still
    // returned.
    if (answer != 1 && !index_file.empty()) {
        report_error("the module refuses index file " + index_file + " (DLLInitANM answered " +
                     std::to_string(answer) + "): see \"zqcourse index check " + index_file + "\"");
        return nullptr;
    }
    if (answer != 1) report_error("note: DLLInitANM answered " + std::to_string(answer));
    return module;
}

// Maps the four catalogue kinds to the words used in headings and in the kind column; any other
// value reads "unknown kind" rather than failing.
const char* kind_name(int kind) {
    switch (kind) {
        case KIND_ANIMATION:
            return "animation";
        case KIND_TOPIC_PAGE:
            return "topic page";
        case KIND_EXAMPLE_PAGE:
            return "example page";
        case KIND_CHAPTER_VIDEO:
            return "chapter video";
    }
    return "unknown kind";
}

// Writes an array under `key`, with one object per entry and titles and files converted from
// Latin-1 to UTF-8 for the JSON text. The "stopped" flag comes after the array so a reader can
// tell a listing cut short by the enumeration limit.
void entries_json(Json& json, const char* key, const Listing& listing, bool with_kind) {
    json.key(key).begin_array();
    for (const CatalogueEntry& entry : listing.entries) {
        json.begin_object();
        if (with_kind) json.key("kind").value(entry.kind);
        json.key("index")
            .value(entry.index)
            .key("title")
            .value(latin1_to_utf8(entry.title))
            .key("file")
            .value(latin1_to_utf8(entry.file))
            .end_object();
    }
    json.end_array();
    json.key("stopped").value(listing.stopped);
}

// Builds one row per entry; the kind column comes first only when asked. The flag list has one
// entry per leading column, and in both layouts the index column is the one flagged true.
std::string entry_lines(const Listing& listing, bool with_kind) {
    std::vector<TableRow> rows;
    for (const CatalogueEntry& entry : listing.entries) {
        TableRow row;
        if (with_kind) row.push_back(kind_name(entry.kind));
        row.insert(row.end(),
                   {std::to_string(entry.index), printable(entry.file), printable(entry.title)});
        rows.push_back(std::move(row));
    }
    std::string text = with_kind ? format_table(rows, {false, true}) : format_table(rows, {true});
    // A stopped listing gets a note so the table is not taken for the module's whole answer.
    if (listing.stopped) {
        text += "  (stopped after " + std::to_string(enumeration_limit) +
                ": the module never answered 0)\n";
    }
    return text;
}

// An answer of the module, -1 ("not found") as null.
void answer_json(Json& json, int answer) {
    // Only -1 becomes null; every other value, including 0 and other negatives, is written as the
    // number.
    if (answer == -1) {
        json.null();
    } else {
        json.value(answer);
    }
}

// A module that never ends a list is a fault the tool found.
int listing_status(const Listing& listing) {
    return listing.stopped ? exit_problems : exit_ok;
}

// Splits on commas and bounds each item to 0..999999 through parse_number. For "33,118" the first
// item is "33", `start` moves past the comma, then "118" is read and no comma remains, so the loop
// ends. Because the loop runs while `start` equals the text size, empty text or a trailing comma
// still hands parse_number an empty item.
std::vector<std::int32_t> parse_topics(const std::string& text) {
    std::vector<std::int32_t> topics;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        topics.push_back(parse_number(item, 0, 999999, "each topic number"));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return topics;
}

}  // namespace

// An empty listing prints the caller's `nothing` text, indented like a table row.
std::string listing_text(const Listing& listing, bool with_kind, const std::string& nothing) {
    if (listing.entries.empty()) return "  " + nothing + "\n";
    return entry_lines(listing, with_kind);
}

// The early return matters: the summary line below reads `steps.front()`, which needs at least one
// step.
std::string playback_text(const Playback& playback, bool summary) {
    if (playback.steps.empty()) return "  no steps: DLLGetANM answered 0 at once\n";
    std::vector<TableRow> rows = {{"step", "pass", "file", "x", "y", "delay"}};
    std::size_t first_pass_steps = 0;
    std::size_t shown = 0;
    for (const PlayedStep& step : playback.steps) {
        // First-pass steps are counted over all steps, including those the summary hides, so the
        // closing count of image steps is the same in both modes.
        if (step.pass == 1) ++first_pass_steps;
        if (summary && step.pass > 1) continue;
        ++shown;
        // Pass 0 is printed as "-", so a step outside the passes, such as the background, stands
        // apart from the numbered passes.
        rows.push_back({std::to_string(step.step), step.pass == 0 ? "-" : std::to_string(step.pass),
                        printable(step.file), std::to_string(step.x), std::to_string(step.y),
                        std::to_string(step.delay)});
    }
    std::string text = format_table(rows, {true, true, false, true, true, true});
    // Reached only in summary mode when some later-pass rows were hidden.
    if (summary && shown < playback.steps.size()) {
        // Say "repeat" only when every later pass shows exactly the first one.
        std::vector<const PlayedStep*> first;
        for (const PlayedStep& step : playback.steps) {
            if (step.pass == 1) first.push_back(&step);
        }
        bool repeats = !first.empty();
        std::size_t at = 0;
        // Each later-pass step is compared with the first-pass steps in turn, wrapping around with
        // the modulo. With first-pass steps a, b, c and three passes, passes 2 and 3 are both
        // checked against a, b, c. A single difference in step, file, position or delay turns the
        // wording from "repeat" into a plain count.
        for (const PlayedStep& step : playback.steps) {
            if (step.pass < 2) continue;
            const PlayedStep& same = *first[at++ % first.size()];
            repeats = repeats && step.step == same.step && step.file == same.file &&
                      step.x == same.x && step.y == same.y && step.delay == same.delay;
        }
        const std::string rest = count_of(playback.steps.size() - shown, "more step", "more steps");
        text += "  ... passes 2 to " + std::to_string(playback.passes) +
                (repeats ? " repeat the first (" + rest + ")\n" : ": " + rest + "\n");
    }
    // The background is assumed when the first delivered step is step 0. For 13 steps, a
    // background, 3 passes and 4 image steps, the line reads "13 steps delivered: the background,
    // then 3 passes of the 4 image steps (the section once, then 2 repetitions)".
    const bool background = playback.steps.front().step == 0;
    const auto passes = static_cast<std::size_t>(playback.passes);
    text += "  " + count_of(playback.steps.size(), "step", "steps") +
            " delivered: " + (background ? "the background, then " : "") +
            count_of(passes, "pass", "passes") + " of the " +
            count_of(first_pass_steps, "image step", "image steps") + " (the section once, then " +
            count_of(passes > 0 ? passes - 1 : 0, "repetition", "repetitions") + ")\n";
    if (playback.stopped) {
        text += "  (stopped after " + std::to_string(enumeration_limit) +
                " steps: the animation never ended)\n";
    }
    return text;
}

// One row per key, in the order given; -1 is spelled out as having no help context.
std::string context_table(const std::vector<std::pair<std::string, int>>& answers) {
    std::vector<TableRow> rows;
    for (const auto& [key, answer] : answers) {
        rows.push_back({printable(key), answer == -1 ? std::string("no help context (-1)")
                                                     : std::to_string(answer)});
    }
    return format_table(rows, {});
}

// `lookup_name` gives nothing for a name too long to look up, and the row then says so in place of
// the looked-up name; the module's answer is shown either way.
std::string frame_table(const std::vector<std::pair<std::string, int>>& answers) {
    std::vector<TableRow> rows;
    for (const auto& [name, answer] : answers) {
        const auto looked_up = lookup_name(name);
        rows.push_back({printable(name),
                        looked_up ? "looked up as " + printable(*looked_up)
                                  : std::string("too long to look up"),
                        answer == -1 ? std::string("not found (-1)") : std::to_string(answer)});
    }
    return format_table(rows, {});
}

// KIND is 1 to 4. The chapter-video kind is listed through topic group 4, not DLLGetTitle, and
// only that listing shows the kind column.
int browse_titles(const Invocation& invocation) {
    const int kind = parse_number(invocation.arguments[0], 1, 4, "KIND");
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const Listing listing =
        kind == KIND_CHAPTER_VIDEO ? topic_search(module->api(), 4) : titles(module->api(), kind);
    if (invocation.json) {
        Json json;
        json.begin_object().key("kind").value(kind);
        entries_json(json, "titles", listing, kind == KIND_CHAPTER_VIDEO);
        print_utf8(json.end_object().text());
        return listing_status(listing);
    }
    const std::string asked = kind == KIND_CHAPTER_VIDEO
                                  ? "DLLGetNextTPC topic group 4"
                                  : "DLLGetTitle kind " + std::to_string(kind);
    print(std::string(kind_name(kind)) + "s (" + asked +
          "): " + std::to_string(listing.entries.size()) + "\n" +
          listing_text(listing, kind == KIND_CHAPTER_VIDEO, "none: the module answered 0 at once"));
    return listing_status(listing);
}

// Exactly one source of topics is allowed; the comparison is true both when neither is given and
// when both are.
int browse_group(const Invocation& invocation) {
    const bool own_list = invocation.topics.has_value();
    if (own_list == !invocation.arguments.empty()) {
        throw UsageError("give either a topic group N (0 to 4) or --topics LIST");
    }
    std::vector<std::int32_t> topics;
    int group = -1;
    if (own_list) {
        topics = parse_topics(*invocation.topics);
    } else {
        const std::string& text = invocation.arguments[0];
        // The check is on a single character, so "04", "10" and "-1" are all rejected as usage
        // errors before the module is loaded.
        if (text.size() != 1 || text[0] < '0' || text[0] > '4') {
            throw UsageError("the topic group is 0, 1, 2, 3 or 4, not \"" + text +
                             "\"; for your own topic numbers use --topics LIST");
        }
        group = text[0] - '0';
    }
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    // `group` keeps -1 when the caller's own list is searched; that search takes `topics` instead.
    const Listing listing =
        own_list ? topic_search(module->api(), topics) : topic_search(module->api(), group);
    if (invocation.json) {
        Json json;
        json.begin_object();
        if (own_list) {
            json.key("topics").begin_array();
            for (const std::int32_t topic : topics) json.value(topic);
            json.end_array();
        } else {
            json.key("group").value(group);
        }
        entries_json(json, "hits", listing, true);
        print_utf8(json.end_object().text());
        return listing_status(listing);
    }
    const std::string heading =
        own_list ? "topics " + *invocation.topics : "topic group " + std::to_string(group);
    print(heading + " (DLLGetNextTPC): " + count_of(listing.entries.size(), "hit", "hits") + "\n" +
          listing_text(listing, true, "no hits: the module answered 0 at once"));
    return listing_status(listing);
}

// KIND 2 or 3 selects the table, and the allowed INDEX range comes from that table's size in the
// catalogue, so an out-of-range index is refused before the module is loaded.
int browse_pages(const Invocation& invocation) {
    const int kind = parse_number(invocation.arguments[0], 2, 3,
                                  "KIND (2 topic pages, 3 example pages; \"play\" for animations)");
    const int count = kind == KIND_TOPIC_PAGE ? topic_page_count : example_page_count;
    const int index = parse_number(
        invocation.arguments[1], 0, count - 1,
        kind == KIND_TOPIC_PAGE ? "INDEX of a topic page" : "INDEX of an example page");
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const Listing listing = pages(module->api(), kind, index);
    if (invocation.json) {
        Json json;
        json.begin_object().key("kind").value(kind).key("index").value(index);
        entries_json(json, "pages", listing, false);
        print_utf8(json.end_object().text());
        return listing_status(listing);
    }
    print("pages of the topic at " + std::string(kind_name(kind)) + " " + std::to_string(index) +
          " (DLLGetANM kind " + std::to_string(kind) +
          "): " + std::to_string(listing.entries.size()) + "\n" +
          listing_text(listing, false, "none: the module answered 0 at once"));
    return listing_status(listing);
}

// The title is asked for separately through DLLGetTitle; `titled` is false when the module does
// not answer 1 or leaves the title null, and JSON then writes null.
int browse_play(const Invocation& invocation) {
    const int index = parse_number(invocation.arguments[0], 0, animation_count - 1, "INDEX");
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    const char* title = nullptr;
    const char* background = nullptr;
    const bool titled = module->api().get_title(KIND_ANIMATION, index, &title, &background) == 1 &&
                        title != nullptr;
    const Playback playback = play(module->api(), index);
    if (invocation.json) {
        Json json;
        json.begin_object().key("index").value(index).key("title");
        if (titled) {
            json.value(latin1_to_utf8(title));
        } else {
            json.null();
        }
        json.key("passes").value(playback.passes).key("steps").begin_array();
        for (const PlayedStep& step : playback.steps) {
            // In summary mode, steps of passes after the first are left out of the JSON array, but
            // "delivered" still counts every step the module gave.
            if (invocation.summary && step.pass > 1) continue;
            json.begin_object()
                .key("step")
                .value(step.step)
                .key("pass")
                .value(step.pass)
                .key("file")
                .value(latin1_to_utf8(step.file))
                .key("x")
                .value(step.x)
                .key("y")
                .value(step.y)
                .key("delay")
                .value(step.delay)
                .end_object();
        }
        json.end_array()
            .key("delivered")
            .value(static_cast<std::int64_t>(playback.steps.size()))
            .key("stopped")
            .value(playback.stopped);
        print_utf8(json.end_object().text());
        // Exit status reports an animation that hit the enumeration limit as a problem, in both
        // output forms.
        return playback.stopped ? exit_problems : exit_ok;
    }
    print("animation " + std::to_string(index) + (titled ? ": " + printable(title) : "") +
          " (DLLGetANM kind 1)\n" + playback_text(playback, invocation.summary));
    return playback.stopped ? exit_problems : exit_ok;
}

int browse_context(const Invocation& invocation) {
    std::vector<std::string> keys;
    // Keys are converted to Latin-1 before the module is loaded, so a key that cannot be converted
    // fails without touching the module.
    for (const std::string& key : invocation.arguments) keys.push_back(latin1_argument(key, "key"));
    CourseModule* module = ready_module(invocation, invocation.index.value_or(""));
    if (module == nullptr) return exit_problems;
    std::vector<std::pair<std::string, int>> answers;
    // Each key gets its own call, in argument order; duplicates are asked and listed again.
    for (const std::string& key : keys) {
        answers.emplace_back(key, module->api().get_context_help(key.c_str()));
    }
    // Context answers never change the exit status; -1 is reported, not treated as a failure.
    if (!invocation.json) {
        print("help context numbers (DLLGetContextHelp):\n" + context_table(answers));
        return exit_ok;
    }
    Json json;
    json.begin_object().key("keys").begin_array();
    for (const auto& [key, answer] : answers) {
        json.begin_object().key("key").value(latin1_to_utf8(key)).key("context");
        answer_json(json, answer);
        json.end_object();
    }
    print_utf8(json.end_array().end_object().text());
    return exit_ok;
}

// The first argument is the index file the module is initialised with; the frame names are the
// rest, each converted to Latin-1 first.
int browse_frame(const Invocation& invocation) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < invocation.arguments.size(); ++i) {
        names.push_back(latin1_argument(invocation.arguments[i], "frame name"));
    }
    CourseModule* module = ready_module(invocation, invocation.arguments[0]);
    if (module == nullptr) return exit_problems;
    std::vector<std::pair<std::string, int>> answers;
    for (const std::string& name : names) {
        answers.emplace_back(name, module->api().open_frame(name.c_str()));
    }
    if (!invocation.json) {
        print("frame values from " + invocation.arguments[0] + " (DLLOpenFrame):\n" +
              frame_table(answers));
        return exit_ok;
    }
    Json json;
    json.begin_object().key("index").value(invocation.arguments[0]).key("frames").begin_array();
    for (const auto& [name, answer] : answers) {
        // The looked-up name is worked out again here, as in frame_table, and is null when the
        // name is too long to look up.
        const auto looked_up = lookup_name(name);
        json.begin_object().key("name").value(latin1_to_utf8(name)).key("looked_up");
        if (looked_up) {
            json.value(latin1_to_utf8(*looked_up));
        } else {
            json.null();
        }
        json.key("value");
        answer_json(json, answer);
        json.end_object();
    }
    print_utf8(json.end_array().end_object().text());
    return exit_ok;
}

}  // namespace zq::course
