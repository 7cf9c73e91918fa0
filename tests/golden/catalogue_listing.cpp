// Writes down every answer of the catalogue queries, asked through the six
// exports, as one text, and compares it with the committed listing:
//
//   zq_catalogue_listing [--module-file] --compare FILE   differences, exit 1
//   zq_catalogue_listing [--module-file] --write FILE     (re)writes FILE
//
// Without --module-file the program asks the module's code linked into it;
// with it, the built module file loaded as the player loads it (or the one
// ZQ_ANM_MODULE_UNDER_TEST names: a released module). The help keys asked
// for are the rows of the module's help key table: white-box on purpose, so
// that a key added to the table shows in the listing (the listing's writer
// and comparison are the course tool's, tools/).
#include "tools/host/catalogue_listing.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "queries/help_keys.h"
#include "testing/linked_module.h"
#include "testing/module_under_test.h"
#include "testing/source_path.h"
#include "tools/host/module_file.h"
#include "zq_anm/course_module.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: zq_catalogue_listing [--module-file] (--compare|--write) FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool module_file = false;
    std::string mode;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--module-file") {
            module_file = true;
        } else if ((arg == "--compare" || arg == "--write") && i + 1 < argc && mode.empty()) {
            mode = arg;
            path = argv[++i];
        } else {
            return usage();
        }
    }
    if (mode.empty()) return usage();

    zq::host::ModuleExports api = zq::test::linked_exports;
    // Kept loaded to the end: the answers point into the module.
    static zq::host::ModuleFile* file = nullptr;
    if (module_file) {
        const auto module_path = zq::test::module_file_under_test();
        file = new zq::host::ModuleFile(module_path);
        if (!file->loaded()) {
            std::fprintf(stderr, "%s: cannot be loaded: %s\n", module_path.string().c_str(),
                         zq::host::ModuleFile::last_error().c_str());
            return 1;
        }
        api = file->by_name();
        if (!api.complete()) {
            std::fprintf(stderr, "%s lacks one of the six exports\n", module_path.string().c_str());
            return 1;
        }
    }
    const std::string empty_index =
        zq::test::source_path("ZQ_GOLDEN_DIR", ZQ_GOLDEN_DIR) + "/index/empty.idx";
    if (api.init_anm(empty_index.c_str()) != 1) {
        std::fprintf(stderr, "%s: DLLInitANM answered 0\n", empty_index.c_str());
        return 1;
    }
    std::vector<std::string> help_keys;
    for (const zq::HelpKeyEntry* e = zq::help_keys; e->context_number > 0; ++e) {
        help_keys.emplace_back(e->key);
    }
    const std::string now = zq::host::catalogue_listing(api, help_keys);

    if (mode == "--write") {
        const std::string temporary = path + ".new";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << now;
            if (!out.flush()) {
                std::fprintf(stderr, "%s: cannot be written\n", temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::remove(path.c_str());
            if (std::rename(temporary.c_str(), path.c_str()) != 0) {
                std::fprintf(stderr, "%s: cannot be replaced\n", path.c_str());
                return 1;
            }
        }
        std::printf("wrote %s\n", path.c_str());
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return 1;
    }
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string differences = zq::host::compare_listings(path, golden, now);
    if (differences.empty()) return 0;
    std::fprintf(stderr,
                 "%sAfter a deliberate change: cmake --build build/native --target update-golden\n",
                 differences.c_str());
    return 1;
}
