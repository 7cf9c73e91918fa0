// The floor for DLLOpenFrame that leaves out all of the lookup's own work but
// the search: a standard hash map of the stored names, asked with a key made
// beforehand from the already rewritten name. Each call hashes that key and
// searches its bucket, no more: no rewriting, no copy, no reading of the
// caller's text up to its end.
#ifndef ZQ_ANM_BENCH_BASELINES_READY_KEY_MAP_H
#define ZQ_ANM_BENCH_BASELINES_READY_KEY_MAP_H

#include <string>
#include <unordered_map>

namespace zq::bench {

using ReadyKeyMap = std::unordered_map<std::string, int>;

// The frame value the map holds for the ready key, or -1.
inline int ready_key_lookup(const ReadyKeyMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? -1 : found->second;
}

}  // namespace zq::bench

#endif
