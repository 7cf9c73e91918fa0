// Opens the built module file and finds its six entry points, by name or by
// ordinal, the way a host player does.
#ifndef ZQ_ANM_TOOLS_HOST_MODULE_FILE_H
#define ZQ_ANM_TOOLS_HOST_MODULE_FILE_H

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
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
    std::string missing() const;
};

// The one list of the exports: each name with its ordinal (part of the
// module's interface: 1 to 6 in alphabetical order) and the slot it fills.
// `Exports` is ModuleExports, const or not.
template <typename Exports, typename Visit>
void for_each_export(Exports& e, Visit&& visit) {
    visit("DLLGetANM", 1, e.get_anm);
    visit("DLLGetContextHelp", 2, e.get_context_help);
    visit("DLLGetNextTPC", 3, e.get_next_tpc);
    visit("DLLGetTitle", 4, e.get_title);
    visit("DLLInitANM", 5, e.init_anm);
    visit("DLLOpenFrame", 6, e.open_frame);
}

inline std::string ModuleExports::missing() const {
    std::string names;
    for_each_export(*this, [&names](const char* name, int, const auto& found) {
        if (found == nullptr) names += (names.empty() ? "" : ", ") + std::string(name);
    });
    return names;
}

class ModuleFile {
public:
    // Loads exactly the file named. On Windows a full path also makes the
    // loader look for the module's own imports beside it first.
    explicit ModuleFile(const std::filesystem::path& path) {
#ifdef _WIN32
        handle_ = LoadLibraryExW(path.c_str(), nullptr,
                                 path.is_absolute() ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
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

    // The loader's own words for the last failure.
    static std::string last_error() {
#ifdef _WIN32
        const DWORD code = GetLastError();
        wchar_t* text = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::string message;
        if (length > 0 && text != nullptr) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length),
                                                 nullptr, 0, nullptr, nullptr);
            message.resize(static_cast<std::size_t>(size > 0 ? size : 0));
            WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), size,
                                nullptr, nullptr);
        }
        if (text != nullptr) LocalFree(text);
        // One line, without the placeholder some messages keep for the file.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == ' ' || message.back() == '.')) {
            message.pop_back();
        }
        for (std::size_t at; (at = message.find("%1")) != std::string::npos;) {
            message.replace(at, 2, "the file");
        }
        const std::string number = "Windows error " + std::to_string(code);
        return message.empty() ? number : message + " (" + number + ")";
#else
        const char* message = dlerror();
        return message != nullptr ? message : "unknown error";
#endif
    }

    ModuleExports by_name() const {
        ModuleExports e;
        for_each_export(e, [this](const char* name, int, auto& slot) { find(slot, name); });
        return e;
    }

#ifdef _WIN32
    ModuleExports by_ordinal() const {
        ModuleExports e;
        for_each_export(e, [this](const char*, int ordinal, auto& slot) {
            find(slot, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
        });
        return e;
    }
#endif

private:
    template <typename Function>
    void find(Function& out, const char* name_or_ordinal) const {
        if (handle_ == nullptr) return;
#ifdef _WIN32
        out = reinterpret_cast<Function>(
            reinterpret_cast<void*>(GetProcAddress(handle_, name_or_ordinal)));
#else
        out = reinterpret_cast<Function>(dlsym(handle_, name_or_ordinal));
#endif
    }
#ifdef _WIN32
    HMODULE handle_ = nullptr;
#else
    void* handle_ = nullptr;
#endif
};

// The running program's own file, from the system rather than from the
// command line or a search by bare name (whose folders would depend on the
// current folder, or on who calls the loader: a sanitizer's runtime
// intercepts dlopen). Empty when the system cannot tell. On Linux this is the
// link's target, not /proc/self/exe itself: under valgrind that names
// valgrind's own launcher, while the link reads as the program it runs.
inline std::filesystem::path program_file() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2);
    }
#else
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
#endif
}

// The folder of the running program (see program_file).
inline std::filesystem::path program_folder() {
    return program_file().parent_path();
}

#if defined(ZQ_ANM_MODULE_FILE) && defined(ZQ_ANM_MODULE_PATH)
// The build of each program that loads the module names its file.

// Where the module file may stand, always by full path and never in the
// current folder: beside the program (the build folder, and on Windows the
// only place), and elsewhere also in ../lib beside it (an installed tree).
// The file name is ZQ_ANM_MODULE_FILE on Windows (the DLL's) and
// ZQ_ANM_MODULE_PATH elsewhere (the library's SONAME, or a full path).
inline std::vector<std::filesystem::path> module_file_candidates() {
    const std::filesystem::path folder = program_folder();
    if (folder.empty()) return {};
#ifdef _WIN32
    return {folder / ZQ_ANM_MODULE_FILE};
#else
    return {folder / ZQ_ANM_MODULE_PATH,
            (folder / "../lib" / ZQ_ANM_MODULE_PATH).lexically_normal()};
#endif
}

// The first candidate that exists, else the first one (whose loading then
// fails and says so).
inline std::filesystem::path default_module_path() {
    const auto candidates = module_file_candidates();
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) return candidate;
    }
    return candidates.empty() ? std::filesystem::path() : candidates.front();
}
#endif

}  // namespace zq::host

#endif
