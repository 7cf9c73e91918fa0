#include "interface/module_state.h"

namespace zq {

constinit ModuleState module_state{};

}  // namespace zq
