// DLLInitANM and DLLOpenFrame: loading the frame index and resolving names.
#include <cstdio>

#include "catalogue/animation_table.h"
#include "frameindex/frame_name.h"
#include "frameindex/index_reader.h"
#include "frameindex/lookup_index.h"
#include "interface/module_state.h"
#include "zq_anm/course_module.h"

using namespace zq;
using namespace zq::frameindex;

extern "C" int ZQ_ANM_CALL DLLInitANM(const char* indexPath) {
    ModuleState& s = module_state;
    if (s.initialised()) return 1;
    if (indexPath == nullptr) return 0;

    std::FILE* file = std::fopen(indexPath, "rb");
    if (file == nullptr) return 0;
    // One read takes in every byte a valid index can use (a count above the
    // limit is refused before any entry is read); bytes after that are never
    // looked at, as with any bytes after the last entry.
    static unsigned char contents[largest_index_size];
    const std::size_t size = std::fread(contents, 1, sizeof contents, file);
    std::fclose(file);
    LoadedIndex index{};
    const IndexReport report = read_index({contents, size}, &index);
    // A damaged or oversized file leaves the module exactly as it was, so the
    // player may call again with a good file.
    if (report.problem != IndexProblem::none) return 0;
    if (!build_name_table(&index)) {
        free_index(&index);
        return 0;
    }

    s.frame_index = index;
    build_lookup_index(index.slots, index.names, &s.frame_lookup);
    return install_animations();
}

extern "C" int ZQ_ANM_CALL DLLOpenFrame(const char* frameName) {
    const ModuleState& s = module_state;
    if (!s.initialised() || frameName == nullptr) return -1;
    char working[max_frame_name_length + 1];
    if (!rewrite_frame_name(frameName, working)) return -1;
    const int entry = find_entry(s.frame_lookup, s.frame_index.names, working);
    return entry < 0 ? -1 : s.frame_index.values[entry];
}
