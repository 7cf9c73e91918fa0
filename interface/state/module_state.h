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

struct ModuleState {
    // Frame index with its name table, as loaded by DLLInitANM; empty until a
    // file loads.
    frameindex::LoadedIndex frame_index{};
    // What DLLOpenFrame searches: the names the walk over the name table
    // finds, built with the name table.
    frameindex::LookupIndex frame_lookup{};

    // Installed animations: empty until the animation set-up runs, which
    // DLLInitANM does right after loading the frame index.
    const char* animation_titles[ZQ_ANM_ANIMATION_COUNT] = {};
    const AnimStep* animation_sequences[ZQ_ANM_ANIMATION_COUNT] = {};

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

    // DLLInitANM has succeeded: the frame index is loaded and the animations
    // are installed. Until then the queries that need either answer as empty.
    bool initialised() const { return frame_index.slots != nullptr; }
};

extern constinit ModuleState module_state;

}  // namespace zq

#endif
