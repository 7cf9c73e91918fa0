// The process of its own in which the tool runs a module file: it loads the
// module and answers the tool's requests (module_protocol.h) by asking the
// module's exports, through the tool's bounds, until the tool closes the
// channel. Before each call into the module it writes the call down where
// the tool reads it, so that a crash, a hang or an early end is named by
// the call that did it.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_MODULE_SERVER_H
#define ZQ_ANM_TOOLS_COURSE_IO_MODULE_SERVER_H

#include <string>
#include <vector>

namespace zq::course {

// `words`: the hidden option and the two words after it; the exit status.
int serve_module(const std::vector<std::string>& words);

}  // namespace zq::course

#endif
