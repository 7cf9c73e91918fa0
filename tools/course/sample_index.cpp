/*
 * Plans which queries go into a sample index. Each query becomes a name through lookup_name. A
 * name is kept only if it is new, no longer than frameindex::max_name_length, free of the
 * frameindex::scramble_key byte, within frameindex::max_entries and placeable in the NameTable. A
 * refused query goes to left_out with its reason, and a repeat of a stored name only raises
 * merged.
 */
#include "tools/course/sample_index.h"

#include <set>

#include "frameindex/index_format.h"
#include "tools/course/reachability.h"

namespace zq::course {

SampleIndex plan_sample_index(const std::vector<std::string>& queries) {
    SampleIndex plan;
    NameTable table;
    std::set<std::string> stored;
    for (const std::string& query : queries) {
        const auto name = lookup_name(query);
        if (!name) {
            plan.left_out.push_back({query, "the module takes frame names of at most 63 bytes"});
            continue;
        }
        // Repeats are caught before the other checks, so a second query naming a stored entry is
        // merged rather than refused.
        if (stored.count(*name) != 0) {
            ++plan.merged;
            continue;
        }
        if (name->size() > static_cast<std::size_t>(frameindex::max_name_length)) {
            plan.left_out.push_back({query, "its index name is longer than 31 bytes"});
            continue;
        }
        if (name->find(static_cast<char>(frameindex::scramble_key)) != std::string::npos) {
            plan.left_out.push_back({query, "it holds the byte 0x9D, the index's scramble key"});
            continue;
        }
        if (plan.entries.size() == static_cast<std::size_t>(frameindex::max_entries)) {
            plan.left_out.push_back({query, "the index already holds 1024 entries"});
            continue;
        }
        // The table gets the zero-based position while the entry below stores size + 1: the first
        // kept name is inserted as 0 and listed as 1.
        const Placement placement = table.insert(*name, static_cast<int>(plan.entries.size()));
        if (!placement.placed()) {
            plan.left_out.push_back(
                {query, "the name table has no free slot for it within 1024 probes"});
            continue;
        }
        // A name is marked stored only once it is placed, so a repeat of a refused name is checked
        // and refused again rather than merged.
        stored.insert(*name);
        plan.entries.push_back({*name, static_cast<std::int32_t>(plan.entries.size() + 1)});
        // queries and placements stay parallel to entries, one element each per kept name.
        plan.queries.push_back(query);
        plan.placements.push_back(placement);
    }
    return plan;
}

}  // namespace zq::course
