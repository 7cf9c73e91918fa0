// A frame index file as held in memory: what the frame index reader fills and
// the module state keeps between calls. It lives below both, so that the state
// needs nothing from the frame index.
#ifndef ZQ_ANM_STATE_TYPES_LOADED_INDEX_H
#define ZQ_ANM_STATE_TYPES_LOADED_INDEX_H

#include <cstdint>

namespace zq::frameindex {

struct LoadedIndex {
    std::int16_t entry_count = 0;    // as stored; 0 or less loads no entry
    char** names = nullptr;          // entry count + 1 heap texts, last null
    std::int32_t* values = nullptr;  // entry count + 1 frame values, last 0
    std::int16_t* slots = nullptr;   // the name table, once built
};

}  // namespace zq::frameindex

#endif
