// index build, check, dump and from-course.
#include <cstdio>

#include "frameindex/reader/index_format.h"
#include "frameindex/writer/index_writer.h"
#include "tools/course/commands/commands.h"
#include "tools/course/commands/course_files.h"
#include "tools/course/core/index_analysis.h"
#include "tools/course/core/manifest.h"
#include "tools/course/core/name_display.h"
#include "tools/course/core/output.h"
#include "tools/course/core/sample_index.h"
#include "tools/course/io/files.h"
#include "tools/course/io/loaded_module.h"

namespace zq::course {
namespace {

// Far above any real manifest (a line of a few dozen bytes for each of the
// index's entries), low enough that a wrong file name cannot make the tool
// read gigabytes.
constexpr std::size_t largest_manifest = 16u << 20;

// A screenful: enough to mend a manifest by, few enough that a wrong file
// (a million bad lines) says so in a moment.
constexpr std::size_t most_messages_shown = 100;

const std::string& required_output(const Invocation& invocation,
                                   const std::vector<std::string>& inputs) {
    return checked_output(invocation, inputs, "say where to write the index file with -o FILE");
}

Outcome report_index(const Invocation& invocation, bool list_entries) {
    const std::string& path = invocation.arguments[0];
    const FileContents contents = read_file(path, frameindex::largest_index_size + 1);
    if (!contents.error.empty()) {
        report_error("cannot read index file " + path + ": " + contents.error);
        return exit_problems;
    }
    const IndexCheckReport report{path, list_entries,
                                  analyse_index_file(contents.bytes, contents.size)};
    return {report, report.analysis.has_problems() ? exit_problems : exit_ok};
}

// The course's files have 8.3 names, up to 12 bytes: a longer prefix, or one
// holding the scramble key, leaves no file that the index could hold.
void refuse_impossible_prefix(const std::string& prefix) {
    constexpr std::size_t longest_file = 12;
    constexpr std::size_t longest_prefix = frameindex::max_name_length - 1 - longest_file;
    if (prefix.size() > longest_prefix) {
        throw UsageError("the prefix " + quoted_name(prefix) + " is " +
                         std::to_string(prefix.size()) + " bytes long; with the course's file " +
                         "names (up to 12 bytes) it may be at most " +
                         std::to_string(longest_prefix));
    }
    if (prefix.find(static_cast<char>(frameindex::scramble_key)) != std::string::npos) {
        throw UsageError("the prefix holds U+009D, the index's scramble key, which no stored " +
                         std::string("name may hold"));
    }
}

// The figure an author watches when adding frames: the further a name's walk
// runs, the longer every lookup of it, and of a missing name near it, takes.
int longest_walk_of(const std::vector<Placement>& placements) {
    int longest = 0;
    for (const Placement& placement : placements)
        longest = placement.probes > longest ? placement.probes : longest;
    return longest;
}

std::string longest_walk_note(int probes) {
    return "; the longest name table walk takes " +
           count_of(static_cast<std::size_t>(probes), "probe", "probes");
}

}  // namespace

Outcome index_build(const Invocation& invocation) {
    const std::string& manifest_path = invocation.arguments[0];
    const std::string& output = required_output(invocation, {manifest_path});
    const FileContents contents = read_file(manifest_path, largest_manifest + 1);
    if (!contents.error.empty()) {
        report_error("cannot read manifest " + manifest_path + ": " + contents.error);
        return exit_problems;
    }
    if (contents.bytes.size() > largest_manifest) {
        report_error("manifest " + manifest_path + " is larger than " +
                     std::to_string(largest_manifest >> 20) + " MiB, far more than " +
                     std::to_string(frameindex::max_entries) +
                     " frames need: is it the right file?");
        return exit_problems;
    }
    const std::string_view text(reinterpret_cast<const char*>(contents.bytes.data()),
                                contents.bytes.size());
    // Messages go out as they are found; past the first few, only counted.
    std::size_t problems_shown = 0;
    std::size_t notes_shown = 0;
    const ManifestScan manifest = scan_manifest(
        text,
        [&](ManifestMessage::Kind kind, const ManifestMessage& message) {
            const bool problem = kind == ManifestMessage::problem;
            ++(problem ? problems_shown : notes_shown);
            print_error(manifest_path + ":" + std::to_string(message.line) + ": " +
                        (problem ? "" : "note: ") + message.text + "\n");
        },
        most_messages_shown);
    std::string more;
    if (manifest.problems > problems_shown) {
        more = count_of(manifest.problems - problems_shown, "more problem", "more problems");
    }
    if (manifest.notes > notes_shown) {
        more += (more.empty() ? "" : " and ") +
                count_of(manifest.notes - notes_shown, "more note", "more notes");
    }
    if (!more.empty()) print_error(manifest_path + ": ... and " + more + "\n");
    if (manifest.problems > 0) {
        report_error(count_of(manifest.problems, "problem", "problems") + " in " + manifest_path +
                     "; " + shown_output(output) + " was not written");
        return exit_problems;
    }

    std::vector<frameindex::IndexEntry> entries;
    std::vector<Placement> placements;
    for (const ManifestEntry& entry : manifest.entries) {
        entries.push_back({entry.name, entry.value});
        placements.push_back(entry.placement);
    }
    const int longest_walk = longest_walk_of(placements);
    const std::vector<unsigned char> bytes = frameindex::encode_index(entries);
    const std::string error = write_output(output, bytes);
    if (!error.empty()) {
        report_error("cannot write " + shown_output(output) + ": " + error);
        return exit_problems;
    }
    print_beside(output, "wrote " + shown_output(output) + ": " +
                             count_of(entries.size(), "entry", "entries") + ", " +
                             count_of(bytes.size(), "byte", "bytes") +
                             longest_walk_note(longest_walk) + "\n");
    return exit_ok;
}

Outcome index_check(const Invocation& invocation) {
    return report_index(invocation, false);
}

Outcome index_dump(const Invocation& invocation) {
    return report_index(invocation, true);
}

Outcome index_from_course(const Invocation& invocation) {
    const std::string& output = required_output(invocation, {module_input(invocation)});
    const std::string prefix = invocation.prefix.value_or("M");
    refuse_impossible_prefix(prefix);

    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return exit_problems;
    std::string error;
    std::vector<std::string> notes;
    // The animations exist only once the module is initialised; an empty
    // index serves, since this run only reads the catalogue.
    const bool animations = module->initialise("", error) == 1;
    if (!error.empty()) {
        // The tool's own failure, not the module's: no index at all is
        // better than one short of every animation picture.
        report_error("cannot give the module an empty index: " + error + "; " +
                     shown_output(output) + " was not written");
        return exit_problems;
    }
    if (!animations) {
        notes.push_back("DLLInitANM refused an empty index, so the animation files are missing");
    }
    CourseParts parts = invocation.only.value_or(CourseParts{});
    parts.backgrounds = parts.backgrounds && animations;
    parts.pictures = parts.pictures && animations;
    const std::vector<CourseFileGroup> groups = collect_course_files(*module, parts);
    const std::string cut = first_cut_off(groups);
    if (!cut.empty()) {
        // An index from answers the tool did not read in full would serve
        // part of a course the module never finishes naming.
        report_error(cut + "; " + shown_output(output) + " was not written");
        return exit_problems;
    }
    const std::string collected = describe_collection(groups, notes);

    std::vector<std::string> queries;
    for (const CourseFileGroup& group : groups) {
        for (const std::string& file : group.files) queries.push_back(prefix + "\\" + file);
    }
    const SampleIndex plan = plan_sample_index(queries);
    const std::vector<unsigned char> bytes = frameindex::encode_index(plan.entries);
    error = write_output(output, bytes);
    if (!error.empty()) {
        report_error("cannot write " + shown_output(output) + ": " + error);
        return exit_problems;
    }

    std::string text = "collected from the module: " + collected + "\n";
    for (const std::string& note : notes) text += "note: " + note + "\n";
    text += "wrote " + shown_output(output) + ": " +
            count_of(plan.entries.size(), "entry", "entries") + " for queries " +
            quoted_name(prefix + "\\FILE") + ", each stored under the name the module looks up";
    if (plan.merged > 0) {
        text += " (" +
                count_of(static_cast<std::size_t>(plan.merged), "query shares", "queries share") +
                " an entry with an earlier one)";
    }
    text += longest_walk_note(longest_walk_of(plan.placements)) + "\n";
    if (!plan.left_out.empty()) {
        text += "left out " + count_of(plan.left_out.size(), "file", "files") + ":\n";
        for (const LeftOut& left : plan.left_out) {
            text += "  " + quoted_name(left.query) + ": " + left.reason + "\n";
        }
    }
    // A partial index is written (it serves what it holds), but the run
    // found a problem.
    std::string problems;
    const bool animations_asked = invocation.only.value_or(CourseParts{}).backgrounds ||
                                  invocation.only.value_or(CourseParts{}).pictures;
    if (!animations && animations_asked) {
        problems += "zqcourse: the animation files are missing from the index\n";
    }
    if (plan.entries.empty()) problems += "zqcourse: the index holds no entry\n";
    if (!plan.left_out.empty()) {
        problems += "zqcourse: " + count_of(plan.left_out.size(), "file was", "files were") +
                    " left out of the index\n";
    }
    print_beside(output, text);
    if (problems.empty()) return exit_ok;
    print_error(problems);
    return exit_problems;
}

}  // namespace zq::course
