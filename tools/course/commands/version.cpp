// zqcourse --version: the tool's version, and the version and file of the
// course module it loads, read from the loaded module itself.
#include "tools/course/commands/commands.h"
#include "tools/course/core/output.h"
#include "tools/course/io/loaded_module.h"

namespace zq::course {

Outcome versions(const Invocation& invocation) {
    // The tool's own version, whatever becomes of the module.
    const auto tool_only = [] { print("zqcourse " ZQ_VERSION "\n"); };
    CourseModule* module = nullptr;
    try {
        module = load_module_or_report(invocation);
    } catch (const ModuleFailure&) {
        tool_only();
        throw;
    }
    if (module == nullptr) {
        tool_only();
        return exit_problems;
    }
    const LoadedModuleVersion loaded = module->version();
    const VersionReport report{ZQ_VERSION, loaded.version,
                               loaded.file.empty() ? module->path() : loaded.file};
    return {report, loaded.version.empty() ? exit_problems : exit_ok};
}

}  // namespace zq::course
