// What the module makes of a set of index names or of a whole index file:
// where each name lands in the name table and which entries no lookup can
// ever return.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_INDEX_ANALYSIS_H
#define ZQ_ANM_TOOLS_COURSE_CORE_INDEX_ANALYSIS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frameindex/reader/index_format.h"
#include "frameindex/reader/index_reader.h"
#include "tools/course/core/reachability.h"

namespace zq::course {

struct Placement {
    int slot = -1;   // -1: no free slot within the probe bound
    int probes = 0;  // slots visited, the free one included
    bool placed() const { return slot >= 0; }
};

// The module's name table, filled the way loading fills it.
class NameTable {
public:
    // Inserts `name` as entry `entry_number` (0 to 1023).
    Placement insert(const std::string& name, int entry_number);
    int start_slot(const std::string& name) const;

private:
    std::array<std::int16_t, frameindex::slot_count> slots_{};
};

struct IndexEntryReport {
    int entry = 0;
    std::string name;  // as the module loads it (Latin-1)
    std::int32_t value = 0;
    std::size_t offset = 0;  // byte offset of the entry's name length
    int stored_length = 0;   // the name length field
    Placement placement;
    int duplicate_of = -1;  // the earlier entry of the same name, or -1
    Reachability reachability = Reachability::reachable;
};

struct Finding {
    bool problem = true;  // false: worth knowing, but no lookup is lost to it
    int entry = -1;       // -1: the file as a whole
    std::size_t offset = 0;
    std::string code;     // short machine-readable kind: "duplicate", "unreachable", ...
    std::string message;  // one line of English (UTF-8), without file name and place
};

struct IndexFileReport {
    frameindex::IndexReadReport damage;  // problem none when the module loads the file
    int entry_count = 0;                 // as stored
    std::vector<IndexEntryReport> entries;
    std::size_t bytes_read = 0;     // how far the module reads
    std::vector<Finding> findings;  // in file order
    bool has_problems() const;
    std::size_t problem_count() const;
};

// One line of English describing a damaged index file, without its place.
std::string describe(frameindex::IndexProblem problem);

// Reads `bytes` exactly as the module reads an index file. `file_size` is the
// whole file's size when `bytes` holds only its start (a file larger than any
// index); it only sharpens the note about trailing bytes.
IndexFileReport analyse_index_file(std::span<const unsigned char> bytes, std::size_t file_size);

}  // namespace zq::course

#endif
