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

// A help key longer than this answers -1.
inline constexpr int max_help_key_length = 15;

// The course's help keys in lookup order, ended by an entry with the empty key
// and number 0. The table carries no count: it ends at the first entry whose
// number is 0 or negative.
extern const HelpKeyEntry help_keys[];

}  // namespace zq

#endif
