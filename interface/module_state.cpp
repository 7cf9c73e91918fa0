#include "interface/module_state.h"

namespace zq {

constinit ModuleState module_state{};

void reset_module_state() {
    frameindex::free_index(&module_state.frame_index);
    module_state = ModuleState{};
}

}  // namespace zq
