// The renderings of the reports the commands hand back: text for a person
// (render_text.cpp), JSON for a program (render_json.cpp, always UTF-8), and
// the preview's drawings, written to the file it names (preview_output.cpp).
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
Printed text(const DemoReport& report);

std::string json(const TitlesReport& report);
std::string json(const GroupReport& report);
std::string json(const PagesReport& report);
std::string json(const PlayReport& report);
std::string json(const ContextReport& report);
std::string json(const FrameReport& report);
std::string json(const IndexCheckReport& report);
std::string json(const VersionReport& report);
std::string json(const VerifyReport& report);

// Shows the report as the command line asked (JSON with `as_json`, where
// the report has that form) and returns `status`, or exit_problems when the
// report could not be written.
int emit(const Report& report, bool as_json, int status);

}  // namespace zq::course

#endif
