// The module file that a test program judges, and loading it afresh.
//
// By default that is the module built with the program. ZQ_ANM_MODULE_UNDER_TEST
// names another file instead: the release check runs the same programs on
// the module that a release archive ships.
#ifndef ZQ_ANM_TESTING_MODULE_UNDER_TEST_H
#define ZQ_ANM_TESTING_MODULE_UNDER_TEST_H

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "tools/host/module_file.h"

namespace zq::test {

inline const char* named_module_under_test() {
    const char* named = std::getenv("ZQ_ANM_MODULE_UNDER_TEST");
    return named != nullptr && *named != '\0' ? named : nullptr;
}

// The module built with the program, by its full path, or the named file.
inline std::filesystem::path module_file_under_test() {
    if (const char* named = named_module_under_test()) return named;
    return host::default_module_path();
}

// Loads the module under test afresh each time: the first time the file
// itself, after that a copy of it under a name of its own in `folder` (the
// loaders keep one instance per file, and the module has no call that undoes
// DLLInitANM). Earlier instances stay loaded, so that nothing they handed out
// dangles.
class FreshModules {
public:
    explicit FreshModules(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Empty on success, else what went wrong.
    std::string load() {
        std::filesystem::path path = module_file_under_test();
        if (!files_.empty()) {
            const auto copy =
                folder_ / ("copy" + std::to_string(files_.size()) + "_" + path.filename().string());
            std::error_code error;
            std::filesystem::copy_file(path, copy,
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error) return "cannot copy " + path.string() + ": " + error.message();
            path = copy;
        }
        auto file = std::make_unique<host::ModuleFile>(path);
        if (!file->loaded()) return path.string() + ": " + host::ModuleFile::last_error();
        const host::ModuleExports exports = file->by_name();
        if (!exports.complete()) return path.string() + " lacks " + exports.missing();
        files_.push_back(std::move(file));
        exports_ = exports;
        path_ = path.string();
        return {};
    }

    const host::ModuleExports& exports() const { return exports_; }
    const std::string& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::vector<std::unique_ptr<host::ModuleFile>> files_;
    host::ModuleExports exports_;
    std::string path_;
};

// The program's one FreshModules, its copies in the private folder that
// `folder` gives. Windows keeps a loaded module's file, so there the modules
// are unloaded when the program ends, before that folder is removed (it was
// made first, so it goes last). Elsewhere they stay loaded to the very end:
// valgrind would count what DLLInitANM allocated as lost once a module's data
// is unmapped; their files go with the folder while still loaded.
inline FreshModules& program_modules(const std::filesystem::path& (*folder)()) {
#ifdef _WIN32
    static const std::filesystem::path& made_first = folder();
    static FreshModules modules(made_first);
    return modules;
#else
    static auto* modules = new FreshModules(folder());
    return *modules;
#endif
}

}  // namespace zq::test

#endif
