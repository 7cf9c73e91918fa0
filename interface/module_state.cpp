#include "interface/module_state.h"

#include <cstdlib>

namespace zq {

constinit ModuleState module_state{};

void reset_module_state() {
    ModuleState& s = module_state;
    if (s.frame_names != nullptr) {
        for (int i = 0; i < s.entry_count; ++i) std::free(s.frame_names[i]);
    }
    std::free(s.frame_names);
    std::free(s.frame_values);
    std::free(s.name_table);
    s = ModuleState{};
}

}  // namespace zq
