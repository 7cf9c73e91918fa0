// The exit statuses of zqcourse, as every help page states them.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_EXIT_STATUS_H
#define ZQ_ANM_TOOLS_COURSE_CORE_EXIT_STATUS_H

namespace zq::course {

inline constexpr int exit_ok = 0;
inline constexpr int exit_problems = 1;
inline constexpr int exit_usage = 2;

}  // namespace zq::course

#endif
