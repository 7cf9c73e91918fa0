// This program run again as a child process whose standard output comes back
// through a pipe: for work that may crash or never end (running a module file
// nobody vouches for), which must not take the tool down with it.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_CHILD_PROCESS_H
#define ZQ_ANM_TOOLS_COURSE_IO_CHILD_PROCESS_H

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zq::course {

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Starts this program with `arguments` (UTF-8); null with `error` set when
    // it cannot.
    static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments,
                                               std::string& error);
    // Kills the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    enum class Read { data, end, timeout };
    // Appends what the child has written to `into`, waiting for it until
    // `deadline` at the latest; `end` once the child closed its output.
    Read read(std::string& into, Clock::time_point deadline);

    // Waits for the child to end, killing it first with `kill`. Empty when it
    // exited with status 0, else how it ended ("killed by signal 11
    // (Segmentation fault)", "exception 0xC0000005", "exit status 3").
    std::string finish(bool kill);

    // In the child, before it runs anything that may crash: a crash ends the
    // process at once, with no dialog or debugger waiting for a person.
    static void end_quietly_on_a_crash();
    // In the child: writes `bytes` to standard output unbuffered, so that
    // they reach the parent even if the next call crashes.
    static void write_to_parent(const std::string& bytes);

private:
    struct Handles;
    explicit ChildProcess(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
    bool finished_ = false;
};

}  // namespace zq::course

#endif
