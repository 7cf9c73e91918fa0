// The help context number of a help key, by the rules find_help_context
// states, over the index of the course's help key table.
#include "queries/help_index.h"

namespace zq {

int find_help_context(const HelpKeyIndexView& index, const char* help_key) {
    if (help_key == nullptr) return -1;
    // Looking no further than one byte past the longest key that fits keeps
    // an unterminated or overlong text from being read beyond that point.
    HelpText key;
    int length = 0;
    int stem = -1;    // where the first "." stands
    int letter = -1;  // where the first "a" before it stands
    for (; help_key[length] != '\0'; ++length) {
        if (length == max_help_key_length) return -1;
        const char c = help_key[length];
        if (stem < 0 && c == '.') stem = length;
        if (stem < 0 && c == 'a' && letter < 0) letter = length;
        put_char(key, length, c);
    }

    const HelpRecord* whole = find_help_record(index, key);
    if (whole != nullptr && whole->as_key > 0) return whole->as_key;
    // The letter rewrite can only end the scan at an entry whose key begins
    // like the help key: not when the "a" is the first character.
    if (letter > 0) {
        HelpText rewritten = first_chars(key, letter);
        put_char(rewritten, letter, '.');
        put_char(rewritten, letter + 1, '.');
        const HelpRecord* found = find_help_record(index, rewritten);
        if (found != nullptr && found->first_number > 0) return found->first_number;
    }
    if (stem < 0) return whole != nullptr ? whole->plain_stem : -1;
    const HelpRecord* by_stem = find_help_record(index, first_chars(key, stem));
    return by_stem != nullptr ? by_stem->dotted_stem : -1;
}

}  // namespace zq
