// Paths that the build compiled into a test program (the golden files' folder
// and the like) are UTF-8, as the build system wrote them. A Windows program
// opens files by paths in its ANSI code page, and so does DLLInitANM: there
// such a path is converted, which serves any checkout whose letters that code
// page holds (Latin-1 letters in Windows-1252). Elsewhere it stays as it is.
#ifndef ZQ_ANM_TESTS_COMPILED_PATH_H
#define ZQ_ANM_TESTS_COMPILED_PATH_H

#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace zq::test {

inline std::string compiled_path(const char* utf8) {
#ifdef _WIN32
    const int wide_size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (wide_size <= 0) return utf8;
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), wide_size);
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0,
                                         nullptr, &lossy);
    // A letter the code page lacks: the path as it is, which then fails to
    // open and names itself in the message.
    if (size <= 0 || lossy) return utf8;
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, ansi.data(), size, nullptr,
                        nullptr);
    ansi.resize(static_cast<std::size_t>(size) - 1);
    return ansi;
#else
    return utf8;
#endif
}

}  // namespace zq::test

#endif
