/*
 * Frees the frame index first, since resetting the state drops the pointers it frees.
 */
#include "testing/module_reset.h"

#include "frameindex/reader/index_reader.h"
#include "interface/state/module_state.h"

namespace zq {

void reset_module_state() {
    frameindex::free_index(&module_state.frame_index);
    module_state = ModuleState{};
}

}  // namespace zq
