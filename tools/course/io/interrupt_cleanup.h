// Files that must not outlive an interrupted run: a half-written temporary
// file beside the output, a temporary index. Ctrl-C, SIGTERM and SIGHUP (on
// Windows Ctrl-C, Ctrl-Break and the console closing) remove them before
// the tool ends as it would have without them.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_INTERRUPT_CLEANUP_H
#define ZQ_ANM_TOOLS_COURSE_IO_INTERRUPT_CLEANUP_H

#include <cstddef>
#include <filesystem>

namespace zq::course {

// While it lives, an interrupt removes the file at `path`.
class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(const std::filesystem::path& path);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

private:
    std::size_t slot_;
};

}  // namespace zq::course

#endif
