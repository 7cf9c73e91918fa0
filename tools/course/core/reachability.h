// Which stored index names a frame query can reach at all.
//
// The module never looks a query up as given: it rewrites it first (see
// frameindex/reader/frame_name.h) and compares the result with the stored names. A
// stored name is therefore found only when some query rewrites to it. Working
// through the three rules, with "\" in second place (s[1]) as the condition of
// every rule but the exact one, a stored name s can never be found when s[1]
// is "\" and one of these holds:
//
//   - s is exactly "P\BREAK.CMP": that query becomes "P\PAUSE.CMP", and any
//     other query that keeps its fifth character "E" has it turned into "D".
//   - s[4] is "E", unless s[2] is "K" and s[3] is not "E": a query with "E" in
//     fifth place always gets "D" there; the only other way to an "E" in fifth
//     place is the "C"-to-"K" rule, which moves the query's s[5] forward and
//     so needs s[2] = "K" and a query whose fifth character, now s[3], is not
//     "E" (else the fifth-character rule would have won).
//   - s[2] is "C", unless s[4] is "D" (length 5 or more): a query with "C" in
//     third place always gets "K" there, unless its fifth character is "E",
//     which then becomes "D" while the "C" stays.
//
// Every other name is found: by itself, or (for the excepted cases) by the
// query "X\C?..." or with "E" put back in fifth place.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_REACHABILITY_H
#define ZQ_ANM_TOOLS_COURSE_CORE_REACHABILITY_H

#include <optional>
#include <string>
#include <string_view>

namespace zq::course {

enum class Reachability {
    reachable,
    break_name,  // exactly "P\BREAK.CMP"
    fifth_e,     // a fifth "E" that every query loses
    third_c,     // a third "C" that every query loses
};

Reachability stored_name_reachability(std::string_view stored);

inline bool is_reachable(std::string_view stored) {
    return stored_name_reachability(stored) == Reachability::reachable;
}

// The name the module compares with the stored names when asked for `query`;
// nothing when the query does not fit the module's 63-character working copy
// or holds a NUL byte.
std::optional<std::string> lookup_name(std::string_view query);

// Why a name cannot be reached, as one clause of English.
const char* describe(Reachability reachability);

}  // namespace zq::course

#endif
