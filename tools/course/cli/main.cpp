// zqcourse: writes and checks the course module's index files and browses
// the course through the module's exports, as the player would.
//
// Command-line texts are UTF-8 inside the tool: Windows hands them over as
// UTF-16 (wmain), other systems as the bytes typed, read in the locale's
// encoding as the output is written in it (a Latin-1 terminal sends ñ as the
// byte 0xF1).
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tools/course/cli/command_line.h"
#include "tools/course/core/output.h"
#include "tools/course/io/module_protocol.h"
#include "tools/course/io/module_server.h"

namespace zq::course {
namespace {

// A run whose reader closed standard output ends as SIGPIPE ends it where
// there is one: quietly, with the status a POSIX shell gives for it.
constexpr int exit_reader_gone = 128 + 13;

// The command's exit status, unless what it printed never got out.
int run(const std::vector<std::string>& words) {
#ifdef SIGXFSZ
    // A file size limit then fails the write, which is reported and cleaned
    // up, instead of killing the tool half-way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    int status = exit_problems;
    try {
        // The hidden first argument of the process that runs the module.
        status = !words.empty() && words[0] == module_protocol::child_option
                     ? serve_module(words)
                     : run_command_line(words);
    } catch (const StandardOutputClosed&) {
        // Said nowhere: whoever closed the pipe wanted no more.
    } catch (const std::exception& error) {
        print_error(std::string("zqcourse: unexpected failure: ") + error.what() + "\n");
    } catch (...) {
        print_error("zqcourse: unexpected failure\n");
    }
    const std::string lost = close_standard_output();
    if (standard_output_reader_gone()) return exit_reader_gone;
    if (!lost.empty()) {
        print_error("zqcourse: cannot write standard output: " + lost + "\n");
        return status == exit_ok ? exit_problems : status;
    }
    return status;
}

}  // namespace
}  // namespace zq::course

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    try {
        for (int i = 1; i < argc; ++i) {
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
            std::string word(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), size, nullptr, nullptr);
            word.resize(word.size() - 1);
            words.push_back(std::move(word));
        }
    } catch (...) {
        std::fputs("zqcourse: out of memory\n", stderr);
        return zq::course::exit_problems;
    }
    return zq::course::run(words);
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> words;
    try {
        for (int i = 1; i < argc; ++i) {
            words.push_back(zq::course::decode_from(argv[i], zq::course::terminal_encoding()));
        }
    } catch (...) {
        std::fputs("zqcourse: out of memory\n", stderr);
        return zq::course::exit_problems;
    }
    return zq::course::run(words);
}
#endif
