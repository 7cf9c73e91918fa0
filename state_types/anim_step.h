// One step of an animation: what the catalogue's sequences are made of and
// what the module state points into once the animations are installed. It
// lives below both, so that the state needs nothing from the catalogue.
#ifndef ZQ_ANM_STATE_TYPES_ANIM_STEP_H
#define ZQ_ANM_STATE_TYPES_ANIM_STEP_H

#include <cstdint>

namespace zq {

// One record of an animation sequence. A sequence is: the background step
// (step 0), the image steps, one loop step (x < 0: jump target in y, repeat
// count in delay) and the end step (file "END").
struct AnimStep {
    const char* file;
    std::int32_t x;
    std::int32_t y;
    std::int32_t delay;
};

}  // namespace zq

#endif
