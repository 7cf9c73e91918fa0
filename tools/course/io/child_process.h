// This program run again as a child process, for work that may crash, hang
// or end the process (running a module file nobody vouches for), which must
// not take the tool down with it. The two talk over one channel, both ways,
// and share a small block of memory, which the parent still reads once the
// child has died.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_CHILD_PROCESS_H
#define ZQ_ANM_TOOLS_COURSE_IO_CHILD_PROCESS_H

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq::course {

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Starts this program with `arguments` (UTF-8) and two more words naming
    // its end of the channel and the `shared_size` bytes of shared memory
    // (ParentLink::attach takes them). The child's standard input is the
    // null device, its standard output and error the parent's standard
    // error: whatever it prints cannot mix with the parent's output. Null
    // with `error` set when it cannot start. The child does not outlive the
    // parent, however the parent ends.
    static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments,
                                               std::size_t shared_size, std::string& error);
    // Kills the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    enum class Io { done, end, timeout };
    // Appends what the child has sent to `into`, waiting for it until
    // `deadline` at the latest; `end` once the child closed the channel.
    Io read(std::string& into, Clock::time_point deadline);
    // Sends all of `bytes`; `end` when the child has gone.
    Io send(std::string_view bytes, Clock::time_point deadline);

    // The memory shared with the child, zeroed at the start.
    void* shared() const;

    // How the child ended.
    struct Ending {
        bool killed = false;   // by finish, at `kill_at`
        bool crashed = false;  // by a signal or an exception, not by exiting
        std::string how;       // "killed by signal 11 (Segmentation fault)", "exit status 3"
    };
    // Waits for the child to end, killing it at `kill_at` if it still runs.
    Ending finish(Clock::time_point kill_at);

private:
    struct Handles;
    explicit ChildProcess(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
    bool finished_ = false;
};

// The child's side of the channel.
class ParentLink {
public:
    // From the two words ChildProcess::start added; null with `error` set.
    static std::unique_ptr<ParentLink> attach(const std::string& channel, const std::string& shared,
                                              std::size_t shared_size, std::string& error);
    ~ParentLink();
    ParentLink(const ParentLink&) = delete;
    ParentLink& operator=(const ParentLink&) = delete;

    // Exactly `size` bytes; false once the parent has gone.
    bool read(void* into, std::size_t size);
    bool send(std::string_view bytes);
    void* shared() const;

    // Before anything that may crash: a crash ends the process at once, with
    // no dialog or debugger waiting for a person, and no core file.
    static void end_quietly_on_a_crash();
    // Ends the process now, running nothing more of the module (no unload
    // code, no exit handlers).
    [[noreturn]] static void end_now(int status);

private:
    struct Handles;
    explicit ParentLink(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace zq::course

#endif
