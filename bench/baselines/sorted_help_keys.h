// The floor for DLLGetContextHelp.
#ifndef ZQ_ANM_BENCH_BASELINES_SORTED_HELP_KEYS_H
#define ZQ_ANM_BENCH_BASELINES_SORTED_HELP_KEYS_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "queries/help_keys.h"

namespace zq::bench {

// The help rules over structures built for them from the help key table: the
// keys sorted for the exact and the ".." lookups, and per stem (the part
// before the first ".") the number a stem match falls back to. Two or three
// binary searches instead of a scan of the table.
class SortedHelpKeys {
public:
    // Built from the module's help key table.
    SortedHelpKeys() {
        for (const HelpKeyEntry* e = help_keys; e->context_number > 0; ++e) {
            const std::string key = e->key;
            keys_.emplace_back(key, e->context_number);
            const std::string stem = key.substr(0, key.find('.'));
            auto found = std::find_if(stems_.begin(), stems_.end(),
                                      [&](const Stem& s) { return s.stem == stem; });
            if (found == stems_.end()) {
                stems_.push_back({stem, e->context_number, -1});
                found = stems_.end() - 1;
            }
            if (key.find('.') != std::string::npos) found->last_dotted = e->context_number;
        }
        std::sort(keys_.begin(), keys_.end());
        std::sort(stems_.begin(), stems_.end(),
                  [](const Stem& a, const Stem& b) { return a.stem < b.stem; });
    }

    // The help context number for `key`, or -1, as the module answers.
    int lookup(const char* key) const {
        if (key == nullptr) return -1;
        std::size_t length = 0;
        while (length <= max_help_key_length && key[length] != '\0') ++length;
        if (length > max_help_key_length) return -1;
        const std::string_view text(key, length);
        if (const int exact = find_key(text); exact != -1) return exact;
        const std::string_view stem = text.substr(0, text.find('.'));
        if (const auto a = stem.find('a'); a != std::string_view::npos) {
            char rewritten[max_help_key_length + 2];
            std::memcpy(rewritten, stem.data(), a);
            rewritten[a] = '.';
            rewritten[a + 1] = '.';
            if (const int number = find_key({rewritten, a + 2}); number != -1) return number;
        }
        const auto found = std::lower_bound(
            stems_.begin(), stems_.end(), stem,
            [](const Stem& s, std::string_view wanted) { return s.stem < wanted; });
        if (found == stems_.end() || found->stem != stem) return -1;
        const bool dotted = text.find('.') != std::string_view::npos;
        return dotted && found->last_dotted != -1 ? found->last_dotted : found->first;
    }

private:
    struct Stem {
        std::string stem;
        int first;        // the first key of the stem: a key without "." takes it
        int last_dotted;  // the last key with ".": a key with "." takes it
    };

    int find_key(std::string_view key) const {
        const auto found =
            std::lower_bound(keys_.begin(), keys_.end(), key,
                             [](const std::pair<std::string, int>& k, std::string_view wanted) {
                                 return k.first < wanted;
                             });
        return found != keys_.end() && found->first == key ? found->second : -1;
    }

    std::vector<std::pair<std::string, int>> keys_;
    std::vector<Stem> stems_;
};

}  // namespace zq::bench

#endif
