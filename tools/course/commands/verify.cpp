// verify: a module file against the catalogue listing this release was made
// from, which the build puts into the tool (catalogue_listing_data.cpp), so
// that an integrator can check the DLL on the player's own machine.
#include <string_view>

#include "tools/catalogue_listing.h"
#include "tools/course/commands/commands.h"
#include "tools/course/io/loaded_module.h"
#include "tools/course/render/render.h"

namespace zq::course {

// The committed listing, byte for byte.
extern const std::string_view release_listing;

int verify(const Invocation& invocation) {
    CourseModule* module = load_module_or_report(invocation);
    if (module == nullptr) return exit_problems;
    std::string error;
    // The listing's answers need the animations, which an index brings; its
    // content plays no part in them.
    if (module->initialise("", error) != 1) {
        report_error("the module refuses an empty index (DLLInitANM)" +
                     (error.empty() ? std::string() : ": " + error));
        return exit_problems;
    }
    const std::string answers =
        host::catalogue_listing(module->api(), host::help_keys_of_listing(release_listing));
    VerifyReport report{module->path(), ZQ_VERSION, 0,
                        host::compare_listings("listing", release_listing, answers)};
    for (const char c : release_listing) report.answers += c == '\n' ? 1 : 0;
    return emit(report, invocation.json, report.difference.empty() ? exit_ok : exit_problems);
}

}  // namespace zq::course
