// Opens the built module file and finds its six entry points, by name or by
// ordinal, the way a host player does.
#ifndef ZQ_ANM_TOOLS_MODULE_FILE_H
#define ZQ_ANM_TOOLS_MODULE_FILE_H

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#endif

#include "zq_anm/course_module.h"

namespace zq::host {

struct ModuleExports {
    decltype(&DLLGetANM) get_anm = nullptr;
    decltype(&DLLGetContextHelp) get_context_help = nullptr;
    decltype(&DLLGetNextTPC) get_next_tpc = nullptr;
    decltype(&DLLGetTitle) get_title = nullptr;
    decltype(&DLLInitANM) init_anm = nullptr;
    decltype(&DLLOpenFrame) open_frame = nullptr;

    bool complete() const { return missing().empty(); }

    // The names of the entry points not found, comma-separated.
    std::string missing() const {
        std::string names;
        const auto check = [&names](const void* found, const char* name) {
            if (found != nullptr) return;
            names += (names.empty() ? "" : ", ") + std::string(name);
        };
        check(reinterpret_cast<const void*>(get_anm), "DLLGetANM");
        check(reinterpret_cast<const void*>(get_context_help), "DLLGetContextHelp");
        check(reinterpret_cast<const void*>(get_next_tpc), "DLLGetNextTPC");
        check(reinterpret_cast<const void*>(get_title), "DLLGetTitle");
        check(reinterpret_cast<const void*>(init_anm), "DLLInitANM");
        check(reinterpret_cast<const void*>(open_frame), "DLLOpenFrame");
        return names;
    }
};

class ModuleFile {
public:
    explicit ModuleFile(const std::string& path) {
#ifdef _WIN32
        handle_ = LoadLibraryA(path.c_str());
#else
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~ModuleFile() {
        if (handle_ == nullptr) return;
#ifdef _WIN32
        FreeLibrary(handle_);
#else
        dlclose(handle_);
#endif
    }
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;

    bool loaded() const {
        return handle_ != nullptr;
    }

    static std::string last_error() {
#ifdef _WIN32
        return "LoadLibrary error " + std::to_string(GetLastError());
#else
        const char* message = dlerror();
        return message != nullptr ? message : "unknown error";
#endif
    }

    ModuleExports by_name() const {
        ModuleExports e;
        find(e.get_anm, "DLLGetANM");
        find(e.get_context_help, "DLLGetContextHelp");
        find(e.get_next_tpc, "DLLGetNextTPC");
        find(e.get_title, "DLLGetTitle");
        find(e.init_anm, "DLLInitANM");
        find(e.open_frame, "DLLOpenFrame");
        return e;
    }

#ifdef _WIN32
    // The export ordinals are part of the module's interface: 1 to 6 in
    // alphabetical order of the names.
    ModuleExports by_ordinal() const {
        ModuleExports e;
        find_ordinal(e.get_anm, 1);
        find_ordinal(e.get_context_help, 2);
        find_ordinal(e.get_next_tpc, 3);
        find_ordinal(e.get_title, 4);
        find_ordinal(e.init_anm, 5);
        find_ordinal(e.open_frame, 6);
        return e;
    }
#endif

private:
    template <typename Function>
    void find(Function& out, const char* name) const {
        if (handle_ == nullptr) return;
#ifdef _WIN32
        out = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle_, name)));
#else
        out = reinterpret_cast<Function>(dlsym(handle_, name));
#endif
    }
#ifdef _WIN32
    template <typename Function>
    void find_ordinal(Function& out, int ordinal) const {
        if (handle_ == nullptr) return;
        out = reinterpret_cast<Function>(reinterpret_cast<void*>(
            GetProcAddress(handle_, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)))));
    }
    HMODULE handle_ = nullptr;
#else
    void* handle_ = nullptr;
#endif
};

// Where the module file stands: next to the program on Windows, where the
// loader looks first. Elsewhere ZQ_ANM_MODULE_PATH: a path, or a file name
// looked for beside the program (the build folder) and then in ../lib beside
// it (an installed tree). The program's folder comes from /proc/self/exe
// rather than a search by bare name, whose folders would depend on who calls
// dlopen (a sanitizer's runtime intercepts it).
inline std::string default_module_path() {
#ifdef _WIN32
    return ZQ_ANM_MODULE_FILE;
#else
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const char* folder : {".", "../lib"}) {
            const auto candidate = program.parent_path() / folder / ZQ_ANM_MODULE_PATH;
            if (std::filesystem::exists(candidate, error))
                return candidate.lexically_normal().string();
        }
    }
    return ZQ_ANM_MODULE_PATH;
#endif
}

}  // namespace zq::host

#endif
