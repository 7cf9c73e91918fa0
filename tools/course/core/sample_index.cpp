/*
 * Plans a sample index from queries given in order of importance. Each query is rewritten with
 * lookup_name, and the resulting name becomes an entry only when it is not already taken, passes
 * check_name, and the EntryList still has room and a free slot for it. Every other query is
 * recorded in left_out with a reason in English, or counted as merged when its name is already
 * there, so earlier queries win both shared names and table room.
 */
#include "tools/course/core/sample_index.h"

#include "frameindex/reader/index_format.h"
#include "tools/course/core/entry_rules.h"
#include "tools/course/core/reachability.h"

namespace zq::course {
namespace {

// Gives the clause stored as a LeftOut reason for any rule but fits; fits yields an empty string,
// which the caller never stores.
std::string reason(const NameVerdict& verdict) {
    switch (verdict.rule) {
        case NameRule::empty:
            return "its index name is empty";
        case NameRule::too_long:
            return "its index name is longer than 31 bytes";
        case NameRule::scramble_key:
            return "it holds the byte 0x9D, the index's scramble key";
        case NameRule::unreachable:
            return std::string("no query finds its index name: ") + describe(verdict.reachability);
        case NameRule::fits:
            break;
    }
    return {};
}

}  // namespace

SampleIndex plan_sample_index(const std::vector<std::string>& queries) {
    SampleIndex plan;
    EntryList list;
    for (const std::string& query : queries) {
        const auto name = lookup_name(query);
        if (!name) {
            plan.left_out.push_back({query, "the module takes frame names of at most 63 bytes"});
            continue;
        }
        // A later query that rewrites to a name already taken is only counted, since the module
        // answers it from that entry.
        if (list.earlier(*name) >= 0) {
            ++plan.merged;
            continue;
        }
        const NameVerdict verdict = check_name(*name);
        if (verdict.rule != NameRule::fits) {
            plan.left_out.push_back({query, reason(verdict)});
            continue;
        }
        if (!list.has_room()) {
            plan.left_out.push_back({query, "the index already holds " +
                                                std::to_string(frameindex::max_entries) +
                                                " entries"});
            continue;
        }
        const Placement placement = list.add(*name, EntryList::Unplaced::left_out);
        if (!placement.placed()) {
            plan.left_out.push_back({query, "the name table has no free slot for it within " +
                                                std::to_string(frameindex::max_probes) +
                                                " probes"});
            continue;
        }
        // Values follow the order kept, not the input: if the second of three queries is left out,
        // the third gets value 2. The three vectors grow together, so index k of each describes
        // one entry.
        plan.entries.push_back({*name, static_cast<std::int32_t>(plan.entries.size() + 1)});
        plan.queries.push_back(query);
        plan.placements.push_back(placement);
    }
    return plan;
}

}  // namespace zq::course
