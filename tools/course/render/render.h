// The two renderings of each report: text for a person (render_text.cpp)
// and JSON for a program (render_json.cpp, always UTF-8).
#ifndef ZQ_ANM_TOOLS_COURSE_RENDER_RENDER_H
#define ZQ_ANM_TOOLS_COURSE_RENDER_RENDER_H

#include <string>

#include "tools/course/core/output.h"
#include "tools/course/core/reports.h"

namespace zq::course {

// Text for standard output, and what belongs on standard error (the
// problems of an index file), both UTF-8.
struct Printed {
    std::string out;
    std::string err;
};

Printed text(const TitlesReport& report);
Printed text(const GroupReport& report);
Printed text(const PagesReport& report);
Printed text(const PlayReport& report);
Printed text(const ContextReport& report);
Printed text(const FrameReport& report);
Printed text(const IndexCheckReport& report);
Printed text(const VersionReport& report);
Printed text(const VerifyReport& report);

std::string json(const TitlesReport& report);
std::string json(const GroupReport& report);
std::string json(const PagesReport& report);
std::string json(const PlayReport& report);
std::string json(const ContextReport& report);
std::string json(const FrameReport& report);
std::string json(const IndexCheckReport& report);
std::string json(const VersionReport& report);
std::string json(const VerifyReport& report);

// Parts that the demo shows too.
std::string listing_text(const Listing& listing, bool with_kind, const std::string& nothing);
std::string playback_text(const Playback& playback, bool summary);
std::string context_table(const ContextReport& report);
std::string frame_table(const FrameReport& report);

// Prints the report as the command line asked and returns `status`.
template <typename Report>
int emit(const Report& report, bool as_json, int status) {
    if (as_json) {
        print_utf8(json(report));
    } else {
        const Printed printed = text(report);
        print(printed.out);
        if (!printed.err.empty()) print_error(printed.err);
    }
    return status;
}

}  // namespace zq::course

#endif
