// The module as at load again, for tests: it frees what DLLInitANM loaded, so
// it sits above the state, beside the loading it undoes.
#include "frameindex/index_reader.h"
#include "interface/module_state.h"

namespace zq {

void reset_module_state() {
    frameindex::free_index(&module_state.frame_index);
    module_state = ModuleState{};
}

}  // namespace zq
