// DLLOpenFrame built from standard parts: the same name rewriting into a
// working copy, then one probe of a standard hash map.
#ifndef ZQ_ANM_BENCH_BASELINES_FRAME_MAP_H
#define ZQ_ANM_BENCH_BASELINES_FRAME_MAP_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frameindex/reader/frame_name.h"

namespace zq::bench {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};
using FrameMap = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

// The frame value the map holds for `name` once rewritten, or -1.
inline int map_lookup(const FrameMap& map, const char* name) {
    char working[frameindex::max_frame_name_length + 1];
    if (!frameindex::rewrite_frame_name(name, working)) return -1;
    const auto found = map.find(std::string_view(working));
    return found == map.end() ? -1 : found->second;
}

}  // namespace zq::bench

#endif
