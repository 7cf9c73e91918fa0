/*
 * Reads an index file as the module does and reports what it finds. analyse_index_file lets the
 * frameindex reader load the bytes, then walks them again for each entry's offset and stored
 * length. It replays loading through an EntryList to find duplicates and entries left without a
 * slot, and asks check_name about reachability. NameTable places names with the frameindex
 * functions, so its slots and probe counts match the module's.
 */
#include "tools/course/core/index_analysis.h"

#include "frameindex/reader/name_table.h"
#include "tools/course/core/entry_rules.h"
#include "tools/course/core/name_display.h"
#include "tools/course/core/output.h"

namespace zq::course {

// The slot comes back as the return value and the probe count through the out-parameter; Placement
// treats a negative slot as unplaced.
Placement NameTable::insert(const std::string& name, int entry_number) {
    Placement placement;
    placement.slot =
        frameindex::insert_name(slots_.data(), name.c_str(), entry_number, &placement.probes);
    return placement;
}

int NameTable::start_slot(const std::string& name) const {
    return frameindex::name_hash(name.c_str());
}

std::string describe(frameindex::IndexProblem problem) {
    using frameindex::IndexProblem;
    // There is no default case, so each enumerator is listed here; a value outside them falls
    // through to the line after the switch.
    switch (problem) {
        case IndexProblem::none:
            return "no problem";
        case IndexProblem::truncated_entry_count:
            return "the file ends inside the entry count";
        case IndexProblem::too_many_entries:
            return "the entry count is above " + std::to_string(frameindex::max_entries);
        case IndexProblem::bad_name_length:
            return "the name length is outside 0 to " + std::to_string(frameindex::max_name_length);
        case IndexProblem::truncated_name:
            return "the file ends inside the name";
        case IndexProblem::truncated_name_length:
            return "the file ends inside the name length";
        case IndexProblem::truncated_value:
            return "the file ends inside the stored value";
        case IndexProblem::out_of_memory:
            return "out of memory";
    }
    return "unknown problem";
}

bool IndexFileReport::has_problems() const {
    return problem_count() > 0;
}

std::size_t IndexFileReport::problem_count() const {
    // Only findings marked problem count, so notes such as trailing bytes or a frame value of -1
    // leave this at 0.
    std::size_t problems = 0;
    for (const Finding& finding : findings) problems += finding.problem ? 1 : 0;
    return problems;
}

namespace {

int little_endian_16(std::span<const unsigned char> bytes, std::size_t at) {
    // Low byte first, then cast to a signed 16-bit value, so bytes 0xFF 0xFF read as -1; the
    // caller must keep at+1 inside bytes.
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::string damage_message(const frameindex::IndexReadReport& damage) {
    std::string message = describe(damage.problem);
    // Only these two problems carry the offending number in damage.value.
    if (damage.problem == frameindex::IndexProblem::too_many_entries ||
        damage.problem == frameindex::IndexProblem::bad_name_length) {
        message += " (found " + std::to_string(damage.value) + ")";
    }
    return message +
           "; the module refuses the whole file: rebuild it with \"zqcourse index build\"";
}

void add(IndexFileReport& report, bool problem, const IndexEntryReport* entry, std::string code,
         std::string message) {
    Finding finding;
    finding.problem = problem;
    // Without an entry the finding is about the file as a whole: entry -1, offset 0.
    finding.entry = entry != nullptr ? entry->entry : -1;
    finding.offset = entry != nullptr ? entry->offset : 0;
    finding.code = std::move(code);
    finding.message = std::move(message);
    report.findings.push_back(std::move(finding));
}

}  // namespace

IndexFileReport analyse_index_file(std::span<const unsigned char> bytes, std::size_t file_size) {
    IndexFileReport report;
    frameindex::LoadedIndex loaded{};
    report.damage = frameindex::read_index(bytes, &loaded);
    if (report.damage.problem != frameindex::IndexProblem::none) {
        // Rewrites the stored count to the damaged entry's number, little-endian, so the second
        // read stops just before it: damage at entry 5 gives a read of entries 0 to 4, analysed in
        // full.
        if (report.damage.entry > 0) {
            // The entries before the damage, as the module would read them
            // from a file that ended there.
            std::vector<unsigned char> readable(bytes.begin(), bytes.end());
            readable[0] = static_cast<unsigned char>(report.damage.entry & 0xFF);
            readable[1] = static_cast<unsigned char>(report.damage.entry >> 8);
            IndexFileReport before = analyse_index_file(readable, readable.size());
            report.entries = std::move(before.entries);
            for (Finding& finding : before.findings) {
                // That read sees everything from the damage on as unread trailing bytes; the
                // damage finding covers them, so that note is dropped.
                if (finding.code != "trailing_bytes") report.findings.push_back(std::move(finding));
            }
        }
        // Read from the raw bytes rather than from loaded, and only when the count field is
        // complete.
        if (bytes.size() >= frameindex::entry_count_size) {
            report.entry_count = little_endian_16(bytes, 0);
        }
        Finding finding;
        finding.entry = report.damage.entry;
        finding.offset = static_cast<std::size_t>(report.damage.offset);
        finding.code = "damaged";
        finding.message = damage_message(report.damage);
        report.findings.push_back(std::move(finding));
        // The readable entries' findings come first and the damage last, in file order; bytes_read
        // stays 0.
        return report;
    }

    report.entry_count = loaded.entry_count;
    // The reader has checked every field, so the walk below stays inside.
    std::size_t at =
        bytes.size() < frameindex::entry_count_size ? bytes.size() : frameindex::entry_count_size;
    for (int i = 0; i < loaded.entry_count; ++i) {
        IndexEntryReport entry;
        entry.entry = i;
        entry.offset = at;
        // The length comes from the file, not from the loaded name: a name cut at a key or zero
        // byte is shorter than its field, and the walk must still skip the whole field.
        entry.stored_length = little_endian_16(bytes, at);
        entry.name = loaded.names[i];
        entry.value = loaded.values[i];
        at += frameindex::name_length_size + static_cast<std::size_t>(entry.stored_length) +
              frameindex::stored_value_size;
        report.entries.push_back(std::move(entry));
    }
    report.bytes_read = at;
    frameindex::free_index(&loaded);

    // A negative count passes the reader without damage, and the loop above then runs zero times.
    if (report.entry_count < 0) {
        add(report, true, nullptr, "negative_count",
            "the entry count is " + std::to_string(report.entry_count) +
                ", so the module loads no entry: write a count of 0 to " +
                std::to_string(frameindex::max_entries));
    }

    EntryList list;
    for (IndexEntryReport& entry : report.entries) {
        // Asked before add, so an entry never finds itself and duplicate_of names the first entry
        // with this name.
        entry.duplicate_of = list.earlier(entry.name);
        // The default stays: duplicates and unplaced entries take entry numbers just as loading
        // gives them.
        entry.placement = list.add(entry.name);
        // The reader has refused names too long and cut them at the key byte
        // (reported as cut short below); what is left to ask is reachability.
        const NameVerdict verdict = check_name(entry.name);
        if (verdict.rule == NameRule::unreachable) entry.reachability = verdict.reachability;

        const std::string name = quoted_name(entry.name);
        // For example, a stored length of 6 with the key byte at offset 3 leaves a 3-byte name.
        if (static_cast<int>(entry.name.size()) != entry.stored_length) {
            add(report, true, &entry, "cut_short",
                "the name is stored with " + std::to_string(entry.stored_length) +
                    " bytes, but byte " + std::to_string(entry.name.size()) +
                    " holds the scramble key or a zero, so the module reads only " + name +
                    ": rewrite the entry without that byte");
        }
        if (entry.duplicate_of >= 0) {
            add(report, true, &entry, "duplicate",
                name + " also stands in entry " + std::to_string(entry.duplicate_of) +
                    ", which every lookup returns first: remove one of them");
        }
        if (entry.reachability != Reachability::reachable) {
            // A suggestion is added only when lookup_name gives a name for this query.
            const auto instead = lookup_name(entry.name);
            add(report, true, &entry, "unreachable",
                "no query finds " + name + ": " + describe(entry.reachability) +
                    (instead ? "; store it as " + quoted_name(*instead) +
                                   ", the name looked up for " + "the query " + name
                             : std::string()));
        }
        if (!entry.placement.placed()) {
            add(report, true, &entry, "no_slot",
                name + " finds no free slot within " + std::to_string(frameindex::max_probes) +
                    " probes of the name table from slot " +
                    std::to_string(list.start_slot(entry.name)) +
                    ", so no lookup reaches it: put it earlier in the file or drop other entries");
        }
        if (entry.value == -1) {
            add(report, false, &entry, "value_minus_one",
                name + " has the frame value -1, which the player cannot tell from \"not found\"");
        }
    }

    // Takes the larger size, so a file_size smaller than bytes cannot hide bytes already read; 12
    // bytes with 10 read gives a note about 2.
    const std::size_t size = file_size > bytes.size() ? file_size : bytes.size();
    if (size > report.bytes_read) {
        Finding finding;
        finding.problem = false;
        finding.offset = report.bytes_read;
        finding.code = "trailing_bytes";
        finding.message = count_of(size - report.bytes_read, "byte", "bytes") +
                          " after the last entry " +
                          (size - report.bytes_read == 1 ? "is" : "are") + " never read";
        report.findings.push_back(std::move(finding));
    }
    return report;
}

}  // namespace zq::course
