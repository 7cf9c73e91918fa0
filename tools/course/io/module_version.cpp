/*
 * Finds which loaded module holds a given code address and reads that module's file path and
 * version string from the running process. On Windows it takes the module's handle from the
 * address, asks for its file name and reads the fixed part of its version resource. Elsewhere one
 * dl_iterate_phdr walk finds the object whose loadable segment covers the address, then scans that
 * object's note segments for the version note. An empty version with a known file means the module
 * was found but carries no version.
 */
#include "tools/course/io/module_version.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <link.h>
#endif

#include "tools/course/io/files.h"

namespace zq::course {

#ifdef _WIN32

// The returned value is only as full as the steps that worked: a failure after the handle lookup
// still returns the file, and one before it returns both strings empty.
LoadedModuleVersion loaded_module_version(const void* code) {
    LoadedModuleVersion loaded;
    HMODULE handle = nullptr;
    // FROM_ADDRESS treats `code` as an address inside the module, not as a name;
    // UNCHANGED_REFCOUNT means the handle needs no release afterwards.
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(code), &handle)) {
        return loaded;
    }
    std::wstring path(MAX_PATH, L'\0');
    // A return value equal to the buffer size can mean the path was cut. The buffer doubles until
    // the path fits: a 300-character path returns 260 first, then fits in 520 and is cut down to
    // 300.
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(handle, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return loaded;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    loaded.file = utf8_from_path(std::filesystem::path(path));

    DWORD ignored = 0;
    // A size of 0 means the file has no version resource, so only the file is reported.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return loaded;
    std::vector<unsigned char> data(size);
    void* fixed = nullptr;
    UINT fixed_size = 0;
    // The root query "\\" yields the fixed-size block. It is accepted only if it is at least as
    // large as VS_FIXEDFILEINFO, so the copy below never reads past what was returned.
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", &fixed, &fixed_size) ||
        fixed_size < sizeof(VS_FIXEDFILEINFO)) {
        return loaded;
    }
    VS_FIXEDFILEINFO info;
    // Copying into a local avoids reading the structure in place at a pointer whose alignment is
    // not known.
    std::memcpy(&info, fixed, sizeof info);
    // A block without the expected signature is not trusted as version data.
    if (info.dwSignature != 0xFEEF04BD) return loaded;
    loaded.version = std::to_string(HIWORD(info.dwFileVersionMS)) + "." +
                     std::to_string(LOWORD(info.dwFileVersionMS)) + "." +
                     std::to_string(HIWORD(info.dwFileVersionLS));
    if (LOWORD(info.dwFileVersionLS) != 0) {
        loaded.version += "." + std::to_string(LOWORD(info.dwFileVersionLS));
    }
    return loaded;
}

#else

namespace {

// The state shared between loaded_module_version and the dl_iterate_phdr callback. `matched`
// records whether the current object covers the address.
struct NoteSearch {
    std::uintptr_t code;
    LoadedModuleVersion found;
    bool matched = false;
};

// Rounds `size` up to a multiple of `alignment`: 7 with alignment 4 gives 8, and 8 stays 8. Note
// names and descriptions are padded this way.
std::uintptr_t padded(std::uintptr_t size, std::uintptr_t alignment) {
    return (size + alignment - 1) / alignment * alignment;
}

// The "zq_anm" note of type 1 in one loaded note segment, if it has one.
std::string version_note(const unsigned char* begin, const unsigned char* end,
                         std::uintptr_t alignment) {
    constexpr char owner[] = "zq_anm";
    const unsigned char* at = begin;
    // Each note begins with three 32-bit words: name size, description size and type. Fewer than
    // 12 bytes left cannot hold another header.
    while (end - at >= 12) {
        std::uint32_t header[3];
        std::memcpy(header, at, sizeof header);
        const unsigned char* name = at + 12;
        const unsigned char* text = name + padded(header[0], alignment);
        const unsigned char* next = text + padded(header[1], alignment);
        // Scanning stops as soon as a note's name or description would run past the segment or the
        // next position would not move forward, so a damaged segment ends the search instead of
        // running on.
        if (text > end || next > end || next <= at) break;
        // The stored name size counts the terminating NUL, which is why it is compared with sizeof
        // owner (7) and the NUL is included in the memcmp.
        if (header[0] == sizeof owner && header[2] == 1 &&
            std::memcmp(name, owner, sizeof owner) == 0) {
            const auto* chars = reinterpret_cast<const char*>(text);
            // strnlen keeps the version from running past the description when it has no
            // terminating NUL within its stated size.
            return std::string(chars, strnlen(chars, header[1]));
        }
        at = next;
    }
    return {};
}

int search_object(dl_phdr_info* object, std::size_t, void* data) {
    auto* search = static_cast<NoteSearch*>(data);
    // dlpi_addr is the load bias. Adding it to a segment's p_vaddr gives the run-time start, and
    // the address matches when it lies within p_memsz of a PT_LOAD segment.
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && search->code >= start &&
            search->code - start < segment.p_memsz) {
            search->matched = true;
        }
    }
    // Returning 0 lets dl_iterate_phdr go on to the next object. The nonzero return further down
    // stops the walk once the owning object is found.
    if (!search->matched) return 0;
    search->found.file = object->dlpi_name != nullptr ? object->dlpi_name : "";
    // Note segments are tried in order until one of them yields a version.
    for (int i = 0; i < object->dlpi_phnum && search->found.version.empty(); ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const auto* begin =
            reinterpret_cast<const unsigned char*>(object->dlpi_addr + segment.p_vaddr);
        search->found.version =
            version_note(begin, begin + segment.p_memsz, segment.p_align == 8 ? 8 : 4);
    }
    return 1;
}

}  // namespace

LoadedModuleVersion loaded_module_version(const void* code) {
    NoteSearch search{reinterpret_cast<std::uintptr_t>(code), {}};
    // If no object covers the address, `found` stays default, with both strings empty.
    dl_iterate_phdr(search_object, &search);
    return search.found;
}

#endif

}  // namespace zq::course
