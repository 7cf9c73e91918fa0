// A small host program: loads the module file, initialises it with a sample
// index, resolves a few frame names and steps through animation [33a].
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "frameindex/index_writer.h"
#include "tools/module_file.h"

int main() {
    using namespace zq;
    const std::vector<frameindex::IndexEntry> entries = {
        {"M\\KAP07.AVI", 7000}, {"Q3E033.CMP", 3300}, {"Q3D03301.CMP", 3301},
        {"P\\PAUSE.CMP", 118}, {"M\\XYD1.CMP", 42}};
    const auto bytes = frameindex::encode_index(entries);
    const auto path = std::filesystem::temp_directory_path() / "zq_anm_sample.idx";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("sample index: %s (%zu entries)\n", path.string().c_str(), entries.size());

    host::ModuleFile module(host::default_module_path());
    if (!module.loaded()) {
        std::fprintf(stderr, "host_demo: cannot load %s: %s\n", host::default_module_path().c_str(),
                     host::ModuleFile::last_error().c_str());
        return 1;
    }
    const host::ModuleExports api = module.by_name();
    if (!api.complete()) {
        std::fprintf(stderr, "host_demo: the module lacks an entry point\n");
        return 1;
    }
    std::printf("DLLInitANM -> %d\n", api.init_anm(path.string().c_str()));
    for (const char* name : {"M\\CHAP07.AVI", "Q3E033.CMP", "P\\BREAK.CMP", "M\\XYE1.CMP", "NOPE"}) {
        std::printf("DLLOpenFrame(%s) -> %d\n", name, api.open_frame(name));
    }

    const char* title = nullptr;
    const char* file = nullptr;
    if (api.get_title(KIND_ANIMATION, 14, &title, &file) == 1) {
        std::printf("animation 14: %s, background %s\n", title, file);
    }
    int cursor = 0, x = 0, y = 0, delay = 0, delivered = 0;
    while (api.get_anm(KIND_ANIMATION, 14, &cursor, &title, &file, &x, &y, &delay) == 1) {
        if (delivered < 7) std::printf("  step %d: %s at %d,%d delay %d\n", delivered, file, x, y, delay);
        ++delivered;
    }
    std::printf("  ... %d steps delivered in all\n", delivered);
    std::filesystem::remove(path);
    return 0;
}
