// The help lookup as it used to be written: a scan of the table in order,
// trying the rules against each entry. The tests hold the index's answers
// against it, key by key.
#ifndef ZQ_ANM_TESTS_HELP_SCAN_ORACLE_H
#define ZQ_ANM_TESTS_HELP_SCAN_ORACLE_H

#include <cstddef>
#include <cstdint>

#include "catalogue/text.h"
#include "queries/help_keys.h"

namespace zq::test {

// Length of the part before the first "." (the whole text if it has none).
inline std::size_t stem_length(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0' && text[n] != '.') ++n;
    return n;
}

inline int scan_help_keys(const HelpKeyEntry* table, const char* help_key) {
    if (help_key == nullptr) return -1;
    std::size_t length = 0;
    while (help_key[length] != '\0') {
        if (length == max_help_key_length) return -1;
        ++length;
    }

    const std::size_t stem = stem_length(help_key);
    const bool has_dot = help_key[stem] == '.';
    char rewritten[max_help_key_length + 2];
    std::size_t end = 0;
    while (end < stem && help_key[end] != 'a') {
        rewritten[end] = help_key[end];
        ++end;
    }
    if (end < stem) {
        rewritten[end++] = '.';
        rewritten[end++] = '.';
    }
    rewritten[end] = '\0';

    std::int16_t candidate = -1;
    for (const HelpKeyEntry* entry = table; entry->context_number > 0; ++entry) {
        const char* key = entry->key;
        if (key[0] != help_key[0]) continue;
        if (same_text(help_key, key)) return entry->context_number;

        const std::size_t key_stem = stem_length(key);
        bool same_stem = key_stem == stem;
        for (std::size_t i = 0; same_stem && i < stem; ++i) same_stem = key[i] == help_key[i];
        if (same_stem) {
            if ((has_dot && key[key_stem] == '.') || candidate < 0) {
                candidate = entry->context_number;
            }
            continue;
        }
        if (same_text(rewritten, key)) return entry->context_number;
    }
    return candidate;
}

}  // namespace zq::test

#endif
