/*
 * Sorts stored frame names into those some query finds and those the module's query rewriting can
 * never reach. lookup_name runs a query through frameindex's rewrite_frame_name to get the name
 * the module actually looks up, and describe gives each class its reason text for messages.
 */
#include "tools/course/core/reachability.h"

#include "frameindex/reader/frame_name.h"

namespace zq::course {

Reachability stored_name_reachability(std::string_view s) {
    // Only names with a backslash in second place can be unreachable; everything else is
    // reachable.
    if (s.size() < 2 || s[1] != '\\') return Reachability::reachable;
    if (s == "P\\BREAK.CMP") return Reachability::break_name;
    // "P\ABE" has a fifth E with no K third, so it is fifth_e. "P\KEE" has K then E, so this rule
    // passes it.
    if (s.size() >= 5 && s[4] == 'E' && !(s[2] == 'K' && s[3] != 'E')) {
        return Reachability::fifth_e;
    }
    if (s.size() >= 3 && s[2] == 'C' && !(s.size() >= 5 && s[4] == 'D')) {
        return Reachability::third_c;
    }
    return Reachability::reachable;
}

std::optional<std::string> lookup_name(std::string_view query) {
    // Queries that are too long or hold a NUL are refused before the fixed buffer is filled; c_str
    // would end the name at an embedded NUL.
    if (query.size() > static_cast<std::size_t>(frameindex::max_frame_name_length) ||
        query.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string copy(query);
    char working[frameindex::max_frame_name_length + 1];
    if (!frameindex::rewrite_frame_name(copy.c_str(), working)) return std::nullopt;
    return std::string(working);
}

const char* describe(Reachability reachability) {
    switch (reachability) {
        case Reachability::reachable:
            return "some query finds it";
        case Reachability::break_name:
            return "the module looks the query \"P\\BREAK.CMP\" up as \"P\\PAUSE.CMP\"";
        case Reachability::fifth_e:
            return "after a backslash in second place the module looks a fifth \"E\" up as \"D\"";
        case Reachability::third_c:
            return "after a backslash in second place the module looks a third \"C\" up as \"K\" "
                   "and drops the fourth character";
    }
    return "unknown";
}

}  // namespace zq::course
