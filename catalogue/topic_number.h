// The topic number of a title: the decimal number that starts at the title's
// second character ("[25.1] ..." gives 25; "-- Title XR 430 --" gives 0).
#ifndef ZQ_ANM_CATALOGUE_TOPIC_NUMBER_H
#define ZQ_ANM_CATALOGUE_TOPIC_NUMBER_H

#include <cstdint>

#include "catalogue/text.h"

namespace zq {

// The ordinary decimal-to-long conversion: leading white space skipped, an
// optional sign, digits up to the first non-digit, 0 when there are none. It
// saturates at the 32-bit limits, which no title of the course comes near.
// Usable at compile time, so static titles can have their numbers computed
// before the module ever runs.
constexpr std::int32_t topic_number(const char* title) {
    const char* p = title + 1;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::int64_t value = 0;
    for (; is_digit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT32_MAX + std::int64_t{1}) value = INT32_MAX + std::int64_t{1};
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}

}  // namespace zq

#endif
