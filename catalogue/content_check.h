// Stopping the build from the compile-time checks of the course content.
#ifndef ZQ_ANM_CATALOGUE_CONTENT_CHECK_H
#define ZQ_ANM_CATALOGUE_CONTENT_CHECK_H

#include <cstddef>

namespace zq {

// Called inside a constant evaluation, it ends it, so the build stops; the
// compiler's notes show the call with the rule, the title of the entry or
// animation that breaks it (or its place in its table) and the step.
constexpr void broken(const char* rule, [[maybe_unused]] const char* title,
                      [[maybe_unused]] std::size_t step = 0) {
    if (rule != nullptr) throw rule;
}

}  // namespace zq

#endif
