// The version and file of a loaded course module, read from the module
// itself (it has no export that tells), for "zqcourse --version".
#ifndef ZQ_ANM_TOOLS_COURSE_IO_MODULE_VERSION_H
#define ZQ_ANM_TOOLS_COURSE_IO_MODULE_VERSION_H

#include <string>

namespace zq::course {

struct LoadedModuleVersion {
    std::string version;  // "1.0.0"; empty when the module carries none
    std::string file;     // the file the system loaded it from
};

// The version of the loaded module that holds `code`: on Windows its version
// resource, elsewhere its "zq_anm" ELF note.
LoadedModuleVersion loaded_module_version(const void* code);

}  // namespace zq::course

#endif
