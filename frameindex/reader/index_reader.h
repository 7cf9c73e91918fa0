// Reading a frame index file into memory, the same way for the module and for
// the tools that check index files.
#ifndef ZQ_ANM_FRAMEINDEX_READER_INDEX_READER_H
#define ZQ_ANM_FRAMEINDEX_READER_INDEX_READER_H

#include <span>

#include "state_types/loaded_index.h"

namespace zq::frameindex {

enum class IndexProblem {
    none,
    truncated_entry_count,  // the file ends inside the entry count
    too_many_entries,       // the entry count is above 1024
    bad_name_length,        // a name length below 0 or above 31
    truncated_name_length,  // the file ends inside a name length
    truncated_name,         // the file ends inside a name
    truncated_value,        // the file ends inside a stored value
    out_of_memory,
};

struct IndexReadReport {
    IndexProblem problem = IndexProblem::none;
    int entry = -1;   // entry number where the problem lies, -1 for the count
    long offset = 0;  // byte offset of the field that is wrong or cut short
    int value = 0;    // the entry count or name length that was refused
};

// Reads the entry count and every entry from the file's bytes; bytes after
// the last entry are never looked at. On any problem nothing is kept: *out is
// left empty and the report says what was wrong and where.
IndexReadReport read_index(std::span<const unsigned char> file, LoadedIndex* out);

// Inserts every entry in file order. An entry whose probe walk finds no free
// slot stays out of the table and cannot be found. False: out of memory.
bool build_name_table(LoadedIndex* index);

void free_index(LoadedIndex* index);

}  // namespace zq::frameindex

#endif
