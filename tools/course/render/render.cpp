// Each report shown the way the command line asked for it.
#include "tools/course/render/render.h"

#include <variant>

#include "tools/course/render/preview_documents.h"

namespace zq::course {
namespace {

void print_text(const Printed& printed) {
    print(printed.out);
    if (!printed.err.empty()) print_error(printed.err);
}

template <typename Shown>
int show(const Shown& report, bool as_json, int status) {
    if (as_json) {
        print_utf8(json(report));
    } else {
        print_text(text(report));
    }
    return status;
}

// The demo's tour has a text only; the preview is a drawing.
int show(const DemoReport& report, bool, int status) {
    print_text(text(report));
    return status;
}

int show(const PreviewReport& report, bool, int status) {
    return emit_preview(report, status);
}

}  // namespace

int emit(const Report& report, bool as_json, int status) {
    return std::visit([&](const auto& shown) { return show(shown, as_json, status); }, report);
}

}  // namespace zq::course
