// The course's rhythm: how long a step of an animation stays on the stage.
// A moving part shows each step briefly; a hold shows the state a phase
// reaches long enough for the teacher to talk it over, and every phase ends
// on one. Nothing lies between the two ranges. The content is built to these
// rules (animation_building.h), and the course tool judges a module's answers
// by them, so they live here alone, on nothing but the public header.
#ifndef ZQ_ANM_CATALOGUE_ANIMATION_RHYTHM_H
#define ZQ_ANM_CATALOGUE_ANIMATION_RHYTHM_H

#include <cstdint>

#include "zq_anm/course_module.h"

namespace zq::rhythm {

// Delays of the steps that move a part: from the range's low end to this.
inline constexpr std::int32_t longest_motion_delay = 3;
// Delays of the holds a phase ends on: from this to the range's high end.
inline constexpr std::int32_t shortest_hold = 15;

static_assert(ZQ_ANM_STEP_DELAY_MIN <= longest_motion_delay &&
              longest_motion_delay < shortest_hold && shortest_hold <= ZQ_ANM_STEP_DELAY_MAX);

constexpr bool is_motion_delay(std::int32_t delay) {
    return delay >= ZQ_ANM_STEP_DELAY_MIN && delay <= longest_motion_delay;
}
constexpr bool is_hold(std::int32_t delay) {
    return delay >= shortest_hold && delay <= ZQ_ANM_STEP_DELAY_MAX;
}

}  // namespace zq::rhythm

#endif
