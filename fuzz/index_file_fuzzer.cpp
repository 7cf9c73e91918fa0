// Any bytes as a frame index file. The reader must refuse exactly the files
// that break the format, saying where; a file it accepts must give every
// entry, the same name table slot for slot, and the same lookups as the
// reference model, through the module's own DLLInitANM and DLLOpenFrame. The
// course tool's check of an index file must see the same file: the same
// damage, entries and slots, and no clean bill for a file whose frames the
// module would not all serve.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frameindex/reader/index_reader.h"
#include "fuzz_support.h"
#include "interface/state/module_state.h"
#include "reference_model.h"
#include "testing/module_reset.h"
#include "tools/course/core/index_analysis.h"
#include "zq_anm/course_module.h"

namespace {

using namespace zq;
using namespace zq::fuzz;
using frameindex::IndexProblem;

// Builds the one-line form used in every mismatch message: the problem's description, then the
// entry, offset and value. The reader's report and the model's expectation go through the same
// formatter so that they can be compared side by side.
std::string problem_text(IndexProblem problem, int entry, long offset, int value) {
    return std::string(course::describe(problem)) + " (entry " + std::to_string(entry) +
           ", offset " + std::to_string(offset) + ", value " + std::to_string(value) + ")";
}

// Checks the index reader on its own, without the module. A refused file must match the model's
// problem and position. An accepted file must match the model entry for entry, and so must the
// name table built from it.
void check_reader(const std::uint8_t* data, std::size_t size, const reference::Index& expected,
                  const reference::NameTable& table) {
    // Starts zeroed, so after a refusal the emptiness check shows that the reader left every field
    // cleared, whether or not it ever filled them.
    frameindex::LoadedIndex index{};
    const frameindex::IndexReadReport report = frameindex::read_index({data, size}, &index);
    const std::string wanted =
        problem_text(expected.problem, expected.entry, expected.offset, expected.value);
    const std::string got = problem_text(report.problem, report.entry, report.offset, report.value);
    ZQ_FUZZ_CHECK(report.problem == expected.problem, "expected " + wanted + ", got " + got);

    if (expected.problem != IndexProblem::none) {
        ZQ_FUZZ_CHECK(report.entry == expected.entry && report.offset == expected.offset,
                      "expected " + wanted + ", got " + got);
        // The value is compared only for these two problems; for any other refusal, only the
        // problem, entry and offset have to agree.
        if (expected.problem == IndexProblem::too_many_entries ||
            expected.problem == IndexProblem::bad_name_length) {
            ZQ_FUZZ_CHECK(report.value == expected.value, "expected " + wanted + ", got " + got);
        }
        // A refused file leaves nothing behind for the caller to free or use.
        ZQ_FUZZ_CHECK(index.names == nullptr && index.values == nullptr && index.slots == nullptr &&
                          index.entry_count == 0,
                      "a refused file left data in the index");
        return;
    }

    ZQ_FUZZ_CHECK(index.entry_count == expected.count,
                  "entry count " + std::to_string(index.entry_count));
    ZQ_FUZZ_CHECK(index.names != nullptr && index.values != nullptr,
                  "no arrays for an accepted file");
    const auto& entries = expected.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ZQ_FUZZ_CHECK(index.names[i] != nullptr && entries[i].name == index.names[i],
                      "name of entry " + std::to_string(i));
        ZQ_FUZZ_CHECK(index.values[i] == entries[i].value, "value of entry " + std::to_string(i));
    }
    // The arrays carry one element past the last entry, with a null name and a zero value, and
    // that element must be present.
    ZQ_FUZZ_CHECK(index.names[entries.size()] == nullptr && index.values[entries.size()] == 0,
                  "the element after the last entry is not empty");

    // The table can only be built from an accepted index. It is then compared over all slot_count
    // slots, empty ones included, against the model's table built from the same entries.
    ZQ_FUZZ_CHECK(frameindex::build_name_table(&index), "building the name table failed");
    for (int slot = 0; slot < frameindex::slot_count; ++slot) {
        ZQ_FUZZ_CHECK(index.slots[slot] == table.slot(slot),
                      "slot " + std::to_string(slot) + " holds " +
                          std::to_string(index.slots[slot]) + ", expected " +
                          std::to_string(table.slot(slot)));
    }
    frameindex::free_index(&index);
}

// The query sits in an exact-length heap block, so an over-read shows up. Both sides see only the
// text up to its first zero byte. A null table means the model answers as if no index were loaded.
void check_lookup(const reference::NameTable* table, const std::string& query) {
    const auto text = exact_text(query);
    const std::string name = text.get();
    const int expected = reference::open_frame(table, name);
    const int got = DLLOpenFrame(text.get());
    ZQ_FUZZ_CHECK(got == expected, "DLLOpenFrame(\"" + name + "\") gave " + std::to_string(got) +
                                       ", expected " + std::to_string(expected));
}

// Loads the bytes through the module's own DLLInitANM from a scratch file. The path is fixed once
// and the file is rewritten for each input. The module is reset first, so each input starts from a
// reset module.
void check_module(const std::uint8_t* data, std::size_t size, const reference::Index& expected,
                  const reference::NameTable& table) {
    static const std::string path = scratch_file("input.idx");
    write_bytes(path, data, size);

    reset_module_state();
    const int result = DLLInitANM(path.c_str());
    const ModuleState& s = module_state;
    if (expected.problem != IndexProblem::none) {
        ZQ_FUZZ_CHECK(result == 0, "DLLInitANM accepted a file that " +
                                       std::string(course::describe(expected.problem)));
        ZQ_FUZZ_CHECK(s.frame_index.slots == nullptr && s.frame_index.names == nullptr &&
                          s.frame_index.values == nullptr && s.frame_index.entry_count == 0 &&
                          !s.animations_installed(),
                      "a refused file left the module (partly) loaded");
        // After a refusal, a lookup must still answer as the model does with no index loaded.
        check_lookup(nullptr, "");
        return;
    }
    ZQ_FUZZ_CHECK(result == 1, "DLLInitANM refused a well-formed file");
    ZQ_FUZZ_CHECK(s.frame_index.slots != nullptr && s.frame_index.entry_count == expected.count,
                  "loaded state after DLLInitANM");

    // Every entry's own name, how the player would ask for it when a rewrite
    // rule maps onto it, and texts cut from the input, too long ones included.
    // Capped so that an input of 1024 colliding names stays quick.
    const auto& entries = expected.entries;
    // Checks at most about 128 entries. For example, 1024 entries give a stride of 9, which visits
    // entries 0, 9, …, 1017, that is 114 names. Up to 127 entries give a stride of 1, so every
    // entry is visited.
    const std::size_t stride = entries.size() / 128 + 1;
    for (std::size_t i = 0; i < entries.size(); i += stride) {
        const std::string& name = entries[i].name;
        check_lookup(&table, name);
        // For example, the entry "M\XYD1.CMP" is also asked for as "M\XYE1.CMP".
        if (name.size() >= 5 && name[1] == '\\' && name[4] == 'D') {
            std::string asked = name;
            asked[4] = 'E';
            check_lookup(&table, asked);
        }
        // For example, "M\KAP07.AVI" is asked for as "M\CHAP07.AVI", with "CH" in place of the K.
        if (name.size() >= 3 && name[1] == '\\' && name[2] == 'K') {
            check_lookup(&table, name.substr(0, 2) + "CH" + name.substr(3));
        }
        // Names one byte off: the same length with another last byte, one
        // byte more, one less.
        if (!name.empty()) {
            std::string changed = name;
            // Flipping the lowest bit changes the last byte to a neighbour, for example 'A'
            // becomes '@'.
            changed.back() = static_cast<char>(changed.back() ^ 0x01);
            check_lookup(&table, changed);
            // For a one-byte name this asks for the empty text.
            check_lookup(&table, name.substr(0, name.size() - 1));
        }
        check_lookup(&table, name + "Q");
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t length :
         {std::size_t{1}, std::size_t{31}, std::size_t{63}, std::size_t{64}, std::size_t{80}}) {
        // Tails of the raw input, taken only when the input is at least that long. They include
        // texts longer than any stored name.
        if (length <= input.size()) check_lookup(&table, input.substr(input.size() - length));
    }
    // This query is asked for every input, whatever the file holds.
    check_lookup(&table, "P\\BREAK.CMP");
}

void check_tool(const std::uint8_t* data, std::size_t size, const reference::Index& expected,
                const reference::NameTable& table) {
    // Runs the course tool over the same bytes. Its damage report must agree with the model on
    // problem, entry and offset, but its value is not compared.
    const course::IndexFileReport report = course::analyse_index_file({data, size}, size);
    ZQ_FUZZ_CHECK(
        report.damage.problem == expected.problem && report.damage.entry == expected.entry &&
            report.damage.offset == expected.offset,
        "the tool sees " +
            problem_text(report.damage.problem, report.damage.entry, report.damage.offset,
                         report.damage.value) +
            ", the module " +
            problem_text(expected.problem, expected.entry, expected.offset, expected.value));
    // For a refused file, nothing more is checked than that the tool reports some problem.
    if (expected.problem != IndexProblem::none) {
        ZQ_FUZZ_CHECK(report.has_problems(), "the tool passes a file the module refuses");
        return;
    }

    const auto& entries = expected.entries;
    ZQ_FUZZ_CHECK(report.entries.size() == entries.size() && report.bytes_read == expected.end,
                  "the tool reads " + std::to_string(report.entries.size()) +
                      " entries up to byte " + std::to_string(report.bytes_read));
    // Inverts the model's table, where a slot holds an entry index plus one and 0 marks an empty
    // slot. For example, slot(5) == 3 records entry 2 in slot 5. An entry in no slot keeps -1,
    // which the tool's placement must also give.
    std::vector<int> slot_of_entry(entries.size(), -1);
    for (int slot = 0; slot < frameindex::slot_count; ++slot) {
        if (table.slot(slot) != 0)
            slot_of_entry[static_cast<std::size_t>(table.slot(slot)) - 1] = slot;
    }
    bool every_frame_served = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const course::IndexEntryReport& got = report.entries[i];
        const reference::Entry& want = entries[i];
        const auto where = [i] { return "the tool's entry " + std::to_string(i); };
        ZQ_FUZZ_CHECK(got.name == want.name && got.value == want.value &&
                          got.offset == want.offset && got.stored_length == want.stored_length,
                      where() + " differs from the file");
        ZQ_FUZZ_CHECK(got.placement.slot == slot_of_entry[i],
                      where() + " is placed in slot " + std::to_string(got.placement.slot) +
                          ", the module uses " + std::to_string(slot_of_entry[i]));
        ZQ_FUZZ_CHECK((got.reachability == course::Reachability::reachable) ==
                          reference::reachable(want.name),
                      where() + ": reachability differs from the model");
        int first = -1;
        // The loop stops at the first earlier entry with the same name. For two "DUP" entries at
        // 17 and 18, entry 18 expects 17, and entry 17 expects -1.
        for (std::size_t j = 0; j < i && first < 0; ++j) {
            if (entries[j].name == want.name) first = static_cast<int>(j);
        }
        ZQ_FUZZ_CHECK(got.duplicate_of == first, where() + ": duplicate of " +
                                                     std::to_string(got.duplicate_of) +
                                                     ", expected " + std::to_string(first));
        // A frame counts as served only if its stored length equals the length of the name read
        // and some query finds its value in the model's table.
        every_frame_served = every_frame_served &&
                             want.stored_length == static_cast<int>(want.name.size()) &&
                             reference::found_by_some_query(table, want.name, want.value);
    }
    // The tool may pass a file only if every frame is served; otherwise it must report a problem.
    ZQ_FUZZ_CHECK(every_frame_served || report.has_problems(),
                  "the tool passes a file in which some frame is cut short or never found");
    std::size_t previous = 0;
    for (const course::Finding& finding : report.findings) {
        // Findings must come in non-decreasing offset order and lie within the file, with offset
        // == size allowed.
        ZQ_FUZZ_CHECK(finding.offset >= previous && finding.offset <= size,
                      "findings out of file order");
        previous = finding.offset;
        ZQ_FUZZ_CHECK(is_clean_utf8(finding.message),
                      "a finding's message is not clean UTF-8: " + finding.message);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The model reads the bytes once, and its entries and table serve all three checks. The module
    // is reset at the end so that nothing loaded from this input stays in the module state.
    const reference::Index expected = reference::read(data, size);
    const reference::NameTable table(expected.entries);
    check_reader(data, size, expected, table);
    check_module(data, size, expected, table);
    check_tool(data, size, expected, table);
    zq::reset_module_state();
    return 0;
}
