// Everything the module keeps between calls. The host player calls from one
// thread, so nothing here is locked; nothing is freed before the process ends.
#ifndef ZQ_ANM_INTERFACE_STATE_MODULE_STATE_H
#define ZQ_ANM_INTERFACE_STATE_MODULE_STATE_H

#include <cstdint>

#include "state_types/anim_step.h"
#include "state_types/loaded_index.h"
#include "state_types/lookup_slots.h"
#include "zq_anm/course_module.h"

namespace zq {

inline constexpr int caller_list_capacity = ZQ_ANM_TOPIC_LIST_CAPACITY;

// The animation table as the animation set-up installs it: slot i of both
// arrays is the animation at position i, its title and step 0 of its sequence.
struct AnimationTable {
    const char* titles[ZQ_ANM_ANIMATION_COUNT] = {};
    const AnimStep* sequences[ZQ_ANM_ANIMATION_COUNT] = {};
};

struct ModuleState {
    // Frame index with its name table, as loaded by DLLInitANM; empty until a
    // file loads.
    frameindex::LoadedIndex frame_index{};
    // What DLLOpenFrame searches: the names the walk over the name table
    // finds, built with the name table.
    frameindex::LookupIndex frame_lookup{};

    // Repetitions left in the animation being stepped; -1 when none is.
    std::int32_t loop_counter = -1;

    // Topic search: index of the next entry to test in each table.
    std::int32_t topic_page_cursor = 0;
    std::int32_t animation_cursor = 0;
    std::int32_t example_chapter_cursor = 0;

    // The caller's topic list of the current caller-list search, copied when
    // the search started so that titles stored over the caller's own list do
    // not change what the search looks for. Active while has_caller_list.
    bool has_caller_list = false;
    std::int32_t caller_list[caller_list_capacity + 1] = {};

    // An index file is loaded: the name table exists. DLLInitANM answers 1
    // at once from then on, and DLLOpenFrame has something to search.
    bool loaded() const { return frame_index.slots != nullptr; }

    // The animation set-up's one way in: installs the whole animation table.
    void install_animation_table(const AnimationTable& table) {
        animations_ = table;
        animations_installed_ = true;
    }

    // Whether the animation table is installed. Until it is, the queries that
    // read animations find none; afterwards every position below the
    // animation count has its title and its sequence.
    bool animations_installed() const { return animations_installed_; }
    const char* animation_title(int position) const { return animations_.titles[position]; }
    const AnimStep* animation_sequence(int position) const {
        return animations_.sequences[position];
    }

private:
    AnimationTable animations_{};
    bool animations_installed_ = false;
};

extern constinit ModuleState module_state;

}  // namespace zq

#endif
