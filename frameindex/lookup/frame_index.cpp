#include "frameindex/lookup/frame_index.h"

#include <cstdio>

#include "frameindex/lookup/name_lookup.h"
#include "frameindex/reader/index_reader.h"
#include "frameindex/reader/resources.h"
#include "interface/state/module_state.h"

namespace zq::frameindex {

bool load_frame_index(const char* path) {
    if (path == nullptr) return false;
    std::FILE* file = open_for_reading(path);
    if (file == nullptr) return false;
    // One read takes in every byte a valid index can use (a count above the
    // limit is refused before any entry is read); bytes after that are never
    // looked at, as with any bytes after the last entry.
    static unsigned char contents[largest_index_size];
    const std::size_t size = std::fread(contents, 1, sizeof contents, file);
    std::fclose(file);
    LoadedIndex index{};
    const IndexReadReport report = read_index({contents, size}, &index);
    if (report.problem != IndexProblem::none) return false;
    if (!build_name_table(&index)) {
        free_index(&index);
        return false;
    }

    module_state.frame_index = index;
    build_lookup_index(index.slots, index.names, &module_state.frame_lookup);
    return true;
}

int open_frame(const char* name) {
    // Until a load succeeds the lookup index is empty: every lookup ends at
    // its first slot with -1, and reads nothing of the frame index.
    return find_frame(module_state.frame_lookup, module_state.frame_index, name);
}

}  // namespace zq::frameindex
