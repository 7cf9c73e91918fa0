// Help keys: which help context number the host player's help system shows
// for a topic, a page or an animation.
#ifndef ZQ_ANM_QUERIES_HELP_KEYS_H
#define ZQ_ANM_QUERIES_HELP_KEYS_H

#include <cstdint>

namespace zq {

// One help key and the help context number it answers.
struct HelpKeyEntry {
    const char* key;
    std::int16_t context_number;
};

// A help key longer than this does not fit the lookup's work copy; such a key
// answers -1.
inline constexpr int max_help_key_length = 15;

// The course's help keys in lookup order, ended by an entry with the empty key
// and number 0. The table carries no count: a scan stops at the first entry
// whose number is 0 or negative.
extern const HelpKeyEntry help_keys[];

// The help context number for help_key in `table`, or -1 when none matches
// (also for null and for keys over max_help_key_length characters). In table
// order, for each entry whose key starts with the same character:
//   - the whole key equal: that entry's number, at once;
//   - the parts before the first "." equal: that entry's number becomes the
//     fallback if both sides hold a ".", or if there is no fallback yet;
//   - otherwise, with the first "a" of the key's part before "." turned into
//     ".." (and the rest dropped), equal to the entry's whole key: that
//     entry's number, at once.
// At the end of the table the fallback, or -1, is the answer. Reads help_key
// and the table only; never writes the caller's text.
int find_help_context(const HelpKeyEntry* table, const char* help_key);

}  // namespace zq

#endif
