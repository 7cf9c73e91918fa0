// The rules an index entry must meet for a lookup to return it, stated once
// for index build (the manifest), index check and dump (a stored file) and
// the index built from the course's own files. Each of them words its own
// advice; the conditions live here.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_ENTRY_RULES_H
#define ZQ_ANM_TOOLS_COURSE_CORE_ENTRY_RULES_H

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "tools/course/core/index_analysis.h"
#include "tools/course/core/reachability.h"

namespace zq::course {

enum class NameRule {
    fits,
    empty,
    too_long,      // over the index's 31 bytes
    scramble_key,  // holds the byte the index scrambles with, which ends the name
    unreachable,   // no query is rewritten to it
};

struct NameVerdict {
    NameRule rule = NameRule::fits;
    std::size_t key_at = 0;  // scramble_key: the byte offset of the key byte
    Reachability reachability = Reachability::reachable;  // unreachable: why
};

// A name on its own (Latin-1, as the index stores it), checked in the order
// above; the first rule it breaks.
NameVerdict check_name(std::string_view name);

// The entries of an index in file order and the name table the module fills
// from them while loading.
class EntryList {
public:
    // The entry number of an earlier entry of the same name, or -1: the
    // module only ever returns the first.
    int earlier(const std::string& name) const;

    // False when the index already holds as many entries as it can.
    bool has_room() const;

    // What becomes of an entry that finds no free slot within the probe
    // bound: in a file it stays an entry that no lookup reaches; an index
    // being planned leaves it out.
    enum class Unplaced { stays, left_out };

    // Adds the next entry as loading does (a second entry of a name takes a
    // slot too).
    Placement add(const std::string& name, Unplaced unplaced = Unplaced::stays);

    int start_slot(const std::string& name) const { return table_.start_slot(name); }
    int size() const { return count_; }

private:
    NameTable table_;
    std::map<std::string, int> first_;
    int count_ = 0;
};

}  // namespace zq::course

#endif
