// Preloaded into zqcourse by command_line_cases.sh: the signal named by
// ZQ_TEST_SIGNAL arrives just as the tool puts its temporary file in place,
// the moment an interrupt leaves the most behind.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    if (const char* number = std::getenv("ZQ_TEST_SIGNAL")) std::raise(std::atoi(number));
    using Rename = int (*)(const char*, const char*);
    const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}
