// The reports as JSON documents: UTF-8 whatever the terminal, the module's
// texts converted from Windows-1252, -1 ("none") as null.
//
// Every document is an object that starts with "format" and "command"; a key
// means the same in every command ("index" a table index, "file" a course
// file's name, "index_file" the index file read), and a key a command may
// lack an answer for is there with null. A change to a key's meaning or to
// the shape raises the format number.
#include <nlohmann/json.hpp>

#include "tools/course/core/name_display.h"
#include "tools/course/core/reachability.h"
#include "tools/course/core/windows1252.h"
#include "tools/course/render/render.h"
#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

// Keys stay in the order written.
using Json = nlohmann::ordered_json;

// The version of the documents' shape and keys, which the README describes.
constexpr int json_format = 1;

// Builds the object with "format" and "command" first, then copies the fields in the order the
// caller wrote them, since ordered_json keeps insertion order. dump indents by two spaces and
// keeps non-ASCII as raw UTF-8 (ensure_ascii false), and the replace handler swaps bad bytes
// instead of throwing. The result ends with a newline.
std::string document(const char* command, const Json& fields) {
    Json value = {{"format", json_format}, {"command", command}};
    for (const auto& [key, field] : fields.items()) value[key] = field;
    // Invalid UTF-8 can only come from a path typed on a non-UTF-8 system.
    return escape_json_controls(
               value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) +
           "\n";
}

// Only texts the module returns go through this. Paths such as index_file and module_file go in
// unconverted and rely on the replace handler in document.
std::string utf8(const std::string& bytes) {
    return windows1252_to_utf8(bytes);
}

// Only -1 turns into null. Any other value, including 0 or another negative number, stays a
// number.
Json answer(int value) {
    return value == -1 ? Json(nullptr) : Json(value);
}

// Each entry's keys come out in the order kind (only with with_kind), index, title, file. An empty
// listing gives [].
Json entries(const Listing& listing, bool with_kind) {
    Json array = Json::array();
    for (const CatalogueEntry& entry : listing.entries) {
        Json item = Json::object();
        if (with_kind) item["kind"] = entry.kind;
        item["index"] = entry.index;
        item["title"] = utf8(entry.title);
        item["file"] = utf8(entry.file);
        array.push_back(std::move(item));
    }
    return array;
}

}  // namespace

// Per-entry "kind" appears only for chapter-video listings. "stopped" is true for any cutoff,
// whatever its reason.
std::string json(const TitlesReport& report) {
    const auto& [kind, asked, titles] = report;
    return document("titles", {{"kind", kind},
                               {"asked", asked},
                               {"titles", entries(titles, kind == KIND_CHAPTER_VIDEO)},
                               {"stopped", titles.cut != host::Cutoff::none}});
}

// An absent group or topics list becomes null rather than being left out, so both keys are always
// present.
std::string json(const GroupReport& report) {
    const auto& [group, topics, hits] = report;
    return document("group", {{"group", group ? Json(*group) : Json()},
                              {"topics", topics ? Json(*topics) : Json()},
                              {"hits", entries(hits, true)},
                              {"stopped", hits.cut != host::Cutoff::none}});
}

// The kind is given once at the top, so the page entries carry none.
std::string json(const PagesReport& report) {
    const auto& [kind, index, pages] = report;
    return document("pages", {{"kind", kind},
                              {"index", index},
                              {"pages", entries(pages, false)},
                              {"stopped", pages.cut != host::Cutoff::none}});
}

// In summary mode, steps of pass 2 and later are left out of "steps", but "delivered" still counts
// every step. For example, a background plus 3 passes of 4 image steps gives 5 objects in "steps"
// and "delivered": 13.
std::string json(const PlayReport& report) {
    const auto& [index, title, summary, playback] = report;
    Json steps = Json::array();
    for (const PlayedStep& step : playback.steps) {
        if (summary && step.pass > 1) continue;
        steps.push_back({{"step", step.step},
                         {"pass", step.pass},
                         {"file", utf8(step.file)},
                         {"x", step.x},
                         {"y", step.y},
                         {"delay", step.delay}});
    }
    return document("play", {{"index", index},
                             {"title", title ? Json(utf8(*title)) : Json(nullptr)},
                             {"passes", playback.passes},
                             {"steps", steps},
                             {"delivered", playback.steps.size()},
                             {"stopped", playback.cut != host::Cutoff::none}});
}

// Each key keeps its position in the request, and a context of -1 becomes null.
std::string json(const ContextReport& report) {
    const auto& [keys] = report;
    Json array = Json::array();
    for (const ContextAnswer& key : keys) {
        array.push_back({{"key", utf8(key.key)}, {"context", answer(key.context)}});
    }
    return document("context", {{"keys", array}});
}

// "looked_up" is null when the name was not looked up. "value" is null for -1.
std::string json(const FrameReport& report) {
    const auto& [index_file, frames] = report;
    Json array = Json::array();
    for (const FrameAnswer& frame : frames) {
        array.push_back({{"name", utf8(frame.name)},
                         {"looked_up", frame.looked_up ? Json(utf8(*frame.looked_up)) : Json()},
                         {"value", answer(frame.value)}});
    }
    return document("frame", {{"index_file", index_file}, {"frames", array}});
}

// "entries" is written only when listing was asked for, and the command then reads "index dump".
// "found_by_lookup" needs all five conditions together: the file loads, the entry was placed, it
// duplicates no earlier entry, it is reachable, and its name's length equals the stored length.
std::string json(const IndexCheckReport& report) {
    const auto& [path, list_entries, analysis] = report;
    const bool loads = analysis.damage.problem == frameindex::IndexProblem::none;
    Json value = {{"index_file", path},
                  {"loads", loads},
                  {"entry_count", analysis.entry_count},
                  {"problems", analysis.problem_count()}};
    if (list_entries) {
        Json array = Json::array();
        for (const IndexEntryReport& entry : analysis.entries) {
            array.push_back(
                {{"entry", entry.entry},
                 {"offset", entry.offset},
                 {"name", utf8(entry.name)},
                 {"value", entry.value},
                 {"slot", entry.placement.placed() ? Json(entry.placement.slot) : Json()},
                 {"probes", entry.placement.probes},
                 {"found_by_lookup",
                  loads && entry.placement.placed() && entry.duplicate_of < 0 &&
                      entry.reachability == Reachability::reachable &&
                      static_cast<int>(entry.name.size()) == entry.stored_length}});
        }
        value["entries"] = array;
    }
    // A finding with a negative entry is about the file as a whole, so its entry is null while its
    // offset is still given.
    Json findings = Json::array();
    for (const Finding& finding : analysis.findings) {
        findings.push_back({{"problem", finding.problem},
                            {"code", finding.code},
                            {"entry", finding.entry >= 0 ? Json(finding.entry) : Json()},
                            {"offset", finding.offset},
                            {"message", finding.message}});
    }
    value["findings"] = findings;
    return document(list_entries ? "index dump" : "index check", value);
}

// An empty version string becomes null, which keeps the key present.
std::string json(const VersionReport& report) {
    const auto& [tool, module_version, module_file] = report;
    return document("--version",
                    {{"tool", tool},
                     {"module", module_version.empty() ? Json() : Json(module_version)},
                     {"module_file", module_file}});
}

// "agrees" is true only when there is neither a difference nor a failure. Each of those two is
// null when empty.
std::string json(const VerifyReport& report) {
    const auto& [module_file, release, answers, difference, failure] = report;
    return document("verify", {{"module_file", module_file},
                               {"release", release},
                               {"lines", answers},
                               {"agrees", difference.empty() && failure.empty()},
                               {"difference", difference.empty() ? Json() : Json(difference)},
                               {"failure", failure.empty() ? Json() : Json(failure)}});
}

}  // namespace zq::course
