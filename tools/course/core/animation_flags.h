// The likely mistakes in an animation's steps, found from the storyboard: a
// part that jumps inside its path, a part that stood still and then moves a
// pixel or three,
// a hold cut short, a value outside the stated ranges, a part that runs
// beside the line it drew before. The course has a few on purpose; a list of
// them, each with its reason, keeps them from counting.
#ifndef ZQ_ANM_TOOLS_COURSE_ANIMATION_FLAGS_H
#define ZQ_ANM_TOOLS_COURSE_ANIMATION_FLAGS_H

#include <string>
#include <string_view>
#include <vector>

#include "tools/course/core/storyboard.h"

namespace zq::course {

// Places of one path at most this far apart, yet not the same, are flagged.
inline constexpr double near_places_distance = 3.0;

enum class FlagKind { jump, near_places, short_hold, out_of_range, off_path };

struct Flag {
    FlagKind kind = FlagKind::jump;
    int first = 0;  // the steps flagged, indexes into the steps
    int last = 0;
    std::string text;  // Latin-1 like the file names; what is wrong, with the picture and position
    std::string reason;  // why the course has it on purpose; empty when it counts
};

// The word for a kind in the list of expected flags and in messages.
const char* flag_name(FlagKind kind);

std::vector<Flag> find_flags(const std::vector<PreviewStep>& steps, const Storyboard& board);

// A flag the course raises on purpose: the animation ("[33a]", or "#0" for
// one without a title key), the kind ("any" for every kind), the step it
// flags (from 1; 0 for any step), and why.
struct ExpectedFlag {
    std::string animation;
    std::string kind;
    int step = 0;
    std::string reason;
};

// The list's lines: "ANIMATION KIND[:STEP] REASON"; "# " starts a comment. Throws
// std::runtime_error naming the line of a malformed one.
std::vector<ExpectedFlag> parse_expected_flags(std::string_view text);

// Gives each flag of `animation` that the list expects its reason.
void excuse_expected(std::vector<Flag>& flags, const std::string& animation,
                     const std::vector<ExpectedFlag>& expected);

}  // namespace zq::course

#endif
