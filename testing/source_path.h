// Paths in the source tree that a test program reads (the golden files'
// folder, the catalogue listing). The build compiles them in; an environment
// variable of the same name, where set, takes precedence. The Windows test
// programs are given them that way: under Wine a path reaches a program
// through its environment or command line in the form that program's file
// functions take back, whatever the locale, while UTF-8 text compiled into
// it names another file when the path holds letters beyond ASCII.
#ifndef ZQ_ANM_TESTING_SOURCE_PATH_H
#define ZQ_ANM_TESTING_SOURCE_PATH_H

#include <cstdlib>
#include <string>

namespace zq::test {

inline std::string source_path(const char* variable, const char* compiled) {
    const char* given = std::getenv(variable);
    return given != nullptr && *given != '\0' ? given : compiled;
}

}  // namespace zq::test

#endif
