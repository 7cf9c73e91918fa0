// The exports table filled from the built module file, loaded by name.
//
// The first module of the process is the file itself. A fresh module after
// that is a copy of the file under a name of its own: the loaders keep one
// instance per file, and the module has no call that undoes DLLInitANM.
// Earlier instances stay loaded, so that nothing they handed out dangles.
#include <filesystem>
#include <memory>
#include <vector>

#include "module_exports.h"

namespace zq::test {
namespace {

struct Loaded {
    std::vector<std::unique_ptr<host::ModuleFile>> files;
    host::ModuleExports exports;
    std::string path;
};

Loaded& loaded() {
    // Never destroyed: the module's answers must outlive every test.
    static auto* state = new Loaded;
    return *state;
}

// The module file on disk, by its full path.
std::filesystem::path module_on_disk() {
    return host::default_module_path();
}

void load(const std::string& path) {
    auto file = std::make_unique<host::ModuleFile>(path);
    ASSERT_TRUE(file->loaded()) << path << ": " << host::ModuleFile::last_error();
    const host::ModuleExports exports = file->by_name();
    ASSERT_TRUE(exports.complete()) << path << " lacks one of the six exports";
    loaded().files.push_back(std::move(file));
    loaded().exports = exports;
    loaded().path = path;
}

}  // namespace

const host::ModuleExports& api() {
    return loaded().exports;
}

void fresh_module() {
    if (loaded().files.empty()) {
        load(module_on_disk().string());
        return;
    }
    const std::filesystem::path original = module_on_disk();
    const auto copy = scratch_folder() / ("copy" + std::to_string(loaded().files.size()) + "_" +
                                          original.filename().string());
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    load(copy.string());
}

std::string module_under_test() {
    return loaded().path;
}

}  // namespace zq::test
