// The floor for stepping through an animation with DLLGetANM.
#ifndef ZQ_ANM_BENCH_BASELINES_DIRECT_PLAY_H
#define ZQ_ANM_BENCH_BASELINES_DIRECT_PLAY_H

#include <cstddef>
#include <cstdint>

#include "catalogue/animation_table.h"

namespace zq::bench {

// The floor: background, then the repeated section as often as the loop step
// says, read straight from the sequence.
template <typename Deliver>
void direct_play(int animation, Deliver&& deliver) {
    const auto steps = course_animations[animation].steps;
    std::size_t loop = 1;
    while (loop < steps.size() && steps[loop].x >= 0) ++loop;
    const AnimStep& jump = steps[loop];
    const auto first = static_cast<std::size_t>(jump.y);
    deliver(steps[0]);
    for (std::int32_t round = 0; round <= jump.delay; ++round) {
        for (std::size_t i = first; i < loop; ++i) deliver(steps[i]);
    }
}

}  // namespace zq::bench

#endif
