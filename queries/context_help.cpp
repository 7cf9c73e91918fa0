// DLLGetContextHelp: the help context number of a title key.
#include <cstddef>
#include <cstdint>

#include "catalogue/text.h"
#include "queries/help_keys.h"
#include "zq_anm/course_module.h"

namespace zq {
namespace {

// Length of the part before the first "." (the whole text if it has none).
std::size_t stem_length(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0' && text[n] != '.') ++n;
    return n;
}

}  // namespace

int find_help_context(const HelpKeyEntry* table, const char* help_key) {
    if (help_key == nullptr) return -1;
    // Looking no further than one byte past the longest key that fits keeps
    // an unterminated or overlong text from being read beyond that point.
    std::size_t length = 0;
    while (help_key[length] != '\0') {
        if (length == max_help_key_length) return -1;
        ++length;
    }

    // The key's stem and its letter-rewritten form are the same for every
    // entry, so they are worked out once; the caller's text stays untouched.
    const std::size_t stem = stem_length(help_key);
    const bool has_dot = help_key[stem] == '.';
    // "a" becoming ".." can make the rewritten form one character longer
    // than the key.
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
            // A sub-numbered key prefers the topic's last key with a "."
            // (its ".." key comes last); a key without "." takes the first.
            if ((has_dot && key[key_stem] == '.') || candidate < 0) {
                candidate = entry->context_number;
            }
            continue;
        }

        // An animation key without sub-number ("5a") finds its topic's ".."
        // key this way.
        if (same_text(rewritten, key)) return entry->context_number;
    }
    return candidate;
}

}  // namespace zq

extern "C" int ZQ_ANM_CALL DLLGetContextHelp(const char* helpKey) {
    return zq::find_help_context(zq::help_keys, helpKey);
}
