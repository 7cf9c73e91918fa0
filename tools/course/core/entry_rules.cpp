/*
 * Applies the index's name rules in a fixed order and numbers entries the way loading does:
 * EntryList places each name in its NameTable and remembers the first entry number of each name.
 */
#include "tools/course/core/entry_rules.h"

#include "frameindex/reader/index_format.h"

namespace zq::course {

// The first rule broken wins, so a name that is both too long and holds the key byte reports only
// too_long.
NameVerdict check_name(std::string_view name) {
    NameVerdict verdict;
    if (name.empty()) {
        verdict.rule = NameRule::empty;
    } else if (name.size() > static_cast<std::size_t>(frameindex::max_name_length)) {
        verdict.rule = NameRule::too_long;
    } else if (const std::size_t key = name.find(static_cast<char>(frameindex::scramble_key));
               key != std::string_view::npos) {
        verdict.rule = NameRule::scramble_key;
        verdict.key_at = key;
    } else if (const Reachability reach = stored_name_reachability(name);
               reach != Reachability::reachable) {
        verdict.rule = NameRule::unreachable;
        verdict.reachability = reach;
    }
    return verdict;
}

int EntryList::earlier(const std::string& name) const {
    const auto found = first_.find(name);
    return found != first_.end() ? found->second : -1;
}

bool EntryList::has_room() const {
    return count_ < frameindex::max_entries;
}

Placement EntryList::add(const std::string& name, Unplaced unplaced) {
    const Placement placement = table_.insert(name, count_);
    // emplace leaves an existing name's number untouched, so earlier() keeps answering the first
    // entry; with left_out an unplaced entry takes no entry number at all.
    if (placement.placed() || unplaced == Unplaced::stays) first_.emplace(name, count_++);
    return placement;
}

}  // namespace zq::course
