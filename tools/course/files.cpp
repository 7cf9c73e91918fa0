/*
 * File handling for the tool across Windows and POSIX. Paths travel as UTF-8 strings and become
 * fs::path through path_from_utf8, reads are capped, and writes go through write_whole, which
 * flushes to disk. write_file_atomically writes a uniquely named temporary beside the target and
 * renames it over the target. TemporaryFile writes an .idx file in the temporary folder and
 * deletes it on destruction, and module_path_text gives the narrow code-page text the module's
 * char-based calls take.
 */
#include "tools/course/files.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zq::course {
namespace fs = std::filesystem;

namespace {

std::FILE* open_file(const fs::path& path, const char* mode) {
#ifdef _WIN32
    // Mode strings are ASCII, so widening them char by char is exact; _wfopen opens names the code
    // page cannot hold.
    const std::wstring wide_mode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::string system_message(int error) {
    return std::generic_category().message(error);
}

// A name no other run picks at the same moment: the process, the clock and
// the system's random source together.
std::string unique_suffix() {
    static std::uint64_t counter = 0;
    std::random_device device;
#ifdef _WIN32
    const std::uint64_t process = GetCurrentProcessId();
#else
    const auto process = static_cast<std::uint64_t>(getpid());
#endif
    const auto clock =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter makes two calls in one process at the same clock tick differ.
    const std::uint64_t mixed =
        (process << 40) ^ clock ^ (std::uint64_t{device()} << 20) ^ ++counter;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mixed));
    return text;
}

// Writes and flushes all bytes to the disk; an error message or empty.
std::string write_whole(const fs::path& path, std::span<const unsigned char> bytes) {
    std::FILE* file = open_file(path, "wb");
    if (file == nullptr) return system_message(errno);
    bool good = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    good = std::fflush(file) == 0 && good;
    if (good) {
#ifdef _WIN32
        good = _commit(_fileno(file)) == 0;
#else
        // Syncing before close puts the temporary on disk before any rename moves it into place.
        good = fsync(fileno(file)) == 0;
#endif
    }
    // errno is read before fclose can change it; if it is 0 when something failed, EIO is
    // reported.
    const int error = errno;
    good = std::fclose(file) == 0 && good;
    return good ? std::string() : system_message(error != 0 ? error : EIO);
}

}  // namespace

fs::path path_from_utf8(const std::string& utf8) {
#ifdef _WIN32
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#else
    return fs::path(utf8);
#endif
}

std::string utf8_from_path(const fs::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
#else
    return path.string();
#endif
}

FileContents read_file(const std::string& path_text, std::size_t cap) {
    FileContents contents;
    const fs::path path = path_from_utf8(path_text);
    std::error_code error;
    // Checked first so that a folder gets a plain message instead of whatever opening or reading
    // it gives.
    if (fs::is_directory(path, error)) {
        contents.error = "it is a folder, not a file";
        return contents;
    }
    std::FILE* file = open_file(path, "rb");
    if (file == nullptr) {
        contents.error = system_message(errno);
        return contents;
    }
    contents.bytes.resize(cap);
    std::size_t got = 0;
    // fread may return fewer bytes than asked. The loop stops at cap or at the first 0, which is
    // end of file or an error checked below.
    while (got < cap) {
        const std::size_t n = std::fread(contents.bytes.data() + got, 1, cap - got, file);
        if (n == 0) break;
        got += n;
    }
    const bool failed = std::ferror(file) != 0;
    const int read_error = errno;
    std::fclose(file);
    if (failed) {
        contents.error = system_message(read_error);
        contents.bytes.clear();
        return contents;
    }
    contents.bytes.resize(got);
    const auto size = fs::file_size(path, error);
    // `size` shows truncation: a 5000-byte file read with cap 1000 gives 1000 bytes and size 5000.
    // When the size cannot be read, it is the count of bytes read.
    contents.size = !error && size > got ? static_cast<std::size_t>(size) : got;
    return contents;
}

std::string write_file_atomically(const std::string& path_text,
                                  std::span<const unsigned char> bytes) {
    const fs::path path = path_from_utf8(path_text);
    std::error_code error;
    if (fs::is_directory(path, error)) return "it is a folder";
    // The temporary sits in the target's folder, so the final rename moves within one folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temporary_name(".");
    temporary_name += utf8_from_path(path.filename());
    temporary_name += ".tmp-";
    temporary_name += unique_suffix();
    const fs::path temporary = folder / path_from_utf8(temporary_name);

    const std::string written = write_whole(temporary, bytes);
    if (!written.empty()) {
        fs::remove(temporary, error);
        return "cannot write a temporary file in " + utf8_from_path(folder) + ": " + written;
    }
#ifdef _WIN32
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite an existing target, and
    // MOVEFILE_WRITE_THROUGH returns only once the move is flushed to disk.
    const bool renamed = MoveFileExW(temporary.c_str(), path.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    std::string rename_error;
    if (!renamed)
        rename_error = std::string("Windows error ").append(std::to_string(GetLastError()));
#else
    const bool renamed = std::rename(temporary.c_str(), path.c_str()) == 0;
    const std::string rename_error = renamed ? std::string() : system_message(errno);
#endif
    if (!renamed) {
        // After a failed rename the temporary is removed, so no .tmp- file is meant to stay
        // behind.
        fs::remove(temporary, error);
        return "cannot put the new file in place: " + rename_error;
    }
    return {};
}

TemporaryFile::TemporaryFile(const std::string& stem, std::span<const unsigned char> bytes) {
    std::error_code code;
    const fs::path folder = fs::temp_directory_path(code);
    if (code) {
        error_ = "no temporary folder: " + code.message();
        return;
    }
    path_ = folder / path_from_utf8(stem + "-" + unique_suffix() + ".idx");
    const std::string written = write_whole(path_, bytes);
    if (!written.empty()) {
        error_ = "cannot write " + utf8_from_path(path_) + ": " + written;
        remove();
    }
}

TemporaryFile::~TemporaryFile() {
    remove();
}

void TemporaryFile::remove() {
    // Clearing the path makes a second call do nothing; the constructor's failure path and the
    // destructor can both call this.
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
    path_.clear();
}

std::string TemporaryFile::native_path() const {
    const auto text = module_path_text(path_);
    // An empty string when the path has no code-page form.
    return text ? *text : std::string();
}

std::optional<std::string> module_path_text(const fs::path& path) {
#ifdef _WIN32
    auto narrow = [](const std::wstring& wide) -> std::optional<std::string> {
        BOOL lossy = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1,
                                             nullptr, 0, nullptr, &lossy);
        // WC_NO_BEST_FIT_CHARS with the lossy flag rejects any path whose characters would be
        // replaced by look-alikes or the default character.
        if (size <= 0 || lossy) return std::nullopt;
        std::string text(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, text.data(), size,
                            nullptr, &lossy);
        // The size counts the terminating null, which the string drops.
        text.resize(static_cast<std::size_t>(size - 1));
        return text;
    };
    if (auto text = narrow(path.wstring())) return text;
    // The short 8.3 form of an existing file is plain ASCII.
    wchar_t short_path[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
    // GetShortPathNameW needs the file to exist; a length of MAX_PATH or more means the buffer was
    // too small.
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return narrow(std::wstring(short_path, length));
#else
    return path.string();
#endif
}

}  // namespace zq::course
