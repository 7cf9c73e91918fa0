// The course's 65 animations: a title and a sequence of steps each.
#ifndef ZQ_ANM_CATALOGUE_ANIMATION_TABLE_H
#define ZQ_ANM_CATALOGUE_ANIMATION_TABLE_H

#include <array>
#include <cstdint>
#include <span>

#include "state_types/anim_step.h"
#include "zq_anm/course_module.h"

namespace zq {

inline constexpr std::int32_t animation_count = ZQ_ANM_ANIMATION_COUNT;

// The compiled course content, in position order.
struct AnimationDefinition {
    const char* title;
    std::span<const AnimStep> steps;
};
extern const AnimationDefinition course_animations[animation_count];

// The topic number of each animation's title, worked out at compile time
// (the title animation has none and reads 0).
extern const std::array<std::int32_t, animation_count> animation_topics;

// The background texts, each once: step 0 of every sequence names one of
// them. They are the catalogue's only writable texts, since the animation
// set-up rewrites them in place.
extern const std::span<char* const> background_texts;

// Installs the module's animation table from course_animations and turns the
// "D" at index 2 of every background file name into "E". Always answers 1.
int install_animations();

}  // namespace zq

#endif
