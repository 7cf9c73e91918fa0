#include "tools/course/io/interrupt_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zq::course {
namespace {

#ifdef _WIN32
using PathCharacter = wchar_t;
#else
using PathCharacter = char;
#endif

// The handler may only read fixed storage: a few paths at once are all the
// tool ever has (the output's temporary file, a temporary index).
constexpr std::size_t slot_count = 4;
constexpr std::size_t longest_path = 4096;
constexpr std::size_t no_slot = slot_count;

struct Slot {
    PathCharacter path[longest_path];
    std::atomic<bool> used;
};
Slot slots[slot_count];

void remove_registered_files() {
    for (Slot& slot : slots) {
        if (!slot.used.load()) continue;
#ifdef _WIN32
        DeleteFileW(slot.path);
#else
        unlink(slot.path);
#endif
    }
}

#ifdef _WIN32
BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            remove_registered_files();
            break;
        default:
            break;
    }
    return FALSE;  // then the system ends the tool as it always would
}

void install_handlers() {
    SetConsoleCtrlHandler(on_console_event, TRUE);
}
#else
constexpr int interrupts[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_interrupt(int signal_number) {
    remove_registered_files();
    // Ended by the signal itself, as the shell expects: the default action
    // runs once the handler returns.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void install_handlers() {
    for (const int signal_number : interrupts) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        // nohup and the like ask for an interrupt to be ignored: it stays so.
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        sigemptyset(&action.sa_mask);
        for (const int other : interrupts) sigaddset(&action.sa_mask, other);
        sigaction(signal_number, &action, nullptr);
    }
}
#endif

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::filesystem::path& path) : slot_(no_slot) {
    static const bool installed = (install_handlers(), true);
    (void)installed;
    const auto& text = path.native();
    if (text.size() >= longest_path) return;
    for (std::size_t i = 0; i < slot_count; ++i) {
        if (slots[i].used.load()) continue;
        std::memcpy(slots[i].path, text.c_str(), (text.size() + 1) * sizeof(PathCharacter));
        slots[i].used.store(true);
        slot_ = i;
        return;
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    if (slot_ != no_slot) slots[slot_].used.store(false);
}

}  // namespace zq::course
