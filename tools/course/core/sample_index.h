// Turning the frames a player asks for into an index the module can serve:
// each query stored under the name the module looks up for it, as many as
// the name table can place.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_SAMPLE_INDEX_H
#define ZQ_ANM_TOOLS_COURSE_CORE_SAMPLE_INDEX_H

#include <string>
#include <vector>

#include "frameindex/writer/index_writer.h"
#include "tools/course/core/index_analysis.h"

namespace zq::course {

struct LeftOut {
    std::string query;   // Latin-1
    std::string reason;  // English, UTF-8
};

struct SampleIndex {
    std::vector<frameindex::IndexEntry> entries;  // in file order, values 1, 2, 3, ...
    std::vector<std::string> queries;             // the query each entry serves
    std::vector<Placement> placements;
    std::vector<LeftOut> left_out;
    int merged = 0;  // queries that the module looks up under an entry already there
};

// Queries in order of importance: an earlier one keeps its place when the
// name table runs out of room.
SampleIndex plan_sample_index(const std::vector<std::string>& queries);

}  // namespace zq::course

#endif
