// What the child of verify writes to its parent: one line per item, its
// first byte the kind (verify_child.cpp).
#ifndef ZQ_ANM_TOOLS_COURSE_COMMANDS_VERIFY_PROTOCOL_H
#define ZQ_ANM_TOOLS_COURSE_COMMANDS_VERIFY_PROTOCOL_H

#include <cstddef>
#include <string>

namespace zq::course::verify_protocol {

// The hidden first argument that makes the tool the child.
inline constexpr const char* child_option = "--answer-as-verify-child";

inline constexpr char question = '?';
inline constexpr char listing_line = '=';
inline constexpr char failure = '!';
inline constexpr char complete = '.';

// No line of a sound child is longer: texts are bounded (answer_bounds.h).
inline constexpr std::size_t longest_line = 64 * 1024;

}  // namespace zq::course::verify_protocol

// The child's work: answers as above on standard output; its exit status.
namespace zq::course {
int verify_child(const std::string& module_path);
}

#endif
