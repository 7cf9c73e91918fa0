// Files as the tool uses them: whole reads with a size cap, safe writes,
// temporary files. Paths are UTF-8 text (the command line's, see main.cpp).
// The path "-" is standard input for reading and standard output for writing.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_FILES_H
#define ZQ_ANM_TOOLS_COURSE_IO_FILES_H

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/course/io/interrupt_cleanup.h"

namespace zq::course {

std::filesystem::path path_from_utf8(const std::string& utf8);
std::string utf8_from_path(const std::filesystem::path& path);

struct FileContents {
    std::vector<unsigned char> bytes;  // at most the cap
    std::size_t size = 0;              // the whole file's size when known, else bytes.size()
    std::string error;                 // empty when the file could be read
};

inline constexpr char standard_stream[] = "-";

// Reads at most `cap` bytes from the start of the file ("-": standard input).
FileContents read_file(const std::string& path, std::size_t cap);

// Why the tool must not write `output`, or empty when it may: standard
// output that is a terminal, or the very file (through any link) of one of
// the `inputs`, which writing would destroy.
std::string refuse_output(const std::string& output, const std::vector<std::string>& inputs);

// Writes `bytes` to `output`. A regular file (a symlink's final target, not
// the link) is replaced in one step by a temporary file in its folder that
// keeps the old file's permissions, so it is either the old or the whole new
// file. Anything else that exists (a FIFO, a device) is written through, as
// "-o /dev/null" means "check only". "-" is standard output. Returns an
// error message, empty on success.
std::string write_output(const std::string& output, std::span<const unsigned char> bytes);

// "standard output" for "-", else the path.
std::string shown_output(const std::string& output);
// What a command says about its work: on standard error when standard
// output carries the written file itself.
void print_beside(const std::string& output, const std::string& text);

// A file of its own, newly created, in the temporary folder (TMPDIR, else
// the system's), readable by this user only; removed when this goes away,
// and when the run is interrupted.
class TemporaryFile {
public:
    // Creates it with these contents; check error() afterwards.
    TemporaryFile(const std::string& stem, std::span<const unsigned char> bytes);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& error() const { return error_; }
    // The path as the module's own fopen needs it (the system's narrow code
    // page on Windows).
    std::string native_path() const;
    std::string path() const { return utf8_from_path(path_); }
    void remove();

private:
    std::filesystem::path path_;
    std::string error_;
    std::optional<RemovedOnInterrupt> removed_on_interrupt_;
};

// What stands at `path` when it is there and is no regular file ("a FIFO",
// which a loader would wait on for ever, "a folder", "a device"), else
// empty: a missing file is left to whoever opens it, who says so in their
// own words.
std::string not_a_regular_file(const std::filesystem::path& path);

// A UTF-8 path as the module's fopen takes it: the same bytes elsewhere, the
// ANSI code page on Windows. Nothing when Windows cannot spell it that way.
std::optional<std::string> module_path_text(const std::filesystem::path& path);

}  // namespace zq::course

#endif
