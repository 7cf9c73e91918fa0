#include "tools/course/io/child_process.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include "tools/course/io/files.h"
#include "tools/host/module_file.h"

namespace zq::course {
namespace {

constexpr std::size_t chunk = 4096;

long long milliseconds_until(ChildProcess::Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - ChildProcess::Clock::now());
    return std::max<long long>(0, left.count());
}

#ifdef _WIN32
// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted_argument(const std::wstring& argument) {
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

LONG WINAPI end_with_the_exception(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}
#endif

}  // namespace

#ifdef _WIN32

struct ChildProcess::Handles {
    HANDLE process = nullptr;
    HANDLE output = nullptr;
    ~Handles() {
        if (output != nullptr) CloseHandle(output);
        if (process != nullptr) CloseHandle(process);
    }
};

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0) {
            error = "cannot name this program: " + system_message(GetLastError());
            return nullptr;
        }
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    std::wstring command_line = quoted_argument(program);
    for (const std::string& argument : arguments) {
        command_line += L" " + quoted_argument(path_from_utf8(argument).native());
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherited, 0)) {
        error = "cannot make a pipe: " + system_message(GetLastError());
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->output = read_end;
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &process);
    const DWORD start_error = GetLastError();
    CloseHandle(write_end);
    if (!started) {
        error = "cannot start a child process: " + system_message(start_error);
        return nullptr;
    }
    CloseHandle(process.hThread);
    handles->process = process.hProcess;
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(handles)));
}

ChildProcess::Read ChildProcess::read(std::string& into, Clock::time_point deadline) {
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(handles_->output, nullptr, 0, nullptr, &available, nullptr)) {
            return Read::end;  // the child has ended and everything it wrote is read
        }
        if (available > 0) {
            char buffer[chunk];
            DWORD got = 0;
            if (!ReadFile(handles_->output, buffer,
                          std::min<DWORD>(available, static_cast<DWORD>(sizeof buffer)), &got,
                          nullptr)) {
                return Read::end;
            }
            into.append(buffer, got);
            return Read::data;
        }
        const long long left = milliseconds_until(deadline);
        if (left == 0) return Read::timeout;
        // An anonymous pipe cannot be waited on: look again shortly, or as
        // soon as the child ends.
        WaitForSingleObject(handles_->process, static_cast<DWORD>(std::min<long long>(left, 10)));
    }
}

std::string ChildProcess::finish(bool kill) {
    finished_ = true;
    if (kill) TerminateProcess(handles_->process, 1);
    WaitForSingleObject(handles_->process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(handles_->process, &code);
    if (code == 0) return {};
    char text[32];
    if (code >= 0xC0000000u) {
        std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
        return text;
    }
    return "exit status " + std::to_string(code);
}

ChildProcess::~ChildProcess() {
    if (!finished_) finish(true);
}

void ChildProcess::end_quietly_on_a_crash() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(end_with_the_exception);
}

void ChildProcess::write_to_parent(const std::string& bytes) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD wrote = 0;
        if (!WriteFile(output, bytes.data() + written,
                       static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20)),
                       &wrote, nullptr)) {
            ExitProcess(1);  // the parent has gone
        }
        written += wrote;
    }
}

#else

struct ChildProcess::Handles {
    pid_t pid = -1;
    int output = -1;
    ~Handles() {
        if (output >= 0) close(output);
    }
};

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    // The running program itself, whatever name it was started by.
    const std::string program = host::program_file().string();
    if (program.empty()) {
        error = "cannot tell where this program's own file is";
        return nullptr;
    }
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->output = pipe_ends[0];
    std::vector<std::string> words{"zqcourse"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    const int failed =
        posix_spawn(&handles->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    if (failed != 0) {
        error = std::string("cannot start a child process: ") + std::strerror(failed);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(handles)));
}

ChildProcess::Read ChildProcess::read(std::string& into, Clock::time_point deadline) {
    for (;;) {
        pollfd ready{handles_->output, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(milliseconds_until(deadline)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return Read::timeout;
        char buffer[chunk];
        const ssize_t got = ::read(handles_->output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Read::end;
        into.append(buffer, static_cast<std::size_t>(got));
        return Read::data;
    }
}

std::string ChildProcess::finish(bool kill) {
    finished_ = true;
    if (kill) ::kill(handles_->pid, SIGKILL);
    int status = 0;
    while (waitpid(handles_->pid, &status, 0) < 0) {
        if (errno != EINTR) return std::string("lost: ") + std::strerror(errno);
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = strsignal(signal);
        return "killed by signal " + std::to_string(signal) +
               (name != nullptr ? " (" + std::string(name) + ")" : std::string());
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return code == 0 ? std::string() : "exit status " + std::to_string(code);
}

ChildProcess::~ChildProcess() {
    if (!finished_) finish(true);
}

void ChildProcess::end_quietly_on_a_crash() {
    // A crash ends the process by its signal already; it leaves no core
    // file among the user's files.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
}

void ChildProcess::write_to_parent(const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t wrote = write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) _exit(1);  // the parent has gone
        written += static_cast<std::size_t>(wrote);
    }
}

#endif

ChildProcess::ChildProcess(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

}  // namespace zq::course
