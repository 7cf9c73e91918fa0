// Any bytes as a manifest for the course tool. Reading one must end, keep its
// line numbers inside the text and in order, and never pass a frame that the
// module would lose: a manifest without problems must make an index file the
// module reads back whole, in which every frame is found by some query with
// its own value. The tool's judgement of which stored names a query can reach
// is compared with the reference model on pieces of the input as well.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frameindex/reader/index_format.h"
#include "frameindex/writer/index_writer.h"
#include "fuzz_support.h"
#include "reference_model.h"
#include "tools/course/core/manifest.h"
#include "tools/course/core/reachability.h"

namespace {

using namespace zq;
using namespace zq::fuzz;

void check_reachability(std::string_view piece) {
    if (piece.size() > 62 || piece.find('\0') != std::string_view::npos) return;
    const std::string name(piece);
    ZQ_FUZZ_CHECK(course::is_reachable(name) == reference::reachable(name),
                  "the tool's reachability of \"" + name + "\" differs from the model");
    ZQ_FUZZ_CHECK(course::lookup_name(name) == reference::rewrite(name),
                  "the tool's lookup name of \"" + name + "\" differs from the model");
}

// The slot each entry takes in the name table.
std::vector<int> slots_of(const reference::NameTable& table, std::size_t entries) {
    std::vector<int> slots(entries, -1);
    for (int slot = 0; slot < frameindex::slot_count; ++slot) {
        if (table.slot(slot) != 0) slots[static_cast<std::size_t>(table.slot(slot)) - 1] = slot;
    }
    return slots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const course::Manifest manifest = course::parse_manifest(text);

    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const course::ManifestEntry& entry : manifest.entries) {
        ZQ_FUZZ_CHECK(entry.line > previous && entry.line <= lines,
                      "entry line " + std::to_string(entry.line));
        previous = entry.line;
    }
    previous = 0;
    std::set<int> problem_lines;
    for (const course::ManifestMessage& problem : manifest.problems) {
        ZQ_FUZZ_CHECK(problem.line >= previous && problem.line >= 1 && problem.line <= lines,
                      "problem line " + std::to_string(problem.line));
        ZQ_FUZZ_CHECK(!problem.text.empty() && is_clean_utf8(problem.text),
                      "a problem's text is empty or not clean UTF-8: " + problem.text);
        previous = problem.line;
        problem_lines.insert(problem.line);
    }
    for (const course::ManifestMessage& note : manifest.notes) {
        ZQ_FUZZ_CHECK(note.line >= 1 && note.line <= lines && is_clean_utf8(note.text),
                      "note on line " + std::to_string(note.line) + ": " + note.text);
    }

    // An entry with no problem on its line (within the entry limit; the line
    // of the first entry past it carries the problem for all of them) must be
    // one the module keeps and can find.
    std::set<std::string> names;
    for (std::size_t i = 0; i < manifest.entries.size() && i < frameindex::max_entries; ++i) {
        const course::ManifestEntry& entry = manifest.entries[i];
        if (problem_lines.count(entry.line) != 0) continue;
        const auto where = [&entry] { return "line " + std::to_string(entry.line); };
        ZQ_FUZZ_CHECK(!entry.name.empty() && entry.name.size() <= static_cast<std::size_t>(
                                                                      frameindex::max_name_length),
                      where() + ": name length " + std::to_string(entry.name.size()) + " passed");
        ZQ_FUZZ_CHECK(
            entry.name.find('\0') == std::string::npos &&
                entry.name.find(static_cast<char>(frameindex::scramble_key)) == std::string::npos,
            where() + ": a name the index would cut short passed");
        ZQ_FUZZ_CHECK(reference::reachable(entry.name),
                      where() + ": a name no query reaches passed");
        ZQ_FUZZ_CHECK(entry.placement.placed(), where() + ": an entry without a slot passed");
        ZQ_FUZZ_CHECK(names.insert(entry.name).second, where() + ": a duplicate name passed");
    }

    if (manifest.problems.empty()) {
        // Written as the tool writes it and read back as the module reads it.
        ZQ_FUZZ_CHECK(manifest.entries.size() <= frameindex::max_entries,
                      "more entries than an index holds passed");
        std::vector<frameindex::IndexEntry> entries;
        for (const auto& e : manifest.entries) entries.push_back({e.name, e.value});
        const auto file = frameindex::encode_index(entries);
        const reference::Index loaded = reference::read(file.data(), file.size());
        ZQ_FUZZ_CHECK(loaded.problem == frameindex::IndexProblem::none &&
                          loaded.entries.size() == entries.size(),
                      "the manifest's index does not load whole");
        const reference::NameTable table(loaded.entries);
        const std::vector<int> slots = slots_of(table, entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = manifest.entries[i];
            const auto where = [&entry] { return "line " + std::to_string(entry.line); };
            ZQ_FUZZ_CHECK(
                loaded.entries[i].name == entry.name && loaded.entries[i].value == entry.value,
                where() + ": the entry reads back changed");
            ZQ_FUZZ_CHECK(entry.placement.slot == slots[i],
                          where() + ": placed in slot " + std::to_string(entry.placement.slot) +
                              ", the module uses " + std::to_string(slots[i]));
            const bool found = reference::found_by_some_query(table, entry.name, entry.value);
            ZQ_FUZZ_CHECK(found, where() + ": no query finds the entry with its value");
        }
    }

    // Lines and the parts around tabs as stored names and as queries.
    std::size_t start = 0;
    for (int piece = 0; piece < 32 && start <= text.size(); ++piece) {
        std::size_t end = text.find_first_of("\t\n", start);
        if (end == std::string_view::npos) end = text.size();
        check_reachability(text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
