/*
 * Defines the shared module state, constant-initialised before any exported call runs.
 */
#include "interface/state/module_state.h"

namespace zq {

constinit ModuleState module_state{};

}  // namespace zq
