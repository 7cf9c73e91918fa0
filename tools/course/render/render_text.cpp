// The reports as text for a person: tables whose columns fit the terminal's
// characters, names shown with their control bytes escaped.
#include <vector>

#include "tools/course/core/name_display.h"
#include "tools/course/render/render.h"
#include "tools/host/module_client.h"
#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

// Any kind outside the four known ones gets "unknown kind", so the result is never null.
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

// Gives an empty string when nothing was cut off. Otherwise it gives an indented, parenthesised
// line with its own newline, meant to follow a table.
std::string cut_note(host::Cutoff cut, std::size_t count, const char* unit) {
    return cut == host::Cutoff::none ? std::string()
                                     : "  (" + host::describe(cut, count, unit) + ")\n";
}

// A finding with a negative entry refers to no single entry. "trailing_bytes" gets a bare byte
// offset, and any other such finding is placed at the entry count. An entry finding reads, for
// example, "entry 3 at byte 40".
std::string place_of(const Finding& finding) {
    if (finding.entry < 0 && finding.code == "trailing_bytes") {
        return "byte " + std::to_string(finding.offset);
    }
    if (finding.entry < 0) return "entry count at byte " + std::to_string(finding.offset);
    return "entry " + std::to_string(finding.entry) + " at byte " + std::to_string(finding.offset);
}

// An empty listing prints the caller's `nothing` message, still followed by any cutoff note. The
// columns are kind (optional), index, file, title. The alignment list starts one column later when
// the kind column is present, so its true lands on the index column in both layouts.
std::string listing_text(const Listing& listing, bool with_kind, const std::string& nothing) {
    const std::string note = cut_note(listing.cut, listing.entries.size(), "entries");
    if (listing.entries.empty()) return "  " + nothing + "\n" + note;
    std::vector<TableRow> rows;
    for (const CatalogueEntry& entry : listing.entries) {
        TableRow row;
        if (with_kind) row.push_back(kind_name(entry.kind));
        row.insert(row.end(),
                   {std::to_string(entry.index), printable(entry.file), printable(entry.title)});
        rows.push_back(std::move(row));
    }
    return (with_kind ? format_table(rows, {false, true}) : format_table(rows, {true})) + note;
}

// The column headers form the table's first row. first_pass_steps counts pass-1 steps across the
// whole playback, including those hidden in summary mode. shown counts only the rows that make it
// into the table.
std::string playback_text(const Playback& playback, bool summary) {
    if (playback.steps.empty()) return "  no steps: DLLGetANM answered 0 at once\n";
    std::vector<TableRow> rows = {{"step", "pass", "file", "x", "y", "delay"}};
    std::size_t first_pass_steps = 0;
    std::size_t shown = 0;
    for (const PlayedStep& step : playback.steps) {
        if (step.pass == 1) ++first_pass_steps;
        if (summary && step.pass > 1) continue;
        ++shown;
        // A step with pass 0 shows "-" in the pass column.
        rows.push_back({std::to_string(step.step), step.pass == 0 ? "-" : std::to_string(step.pass),
                        printable(step.file), std::to_string(step.x), std::to_string(step.y),
                        std::to_string(step.delay)});
    }
    std::string text = format_table(rows, {true, true, false, true, true, true});
    // The trailing line is written only when summary mode actually hid steps.
    if (summary && shown < playback.steps.size()) {
        // Say "repeat" only when every later pass shows exactly the first one.
        std::vector<const PlayedStep*> first;
        for (const PlayedStep& step : playback.steps) {
            if (step.pass == 1) first.push_back(&step);
        }
        // Later-pass steps are matched cyclically against the first pass: the n-th later step is
        // compared with first[n % count]. With 4 first-pass steps, the fifth later step is checked
        // against the first one again. With no first-pass steps there is nothing to repeat, so
        // repeats starts false.
        bool repeats = !first.empty();
        std::size_t at = 0;
        for (const PlayedStep& step : playback.steps) {
            if (step.pass < 2) continue;
            const PlayedStep& same = *first[at++ % first.size()];
            repeats = repeats && step.step == same.step && step.file == same.file &&
                      step.x == same.x && step.y == same.y && step.delay == same.delay;
        }
        // rest counts the hidden steps, that is, all delivered steps minus the rows shown.
        const std::string rest = count_of(playback.steps.size() - shown, "more step", "more steps");
        text += "  ... passes 2 to " + std::to_string(playback.passes) +
                (repeats ? " repeat the first (" + rest + ")\n" : ": " + rest + "\n");
    }
    // The early return for an empty playback makes front() valid here. A first step numbered 0 is
    // taken as the background.
    const bool background = playback.steps.front().step == 0;
    const auto passes = static_cast<std::size_t>(playback.passes);
    // For example, 13 steps with a background, 3 passes and 4 image steps read: "13 steps
    // delivered: the background, then 3 passes of the 4 image steps (the section once, then 2
    // repetitions)". Zero passes gives 0 repetitions instead of wrapping the unsigned subtraction.
    text += "  " + count_of(playback.steps.size(), "step", "steps") +
            " delivered: " + (background ? "the background, then " : "") +
            count_of(passes, "pass", "passes") + " of the " +
            count_of(first_pass_steps, "image step", "image steps") + " (the section once, then " +
            count_of(passes > 0 ? passes - 1 : 0, "repetition", "repetitions") + ")\n";
    return text + cut_note(playback.cut, playback.steps.size(), "steps");
}

// Rows keep the order of the request, and a context of -1 is spelled out instead of printed as a
// number.
std::string context_table(const ContextReport& report) {
    const auto& [keys] = report;
    std::vector<TableRow> rows;
    for (const ContextAnswer& answer : keys) {
        rows.push_back({printable(answer.key), answer.context == -1
                                                   ? std::string("no help context (-1)")
                                                   : std::to_string(answer.context)});
    }
    return format_table(rows, {});
}

// Each row shows the name, the name used for the lookup or why there was none, and the value, with
// -1 spelled out as not found.
std::string frame_table(const FrameReport& report) {
    std::vector<TableRow> rows;
    for (const FrameAnswer& frame : report.frames) {
        rows.push_back(
            {printable(frame.name),
             frame.looked_up ? "looked up as " + printable(*frame.looked_up)
                             : std::string("too long to look up"),
             frame.value == -1 ? std::string("not found (-1)") : std::to_string(frame.value)});
    }
    return format_table(rows, {});
}

}  // namespace

Printed text(const TitlesReport& report) {
    const auto& [kind, asked, titles] = report;
    // The count in the heading is the number of entries received, which is smaller than the full
    // list when a cutoff applied. A kind column is added only for chapter videos.
    return {
        std::string(kind_name(kind)) + "s (" + asked +
            "): " + std::to_string(titles.entries.size()) + "\n" +
            listing_text(titles, kind == KIND_CHAPTER_VIDEO, "none: the module answered 0 at once"),
        {}};
}

Printed text(const GroupReport& report) {
    const auto& [group, topics, hits] = report;
    // A topics list replaces the group heading, giving for example "topics 3,7". Without a group
    // or topics, the group shows as -1.
    std::string heading = "topic group " + std::to_string(group.value_or(-1));
    if (topics) {
        heading = "topics ";
        for (std::size_t i = 0; i < topics->size(); ++i) {
            if (i > 0) heading += ',';
            heading += std::to_string((*topics)[i]);
        }
    }
    return {heading + " (DLLGetNextTPC): " + count_of(hits.entries.size(), "hit", "hits") + "\n" +
                listing_text(hits, true, "no hits: the module answered 0 at once"),
            {}};
}

Printed text(const PagesReport& report) {
    const auto& [kind, index, pages] = report;
    return {"pages of the topic at " + std::string(kind_name(kind)) + " " + std::to_string(index) +
                " (DLLGetANM kind " + std::to_string(kind) +
                "): " + std::to_string(pages.entries.size()) + "\n" +
                listing_text(pages, false, "none: the module answered 0 at once"),
            {}};
}

Printed text(const PlayReport& report) {
    const auto& [index, title, summary, playback] = report;
    return {"animation " + std::to_string(index) + (title ? ": " + printable(*title) : "") +
                " (DLLGetANM kind 1)\n" + playback_text(playback, summary),
            {}};
}

Printed text(const ContextReport& report) {
    return {"help context numbers (DLLGetContextHelp):\n" + context_table(report), {}};
}

Printed text(const FrameReport& report) {
    const auto& [index_file, frames] = report;
    (void)frames;  // in the table
    // An index file of "-" stands for standard input.
    return {"frame values from " + (index_file == "-" ? "standard input" : index_file) +
                " (DLLOpenFrame):\n" + frame_table(report),
            {}};
}

Printed text(const IndexCheckReport& report) {
    const auto& [path, list_entries, analysis] = report;
    const bool loads = analysis.damage.problem == frameindex::IndexProblem::none;
    const std::size_t problems = analysis.problem_count();
    Printed printed;
    // The entry table is printed only when listing was asked for and at least one entry was read.
    // When the file does not load, the count is worded as the entries readable before the damage.
    if (list_entries && !analysis.entries.empty()) {
        std::vector<TableRow> rows = {{"entry", "offset", "slot", "probes", "value", "name"}};
        for (const IndexEntryReport& entry : analysis.entries) {
            rows.push_back({std::to_string(entry.entry), std::to_string(entry.offset),
                            entry.placement.placed() ? std::to_string(entry.placement.slot) : "-",
                            std::to_string(entry.placement.probes), std::to_string(entry.value),
                            quoted_name(entry.name)});
        }
        const std::string readable =
            loads ? count_of(analysis.entries.size(), "entry", "entries")
                  : count_of(analysis.entries.size(), "readable entry", "readable entries") +
                        " before the damage";
        printed.out = path + ": " + readable + "\n" +
                      format_table(rows, {true, true, true, true, true, false}, "");
    }
    std::string lines;
    for (const Finding& finding : analysis.findings) {
        // Findings that are not problems are prefixed "note: ".
        lines += path + ": " + (finding.problem ? "" : "note: ") + place_of(finding) + ": " +
                 finding.message + "\n";
    }
    // Exactly one closing line is chosen: refusal comes first, then an empty file that loads, then
    // a clean file, and otherwise the problem count.
    if (!loads) {
        lines += path + ": the module refuses this file\n";
    } else if (problems == 0 && analysis.entries.empty()) {
        lines += path + ": no entries; the module loads it and finds no frame\n";
    } else if (problems == 0) {
        lines += path + ": " + count_of(analysis.entries.size(), "entry", "entries") +
                 ", every one found by its name\n";
    } else {
        lines += path + ": " + count_of(analysis.entries.size(), "entry", "entries") + ", " +
                 count_of(problems, "problem", "problems") + "\n";
    }
    (problems > 0 ? printed.err : printed.out) += lines;
    return printed;
}

Printed text(const VersionReport& report) {
    const auto& [tool, module_version, module_file] = report;
    Printed printed{"zqcourse " + tool + "\n", {}};
    // When the module carries no version, only the tool line reaches standard output, and the
    // missing version goes to standard error.
    if (module_version.empty()) {
        printed.err = "zqcourse: the module " + module_file + " carries no version\n";
    } else {
        printed.out += "module zq_anm " + module_version + " (" + module_file + ")\n";
    }
    return printed;
}

Printed text(const VerifyReport& report) {
    const auto& [module_file, release, answers, difference, failure] = report;
    // A failure takes precedence over a difference. The difference text is printed first, ahead of
    // the closing line that names the module and the release.
    if (!failure.empty()) return {{}, "zqcourse: " + failure + "\n"};
    if (!difference.empty()) {
        return {{},
                difference + "zqcourse: " + module_file +
                    " does not answer as the module of release " + release + "\n"};
    }
    return {module_file + ": every answer agrees with the listing of release " + release + " (" +
                count_of(answers, "line", "lines") + ")\n",
            {}};
}

Printed text(const DemoReport& report) {
    const auto& [module_file, sample, tour, failure] = report;
    std::string out =
        "zqcourse demo: the course module answering through its six exports\nmodule: " +
        module_file + "\n\n== a sample index from the course\n";
    // Each section appears only when its part of the demo was produced. A failure is still
    // reported on standard error after whatever was gathered.
    if (sample) {
        const auto& [collected, notes, frames, answer] = *sample;
        out += "  collected " + collected + "\n";
        for (const std::string& note : notes) out += "  (" + note + ")\n";
        out += "  wrote " + std::to_string(frames) +
               " frames to a temporary index file, each under the name the module looks up\n"
               "  (\"zqcourse index from-course\" adds the animation pictures)\n"
               "  DLLInitANM -> " +
               std::to_string(answer) + "\n";
    }
    if (tour) {
        const auto& [group, hits, topic, first_page, pages, animation, title, title_cut, playback,
                     keys, frames] = *tour;
        out += "\n== topic group " + std::to_string(group) + " (DLLGetNextTPC)\n" +
               listing_text(hits, true, "no hits: the module answered 0 at once");
        out += "\n== the pages of topic " + std::to_string(topic) + " (DLLGetANM kind " +
               std::to_string(KIND_TOPIC_PAGE) + ", index " + std::to_string(first_page) + ")\n" +
               listing_text(pages, false, "no pages: the module answered 0 at once");
        // The animation's playback is always shown in summary form, so later passes are condensed
        // into a single line.
        out += "\n== animation " + std::to_string(animation) +
               (title.empty() ? std::string() : ", " + printable(title)) +
               (title_cut ? " (cut off)" : "") + " (DLLGetANM kind 1)\n" +
               playback_text(playback, true);
        out += "\n== help context numbers (DLLGetContextHelp)\n" + context_table(keys);
        out += "\n== frames (DLLOpenFrame)\n" + frame_table(frames);
    }
    return {out, failure.empty() ? std::string() : "zqcourse: " + failure + "\n"};
}

}  // namespace zq::course
