// Small text helpers for the module's NUL-terminated texts, usable both at
// run time and in the compile-time checks of the course content.
#ifndef ZQ_ANM_CATALOGUE_TEXT_H
#define ZQ_ANM_CATALOGUE_TEXT_H

namespace zq {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int text_length(const char* text) {
    int n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

constexpr bool same_text(const char* a, const char* b) {
    int i = 0;
    while (a[i] != '\0' && a[i] == b[i]) ++i;
    return a[i] == b[i];
}

}  // namespace zq

#endif
