/*
 * Runs a second copy of this program as a child process and links the two sides with a two-way
 * byte channel and a zeroed block of shared memory. On Windows these are a named pipe and a file
 * mapping with inherited handles; elsewhere they are a socket pair and a memfd, placed at
 * descriptors 3 and 4. ChildProcess::start appends the child's handle or descriptor numbers as the
 * last two command-line words, and ParentLink::attach in the child parses them back. The parent
 * reads and sends against deadlines and reaps the child with finish, or the destructor does it.
 * The child uses blocking transfers and can make a crash end it at once.
 */
#include "tools/course/io/child_process.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, handed unchanged to posix_spawn.
extern char** environ;
#endif

#include "tools/course/io/files.h"
#include "tools/host/module_file.h"

namespace zq::course {
namespace {

// Largest single transfer: the size of the stack buffer in read, and on Windows the pipe's buffer
// sizes.
constexpr std::size_t chunk = 64 * 1024;

// Never negative, so a deadline already past gives 0 and the waits below check once without
// blocking: a deadline 250 ms ahead gives 250, one 40 ms ago gives 0.
long long milliseconds_until(ChildProcess::Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - ChildProcess::Clock::now());
    return std::max<long long>(0, left.count());
}

// A handle or descriptor as a word of the child's command line, and back.
template <typename Number>
bool parse_word(const std::string& word, Number& value) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // The whole word must be a number: "12x" stops at 'x', so stop differs from end and it fails,
    // and an empty word fails too.
    return !word.empty() && error == std::errc() && stop == end;
}

#ifdef _WIN32
// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted_argument(const std::wstring& argument) {
    // Backslashes only count before a quote, so a run of them is held until the next character.
    // Example: a\"b becomes "a\\\"b", three backslashes then the quote, read back as one backslash
    // and a literal quote.
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        out += c;
        backslashes = 0;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::string system_message(DWORD code) {
    return "Windows error " + std::to_string(code);
}

// An inherited handle has the same value in the child, so the decimal number is all attach needs.
std::string handle_word(HANDLE handle) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

// Ends the process with the exception code as its exit code, which finish then turns into text;
// the return is never reached.
LONG WINAPI end_with_the_exception(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The names of the exceptions a broken module raises most.
const char* exception_name(DWORD code) {
    // Null for any other code; finish then shows only the hex code.
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
            return "access violation";
        case EXCEPTION_STACK_OVERFLOW:
            return "stack overflow";
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
            return "integer division by zero";
        case EXCEPTION_ILLEGAL_INSTRUCTION:
            return "illegal instruction";
        case EXCEPTION_BREAKPOINT:
            return "breakpoint";
        case 0xC0000409:
            return "stack buffer overrun";
        default:
            return nullptr;
    }
}

// Waits for an overlapped transfer on `pipe` until `deadline`; false when it
// did not complete (then cancelled), with `moved` what did move.
bool complete(HANDLE pipe, OVERLAPPED& transfer, DWORD& moved,
              ChildProcess::Clock::time_point deadline, bool& ended) {
    ended = false;
    // The wait is capped at 0x7FFFFFFF so the cast to DWORD cannot wrap.
    const DWORD waited = WaitForSingleObject(
        transfer.hEvent,
        static_cast<DWORD>(std::min<long long>(milliseconds_until(deadline), 0x7FFFFFFF)));
    // Cancelling may lose the race with a transfer that just completed; GetOverlappedResult then
    // reports it as a success with its byte count.
    if (waited != WAIT_OBJECT_0) CancelIoEx(pipe, &transfer);
    // With bWait TRUE this returns only once the transfer or its cancellation has settled, so the
    // caller's buffer is never written after complete returns.
    if (GetOverlappedResult(pipe, &transfer, &moved, TRUE)) return true;
    const DWORD failure = GetLastError();
    // Only a cancelled transfer is a timeout; any other failure, such as a broken pipe, means the
    // other end is gone.
    if (failure != ERROR_OPERATION_ABORTED) ended = true;
    return false;
}
#else
std::string errno_message(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The descriptor moved to 10 or above, so that placing it at 3 or 4 in the
// child cannot overwrite another one on the way.
int moved_high(int descriptor) {
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, 10);
    close(descriptor);
    return moved;
}
#endif

}  // namespace

#ifdef _WIN32

// Everything the parent holds for one child. The view is unmapped before its mapping is closed,
// and the job is closed last, which kills a child still running when the job has kill-on-close.
struct ChildProcess::Handles {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
    HANDLE pipe = nullptr;
    HANDLE event = nullptr;
    HANDLE mapping = nullptr;
    void* view = nullptr;
    ~Handles() {
        if (view != nullptr) UnmapViewOfFile(view);
        for (HANDLE handle : {mapping, event, pipe, process, job}) {
            if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        }
    }
};

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments,
                                                  std::size_t shared_size, std::string& error) {
    // Empty when the running executable's own path cannot be found.
    const std::wstring program = host::program_file().wstring();
    if (program.empty()) {
        error = "cannot name this program: " + system_message(GetLastError());
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    // Handles created with these attributes are inheritable, and CreateProcess below passes them
    // because bInheritHandles is TRUE.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // A pipe of our own: the parent's end overlapped, so that a wait can end
    // at a deadline; the child's end inherited.
    static unsigned counter = 0;
    // Process id, counter and tick count make the name unique, and FILE_FLAG_FIRST_PIPE_INSTANCE
    // makes creation fail rather than join a pipe someone else already made under that name.
    const std::wstring name = L"\\\\.\\pipe\\zqcourse-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++counter) + L"-" +
                              std::to_wstring(GetTickCount64());
    handles->pipe = CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, chunk,
        chunk, 0, nullptr);
    if (handles->pipe == INVALID_HANDLE_VALUE) {
        handles->pipe = nullptr;
        error = "cannot make a pipe: " + system_message(GetLastError());
        return nullptr;
    }
    // The child's end is opened without FILE_FLAG_OVERLAPPED, so the child's plain ReadFile and
    // WriteFile block.
    const HANDLE child_end = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherited,
                                         OPEN_EXISTING, 0, nullptr);
    if (child_end == INVALID_HANDLE_VALUE) {
        error = "cannot open a pipe: " + system_message(GetLastError());
        return nullptr;
    }
    // Manual-reset event shared by every overlapped transfer; read and send reset it before each
    // one.
    handles->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    handles->mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(shared_size), nullptr);
    if (handles->mapping != nullptr) {
        handles->view = MapViewOfFile(handles->mapping, FILE_MAP_ALL_ACCESS, 0, 0, shared_size);
    }
    const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherited, OPEN_EXISTING, 0, nullptr);
    // Handles already stored in `handles` are closed by its destructor on return; only child_end
    // and nothing need closing here.
    if (handles->event == nullptr || handles->view == nullptr || nothing == INVALID_HANDLE_VALUE) {
        error = "cannot share memory with a child process: " + system_message(GetLastError());
        CloseHandle(child_end);
        if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
        return nullptr;
    }
    // A fresh block, zeroed so the parent can tell fields the child never wrote.
    std::memset(handles->view, 0, shared_size);

    // The program's own path is argv[0]; each UTF-8 argument is converted to wide text and quoted.
    std::wstring command_line = quoted_argument(program);
    for (const std::string& argument : arguments) {
        command_line += L" " + quoted_argument(path_from_utf8(argument).native());
    }
    // Channel first, then mapping, the order in which attach takes its two words.
    for (HANDLE handle : {child_end, handles->mapping}) {
        command_line += L" " + path_from_utf8(handle_word(handle)).native();
    }
    // The child's output goes to the parent's standard error, or to NUL when the parent has none.
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (errors == nullptr || errors == INVALID_HANDLE_VALUE) errors = nothing;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = errors;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    // Suspended, so the job is assigned before the child runs any code.
    const BOOL started =
        CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    // Saved before CloseHandle can overwrite the last error.
    const DWORD start_error = GetLastError();
    // The child has its own copies. Closing the parent's client end leaves the child as the pipe's
    // only client, so the parent's reads fail once the child is gone.
    CloseHandle(child_end);
    CloseHandle(nothing);
    if (!started) {
        error = "cannot start a child process: " + system_message(start_error);
        return nullptr;
    }
    handles->process = process.hProcess;
    // In a job of its own that ends it when the parent's handle closes, as
    // it does however the parent ends. Where jobs cannot nest (before
    // Windows 8, in a job already), the child runs without one.
    handles->job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Kill-on-close: when the last handle to the job closes, every process in it is ended.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (handles->job != nullptr &&
        (!SetInformationJobObject(handles->job, JobObjectExtendedLimitInformation, &limits,
                                  sizeof limits) ||
         !AssignProcessToJobObject(handles->job, process.hProcess))) {
        CloseHandle(handles->job);
        handles->job = nullptr;
    }
    // The thread handle is not needed once the child runs.
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(handles)));
}

ChildProcess::Io ChildProcess::read(std::string& into, Clock::time_point deadline) {
    char buffer[chunk];
    OVERLAPPED transfer{};
    transfer.hEvent = handles_->event;
    ResetEvent(handles_->event);
    DWORD got = 0;
    // An overlapped ReadFile either completes at once or reports ERROR_IO_PENDING; any other
    // failure means the pipe is broken.
    if (!ReadFile(handles_->pipe, buffer, sizeof buffer, nullptr, &transfer)) {
        if (GetLastError() != ERROR_IO_PENDING) return Io::end;
        bool ended = false;
        if (!complete(handles_->pipe, transfer, got, deadline, ended)) {
            return ended ? Io::end : Io::timeout;
        }
    } else if (!GetOverlappedResult(handles_->pipe, &transfer, &got, FALSE)) {
        return Io::end;
    }
    // Zero bytes at a byte-mode pipe is taken as the end.
    if (got == 0) return Io::end;
    into.append(buffer, got);
    return Io::done;
}

// Writes at most chunk bytes per transfer and advances by what moved. A timeout or end may leave a
// prefix of `bytes` already sent.
ChildProcess::Io ChildProcess::send(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        OVERLAPPED transfer{};
        transfer.hEvent = handles_->event;
        ResetEvent(handles_->event);
        DWORD sent = 0;
        const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), chunk));
        if (!WriteFile(handles_->pipe, bytes.data(), size, nullptr, &transfer)) {
            if (GetLastError() != ERROR_IO_PENDING) return Io::end;
            bool ended = false;
            if (!complete(handles_->pipe, transfer, sent, deadline, ended)) {
                return ended ? Io::end : Io::timeout;
            }
        } else if (!GetOverlappedResult(handles_->pipe, &transfer, &sent, FALSE)) {
            return Io::end;
        }
        bytes.remove_prefix(sent);
    }
    return Io::done;
}

void* ChildProcess::shared() const {
    return handles_->view;
}

ChildProcess::Ending ChildProcess::finish(Clock::time_point kill_at) {
    finished_ = true;
    // killed holds only when the wait ran out and the termination went through. The second,
    // unbounded wait makes sure the process is gone before its exit code is read.
    const bool killed =
        WaitForSingleObject(handles_->process, static_cast<DWORD>(std::min<long long>(
                                                   milliseconds_until(kill_at), 0x7FFFFFFF))) ==
            WAIT_TIMEOUT &&
        TerminateProcess(handles_->process, 1);
    WaitForSingleObject(handles_->process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(handles_->process, &code);
    // Exit codes with the top bit clear are plain statuses: exit(3) gives "exit status 3". A code
    // such as 0xC0000005 gives "exception 0xC0000005 (access violation)" with crashed set.
    if (code < 0x80000000u) return {killed, false, "exit status " + std::to_string(code)};
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
    const char* name = exception_name(code);
    return {killed, true,
            text + (name != nullptr ? " (" + std::string(name) + ")" : std::string())};
}

// With kill_at now, a child that has not ended yet is killed at once.
ChildProcess::~ChildProcess() {
    if (!finished_) finish(Clock::now());
}

struct ParentLink::Handles {
    HANDLE pipe = nullptr;
    HANDLE mapping = nullptr;
    void* view = nullptr;
};

// The two words are decimal handle values inherited from the parent; anything else, such as a user
// running the child mode by hand, is refused.
std::unique_ptr<ParentLink> ParentLink::attach(const std::string& channel,
                                               const std::string& shared, std::size_t shared_size,
                                               std::string& error) {
    std::uintptr_t pipe = 0;
    std::uintptr_t mapping = 0;
    if (!parse_word(channel, pipe) || !parse_word(shared, mapping)) {
        error = "not started by the tool";
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->pipe = reinterpret_cast<HANDLE>(pipe);
    handles->mapping = reinterpret_cast<HANDLE>(mapping);
    // shared_size must match the size the parent gave start.
    handles->view = MapViewOfFile(handles->mapping, FILE_MAP_ALL_ACCESS, 0, 0, shared_size);
    if (handles->view == nullptr) {
        error = "cannot share memory with the tool: " + system_message(GetLastError());
        return nullptr;
    }
    // Nothing the module starts gets them.
    SetHandleInformation(handles->pipe, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(handles->mapping, HANDLE_FLAG_INHERIT, 0);
    return std::unique_ptr<ParentLink>(new ParentLink(std::move(handles)));
}

// Blocking reads in pieces of at most chunk bytes until `size` bytes have arrived; an error or a
// zero-byte read means the parent closed its end.
bool ParentLink::read(void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        DWORD got = 0;
        if (!ReadFile(handles_->pipe, at, static_cast<DWORD>(std::min(size, chunk)), &got,
                      nullptr) ||
            got == 0) {
            return false;
        }
        at += got;
        size -= got;
    }
    return true;
}

// Blocking writes in pieces of at most chunk bytes; a failed write means the parent is gone.
bool ParentLink::send(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD sent = 0;
        if (!WriteFile(handles_->pipe, bytes.data(),
                       static_cast<DWORD>(std::min(bytes.size(), chunk)), &sent, nullptr)) {
            return false;
        }
        bytes.remove_prefix(sent);
    }
    return true;
}

void ParentLink::end_quietly_on_a_crash() {
    // No system error dialogs, so no crash waits for someone to click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(end_with_the_exception);
}

void ParentLink::end_now(int status) {
    // Skips atexit handlers and DLL unload code. The sleeping loop only satisfies [[noreturn]],
    // since the compiler cannot know the call does not return.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    for (;;) Sleep(INFINITE);
}

#else

// The parent's side on POSIX: the pid to reap, its socket end, and the mapping to unmap.
struct ChildProcess::Handles {
    pid_t pid = -1;
    int channel = -1;
    void* view = nullptr;
    std::size_t view_size = 0;
    ~Handles() {
        if (view != nullptr) munmap(view, view_size);
        if (channel >= 0) close(channel);
    }
};

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments,
                                                  std::size_t shared_size, std::string& error) {
    // The running program itself, whatever name it was started by.
    const std::string program = host::program_file().string();
    if (program.empty()) {
        error = "cannot tell where this program's own file is";
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    int ends[2];
    // SOCK_CLOEXEC keeps the parent's end out of every child; the child's copies arrive through
    // dup2 actions, and dup2 clears close-on-exec on the new descriptor.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = errno_message("cannot make a channel to a child process");
        return nullptr;
    }
    handles->channel = ends[0];
    const int child_end = moved_high(ends[1]);
    // A failed memfd_create gives -1, which moved_high passes on as -1 for the check below.
    const int memory = moved_high(memfd_create("zqcourse-shared", MFD_CLOEXEC));
    // Closes the parent's copies of the child's descriptors on every return; posix_spawn has
    // duplicated them by then. With child_end closed, recv sees end-of-file once the child exits.
    struct Closed {
        int a, b;
        ~Closed() {
            if (a >= 0) close(a);
            if (b >= 0) close(b);
        }
    } closed{child_end, memory};
    // ftruncate gives the new memfd its size, and it reads as zeros, so no memset is needed.
    if (child_end < 0 || memory < 0 || ftruncate(memory, static_cast<off_t>(shared_size)) != 0) {
        error = errno_message("cannot share memory with a child process");
        return nullptr;
    }
    handles->view = mmap(nullptr, shared_size, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    if (handles->view == MAP_FAILED) {
        handles->view = nullptr;
        error = errno_message("cannot share memory with a child process");
        return nullptr;
    }
    handles->view_size = shared_size;

    // Fixed descriptors in the child; the words "3" and "4" tell attach where they are.
    constexpr int child_channel = 3;
    constexpr int child_memory = 4;
    // argv[0] is a fixed name; the program to run is passed to posix_spawn separately.
    std::vector<std::string> words{"zqcourse"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.push_back(std::to_string(child_channel));
    words.push_back(std::to_string(child_memory));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Standard output becomes a copy of standard error.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, child_end, child_channel);
    posix_spawn_file_actions_adddup2(&actions, memory, child_memory);
    // posix_spawn returns the error number itself instead of setting errno.
    const int failed =
        posix_spawn(&handles->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        error = std::string("cannot start a child process: ") + std::strerror(failed);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(handles)));
}

ChildProcess::Io ChildProcess::read(std::string& into, Clock::time_point deadline) {
    for (;;) {
        pollfd ready{handles_->channel, POLLIN, 0};
        const int polled =
            poll(&ready, 1,
                 static_cast<int>(std::min<long long>(milliseconds_until(deadline), 0x7FFFFFFF)));
        // Each retry recomputes the time left from the deadline, so interruptions never extend it.
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return Io::timeout;
        char buffer[chunk];
        // Hangup also wakes poll, and recv then returns 0, which is reported as end.
        const ssize_t got = recv(handles_->channel, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Io::end;
        into.append(buffer, static_cast<std::size_t>(got));
        return Io::done;
    }
}

ChildProcess::Io ChildProcess::send(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        pollfd ready{handles_->channel, POLLOUT, 0};
        const int polled =
            poll(&ready, 1,
                 static_cast<int>(std::min<long long>(milliseconds_until(deadline), 0x7FFFFFFF)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return Io::timeout;
        // No SIGPIPE when the child has gone: the tool reports that itself.
        const ssize_t sent =
            ::send(handles_->channel, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (sent <= 0) return Io::end;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return Io::done;
}

void* ChildProcess::shared() const {
    return handles_->view;
}

ChildProcess::Ending ChildProcess::finish(Clock::time_point kill_at) {
    finished_ = true;
    int status = 0;
    bool killed = false;
    for (;;) {
        // Checks without blocking until the kill; after SIGKILL it blocks until the child is
        // reaped.
        const pid_t ended = waitpid(handles_->pid, &status, killed ? 0 : WNOHANG);
        if (ended == handles_->pid) break;
        // Any waitpid failure other than an interruption leaves nothing to report but the error.
        if (ended < 0 && errno != EINTR) return {killed, false, errno_message("lost")};
        if (ended == 0 && Clock::now() >= kill_at) {
            ::kill(handles_->pid, SIGKILL);
            killed = true;
        } else if (ended == 0) {
            // An ending process closes its end of the channel before it is
            // gone: it takes a moment.
            usleep(1000);
        }
    }
    // Any death by signal counts as a crash except the SIGKILL sent here: a child ending in
    // abort() gives "killed by signal" with its number and name.
    if (WIFSIGNALED(status) && !(killed && WTERMSIG(status) == SIGKILL)) {
        const int signal = WTERMSIG(status);
        const char* name = strsignal(signal);
        return {false, true,
                "killed by signal " + std::to_string(signal) +
                    (name != nullptr ? " (" + std::string(name) + ")" : std::string())};
    }
    if (killed) return {true, false, "killed"};
    return {false, false,
            "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 1)};
}

ChildProcess::~ChildProcess() {
    if (!finished_) finish(Clock::now());
}

struct ParentLink::Handles {
    int channel = -1;
    void* view = nullptr;
};

// The two words are descriptor numbers, 3 and 4 as start passes them.
std::unique_ptr<ParentLink> ParentLink::attach(const std::string& channel,
                                               const std::string& shared, std::size_t shared_size,
                                               std::string& error) {
    int channel_descriptor = -1;
    int memory = -1;
    if (!parse_word(channel, channel_descriptor) || !parse_word(shared, memory)) {
        error = "not started by the tool";
        return nullptr;
    }
    // Killed with the parent, however it ends (unless it ended already).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal is set only now, so a parent that ended before this point goes unnoticed by
    // it; the child has then been reparented, and getppid gives 1.
    if (getppid() == 1) {
        error = "the tool has gone";
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->channel = channel_descriptor;
    handles->view = mmap(nullptr, shared_size, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    // The mapping stays valid after its descriptor is closed.
    close(memory);
    if (handles->view == MAP_FAILED) {
        error = errno_message("cannot share memory with the tool");
        return nullptr;
    }
    // Nothing the module starts gets the channel.
    fcntl(channel_descriptor, F_SETFD, FD_CLOEXEC);
    return std::unique_ptr<ParentLink>(new ParentLink(std::move(handles)));
}

bool ParentLink::read(void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        // Blocks until at least one byte arrives; 0 means the parent closed its end.
        const ssize_t got = recv(handles_->channel, at, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool ParentLink::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a gone parent a false return instead of SIGPIPE.
        const ssize_t sent = ::send(handles_->channel, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void ParentLink::end_quietly_on_a_crash() {
    // A crash ends the process by its signal already; it leaves no core
    // file among the user's files.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
}

void ParentLink::end_now(int status) {
    // _exit runs no atexit handlers and flushes no stdio buffers.
    _exit(status);
}

#endif

ChildProcess::ChildProcess(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

ParentLink::ParentLink(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

ParentLink::~ParentLink() = default;

void* ParentLink::shared() const {
    return handles_->view;
}

}  // namespace zq::course
