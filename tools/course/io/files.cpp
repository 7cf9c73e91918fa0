#include "tools/course/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "tools/course/core/output.h"
#include "tools/host/module_file.h"

namespace zq::course {
namespace fs = std::filesystem;

namespace {

std::FILE* open_file(const fs::path& path, const char* mode) {
#ifdef _WIN32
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
    const std::uint64_t mixed =
        (process << 40) ^ clock ^ (std::uint64_t{device()} << 20) ^ ++counter;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mixed));
    return text;
}

// Opens a file that must not exist yet, so that no other program's file (or
// a link planted in its place) is ever written. `mode` is for POSIX.
std::FILE* create_exclusively(const fs::path& path, int mode) {
#ifdef _WIN32
    (void)mode;
    // Shared for deleting: an interrupt (Ctrl-C, another thread) removes the
    // file while it is being written.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
            case ERROR_FILE_EXISTS:
            case ERROR_ALREADY_EXISTS:
                errno = EEXIST;
                break;
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
                errno = ENOENT;
                break;
            case ERROR_FILENAME_EXCED_RANGE:
                errno = ENAMETOOLONG;
                break;
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL:
                errno = ENOSPC;
                break;
            default:
                errno = EACCES;
                break;
        }
        return nullptr;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) _close(descriptor);
    return file;
#else
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) close(descriptor);
    return file;
#endif
}

// Writes all bytes, flushes them (to the disk too when `sync`) and closes
// the file; an error message or empty.
std::string write_and_close(std::FILE* file, std::span<const unsigned char> bytes, bool sync) {
    bool good = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    good = std::fflush(file) == 0 && good;
    if (good && sync) {
#ifdef _WIN32
        good = _commit(_fileno(file)) == 0;
#else
        good = fsync(fileno(file)) == 0;
#endif
    }
    const int error = errno;
    good = std::fclose(file) == 0 && good;
    return good ? std::string() : system_message(error != 0 ? error : EIO);
}

std::string write_new_file(const fs::path& path, std::span<const unsigned char> bytes, int mode) {
    std::FILE* file = create_exclusively(path, mode);
    if (file == nullptr) return system_message(errno);
    return write_and_close(file, bytes, true);
}

// The file a path finally names: symbolic links followed, also a dangling
// one (which then names the file to create). Empty after a number of links
// that only a loop reaches.
fs::path final_target(fs::path path) {
#ifdef _WIN32
    // The standard library cannot read Windows' links; the system names the
    // file that an opened path ends at.
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        std::wstring name(MAX_PATH, L'\0');
        DWORD length =
            GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), 0);
        if (length >= name.size()) {
            name.resize(length + 1);
            length =
                GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), 0);
        }
        CloseHandle(handle);
        if (length > 0 && length < name.size()) {
            name.resize(length);
            return fs::path(name);
        }
    }
#endif
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!fs::is_symlink(path, error)) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return {};
}

// Something other than a file on a disk (a FIFO, a device such as /dev/null
// or NUL) that writing must go through instead of replacing.
bool is_device_or_pipe(const fs::path& path, const fs::file_status& status) {
    if (fs::exists(status)) return !fs::is_regular_file(status) && !fs::is_directory(status);
#ifdef _WIN32
    // Windows' devices (NUL, CON) are no files the standard library can see.
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type != FILE_TYPE_DISK;
#else
    (void)path;
    return false;
#endif
}

void set_binary(std::FILE* stream) {
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream;
#endif
}

bool is_terminal(std::FILE* stream) {
#ifdef _WIN32
    // _isatty holds for every character device, the null device too; only
    // a console answers the console API.
    DWORD mode = 0;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool may_write(const fs::path& path) {
#ifdef _WIN32
    (void)path;
    return true;  // a read-only file refuses the replacement itself
#else
    return access(path.c_str(), W_OK) == 0;
#endif
}

// Gives `temporary` the owner and group of `old`: root replacing a user's
// file must not take it from the user. An error message or empty.
std::string keep_owner(const fs::path& old, const fs::path& temporary) {
#ifdef _WIN32
    (void)old;
    (void)temporary;
    return {};
#else
    struct stat before {};
    struct stat now {};
    if (stat(old.c_str(), &before) != 0 || stat(temporary.c_str(), &now) != 0) {
        return "cannot read the old file's owner: " + system_message(errno);
    }
    if (before.st_uid == now.st_uid && before.st_gid == now.st_gid) return {};
    if (chown(temporary.c_str(), before.st_uid, before.st_gid) == 0) return {};
    if (errno != EPERM) {
        return "cannot give the new file the old one's owner and group: " + system_message(errno);
    }
    // Replacing it would hand the file to this user without a word, and
    // writing into it could leave it half-written: neither is done.
    return "it belongs to user " + std::to_string(before.st_uid) + " and group " +
           std::to_string(before.st_gid) +
           ", which a file this user writes cannot keep: write it as its owner, or to another "
           "file";
#endif
}

// ".NAME.tmp-0123456789abcdef" beside the file, the name cut short where it
// would pass the 255 bytes a folder entry may take.
std::string temporary_name(const fs::path& file_name) {
    const std::string suffix = ".tmp-" + unique_suffix();
    std::string name = utf8_from_path(file_name);
    constexpr std::size_t longest_entry = 255;
    const std::size_t room = longest_entry - 1 - suffix.size();
    if (name.size() > room) {
        name.resize(room);
        // Not in the middle of a UTF-8 character.
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) {
            name.pop_back();
        }
        if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
    }
    return "." + name + suffix;
}

#ifdef _WIN32
// What tells a file from every other: its volume and its number there. The
// newer query comes first, as the older one refuses some handles a program
// inherits (Wine's standard input); Windows before 8 knows only the older.
std::optional<std::array<unsigned long long, 3>> file_identity(HANDLE handle) {
    struct {
        ULONGLONG volume;
        ULONGLONG id[2];
    } id_info{};
    constexpr auto file_id_info = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);  // FileIdInfo
    if (GetFileInformationByHandleEx(handle, file_id_info, &id_info, sizeof id_info)) {
        return std::array<unsigned long long, 3>{id_info.volume, id_info.id[0], id_info.id[1]};
    }
    BY_HANDLE_FILE_INFORMATION classic{};
    if (!GetFileInformationByHandle(handle, &classic)) return std::nullopt;
    // Marked so that it never equals an identity of the newer kind.
    return std::array<unsigned long long, 3>{
        classic.dwVolumeSerialNumber | (1ull << 63),
        (static_cast<unsigned long long>(classic.nFileIndexHigh) << 32) | classic.nFileIndexLow, 0};
}
#endif

// True when `path` is the very file standard input reads, as in
// "index build - -o m.txt < m.txt". Only a file on a disk counts: a device
// or a pipe on both sides (/dev/null) loses nothing.
bool is_standard_input(const fs::path& path) {
#ifdef _WIN32
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr || GetFileType(input) != FILE_TYPE_DISK) {
        return false;
    }
    const HANDLE output =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (output == INVALID_HANDLE_VALUE) return false;
    const auto a = file_identity(input);
    const auto b = file_identity(output);
    CloseHandle(output);
    if (!a || !b) return false;
    // Wine names no volume (0) for a standard input the host system handed
    // over: the file's number must then do. Refusing a stranger by mistake
    // costs a rerun; writing over the input costs the input.
    const bool same_volume = (*a)[0] == (*b)[0] || (*a)[0] == 0 || (*b)[0] == 0;
    return same_volume && (*a)[1] == (*b)[1] && (*a)[2] == (*b)[2];
#else
    struct stat input {};
    struct stat output {};
    if (fstat(STDIN_FILENO, &input) != 0 || !S_ISREG(input.st_mode)) return false;
    if (stat(path.c_str(), &output) != 0) return false;
    return input.st_dev == output.st_dev && input.st_ino == output.st_ino;
#endif
}

#ifdef _WIN32
// The devices every Windows folder holds by name, whatever the extension
// ("con.idx" is the console too). NUL, like /dev/null, takes anything.
enum class WindowsDevice { none, null, console, other };

WindowsDevice windows_device(const fs::path& path) {
    std::wstring name = path.filename().wstring();
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L':')) name.pop_back();
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    if (name == L"NUL") return WindowsDevice::null;
    if (name == L"CON" || name == L"CONIN$" || name == L"CONOUT$") return WindowsDevice::console;
    if (name == L"PRN" || name == L"AUX") return WindowsDevice::other;
    if (name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
        name[3] >= L'1' && name[3] <= L'9') {
        return WindowsDevice::other;
    }
    return WindowsDevice::none;
}
#endif

FileContents read_stream(std::FILE* file, std::size_t cap) {
    FileContents contents;
    contents.bytes.resize(cap);
    std::size_t got = 0;
    while (got < cap) {
        const std::size_t n = std::fread(contents.bytes.data() + got, 1, cap - got, file);
        if (n == 0) break;
        got += n;
    }
    if (std::ferror(file) != 0) {
        contents.error = system_message(errno);
        contents.bytes.clear();
        return contents;
    }
    contents.bytes.resize(got);
    contents.size = got;
    // One byte beyond the cap tells the caller that more would follow.
    if (got == cap && cap > 0 && std::fgetc(file) != EOF) contents.size = got + 1;
    return contents;
}

}  // namespace

// Elsewhere than on Windows a name is the bytes typed on the terminal: in a
// Latin-1 locale, "ñ" is the byte 0xF1 both on the command line and on disk.
fs::path path_from_utf8(const std::string& utf8) {
#ifdef _WIN32
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#else
    return fs::path(system_name_bytes(utf8, terminal_encoding()));
#endif
}

std::string utf8_from_path(const fs::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
#else
    return decode_from(path.string(), terminal_encoding());
#endif
}

FileContents read_file(const std::string& path_text, std::size_t cap) {
    if (path_text == standard_stream) {
        set_binary(stdin);
        return read_stream(stdin, cap);
    }
    FileContents contents;
    const fs::path path = path_from_utf8(path_text);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        contents.error = "it is a folder, not a file";
        return contents;
    }
    std::FILE* file = open_file(path, "rb");
    if (file == nullptr) {
        contents.error = system_message(errno);
        return contents;
    }
    contents = read_stream(file, cap);
    std::fclose(file);
    if (!contents.error.empty()) return contents;
    const auto size = fs::file_size(path, error);
    if (!error && size > contents.size) contents.size = static_cast<std::size_t>(size);
    return contents;
}

std::string refuse_output(const std::string& output, const std::vector<std::string>& inputs) {
    if (output == standard_stream) {
        return is_terminal(stdout)
                   ? "standard output is a terminal: redirect it or name a file with -o FILE"
                   : std::string();
    }
#ifdef _WIN32
    switch (windows_device(path_from_utf8(output))) {
        case WindowsDevice::console:
            return output + " is the console: redirect standard output or name a file with -o FILE";
        case WindowsDevice::other:
            return output + " names a Windows device, not a file: name a file with -o FILE";
        case WindowsDevice::null:
        case WindowsDevice::none:
            break;
    }
#endif
    for (const std::string& input : inputs) {
        if (input == standard_stream) {
            if (is_standard_input(path_from_utf8(output))) {
                return output +
                       " is the file on standard input: writing would destroy it; name another "
                       "file";
            }
            continue;
        }
        std::error_code error;
        // The same file also through a symbolic link, a hard link or a
        // different spelling of its path.
        if (fs::equivalent(path_from_utf8(input), path_from_utf8(output), error) && !error) {
            return output + " is " + input + " itself: writing would destroy it; name another file";
        }
    }
    // The shell's ">" refuses it too ("Text file busy").
    std::error_code error;
    const fs::path program = host::program_file();
    if (!program.empty() && fs::equivalent(program, path_from_utf8(output), error) && !error) {
        return output + " is this program's own file: writing would replace the running tool; " +
               "name another file";
    }
    return {};
}

std::string write_output(const std::string& output, std::span<const unsigned char> bytes) {
    if (output == standard_stream) {
        set_binary(stdout);
        const bool good =
            (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) &&
            std::fflush(stdout) == 0;
        if (good) return {};
        const std::string error = system_message(errno != 0 ? errno : EIO);
        throw_if_reader_gone();
        // The caller reports it; the end of the run must not say it again
        // in other words.
        standard_output_failure_reported();
        return error;
    }
    const fs::path path = final_target(path_from_utf8(output));
    if (path.empty()) return "too many levels of symbolic links (a loop?)";
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) return "it is a folder";
    if (is_device_or_pipe(path, status)) {
        // A FIFO, a device: replacing it would break what it is for.
        std::FILE* file = open_file(path, "wb");
        if (file == nullptr) return system_message(errno);
        return write_and_close(file, bytes, false);
    }
    const bool replacing = fs::is_regular_file(status);
    // Replacing goes round the file's own permissions: refuse what the
    // shell's ">" would (root may, as it may write any file).
    if (replacing && !may_write(path)) return system_message(errno);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path temporary = folder / path_from_utf8(temporary_name(path.filename()));
    const RemovedOnInterrupt removed_on_interrupt(temporary);

    // The new file gets the old one's owner, group and permissions (a new
    // one: the umask's).
    std::string written = write_new_file(temporary, bytes, 0666);
    if (written.empty() && replacing) {
        const std::string owner = keep_owner(path, temporary);
        if (!owner.empty()) {
            fs::remove(temporary, error);
            return owner;
        }
    }
    if (written.empty() && replacing) {
        fs::permissions(temporary, status.permissions(), error);
        if (error) written = "cannot give it the old file's permissions: " + error.message();
    }
    if (!written.empty()) {
        fs::remove(temporary, error);
        return "cannot write a temporary file in " + utf8_from_path(folder) + ": " + written;
    }
#ifdef _WIN32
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
        fs::remove(temporary, error);
        return "cannot put the new file in place: " + rename_error;
    }
    return {};
}

namespace {

// The folder for temporary files, or empty with `error` saying why there is
// none. Elsewhere than on Windows: the first of the variables the standard
// library reads that is set and not empty (an empty TMPDIR counts as unset,
// as mktemp, glibc and Python take it), else /tmp.
fs::path temporary_folder(std::string& error) {
    std::error_code code;
#ifdef _WIN32
    const fs::path folder = fs::temp_directory_path(code);
    if (code) error = "no temporary folder: " + code.message() + " (TMP names the folder to use)";
    return code ? fs::path() : folder;
#else
    for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const fs::path folder(value);
        if (fs::is_directory(folder, code)) return folder;
        error = std::string("no temporary folder: ") + variable + " names " +
                decode_from(value, terminal_encoding()) +
                (code ? ": " + code.message() : std::string(", which is not a folder"));
        return {};
    }
    const fs::path folder("/tmp");
    if (fs::is_directory(folder, code)) return folder;
    error = "no temporary folder: /tmp: " + (code ? code.message() : std::string("not a folder")) +
            " (TMPDIR names the folder to use)";
    return {};
#endif
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& stem, std::span<const unsigned char> bytes) {
    const fs::path folder = temporary_folder(error_);
    if (folder.empty()) return;
    path_ = folder / path_from_utf8(stem + "-" + unique_suffix() + ".idx");
    removed_on_interrupt_.emplace(path_);
    std::FILE* file = create_exclusively(path_, 0600);
    if (file == nullptr) {
        removed_on_interrupt_.reset();
        // Not ours: whatever stands there stays.
        error_ = "cannot create " + utf8_from_path(path_) + ": " + system_message(errno);
        path_.clear();
        return;
    }
    const std::string written = write_and_close(file, bytes, true);
    if (!written.empty()) {
        error_ = "cannot write " + utf8_from_path(path_) + ": " + written;
        remove();
    }
}

TemporaryFile::~TemporaryFile() {
    remove();
}

void TemporaryFile::remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
    removed_on_interrupt_.reset();
    path_.clear();
}

std::string TemporaryFile::native_path() const {
    const auto text = module_path_text(path_);
    return text ? *text : std::string();
}

std::string not_a_regular_file(const fs::path& path) {
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (code || !fs::exists(status) || fs::is_regular_file(status)) return {};
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        default:
            return "something other than a file";
    }
}

std::optional<std::string> module_path_text(const fs::path& path) {
#ifdef _WIN32
    auto narrow = [](const std::wstring& wide) -> std::optional<std::string> {
        BOOL lossy = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1,
                                             nullptr, 0, nullptr, &lossy);
        if (size <= 0 || lossy) return std::nullopt;
        std::string text(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, text.data(), size,
                            nullptr, &lossy);
        text.resize(static_cast<std::size_t>(size - 1));
        return text;
    };
    if (auto text = narrow(path.wstring())) return text;
    // The short 8.3 form of an existing file is plain ASCII.
    wchar_t short_path[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return narrow(std::wstring(short_path, length));
#else
    return path.string();
#endif
}

std::string shown_output(const std::string& output) {
    return output == standard_stream ? std::string("standard output") : output;
}

void print_beside(const std::string& output, const std::string& text) {
    (output == standard_stream ? print_error : print)(text);
}

}  // namespace zq::course
