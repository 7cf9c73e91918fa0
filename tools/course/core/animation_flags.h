// The likely mistakes in an animation's steps, found from the storyboard: a
// step that left its walk, a part that stood still and then moves a pixel or
// three, a part that runs beside the line it drew before, a picture on
// another part's path or out of its part's order, a delay that breaks the
// course's rhythm, a value outside the stated ranges. The course has a few on
// purpose; a list of them, each with its reason, keeps them from counting.
#ifndef ZQ_ANM_TOOLS_COURSE_ANIMATION_FLAGS_H
#define ZQ_ANM_TOOLS_COURSE_ANIMATION_FLAGS_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/course/core/storyboard.h"

namespace zq::course {

// Places of one path at most this far apart, yet not the same, are flagged.
inline constexpr double near_places_distance = 3.0;

enum class FlagKind {
    slip,          // a step where its walk does not put it
    near_places,   // a part that stood still moves 1 to 3 px
    off_path,      // a stretch beside the line its path or picture drew before
    track,         // a picture on another part's path
    order,         // a picture out of the order its part's pictures first showed in
    between,       // a delay between the moves' range and the holds'
    no_hold,       // a phase without its closing hold: two phases run into one
    uneven,        // a delay unlike the rest of its run
    out_of_range,  // a value outside the public header's ranges
};

struct Flag {
    FlagKind kind = FlagKind::slip;
    int first = 0;  // the steps flagged, indexes into the steps
    int last = 0;
    std::string text;  // Latin-1 like the file names; what is wrong, with the picture and position
    std::string reason;  // why the course has it on purpose; empty when it counts
};

// Every kind, in the order of the enumeration.
inline constexpr FlagKind flag_kinds[] = {
    FlagKind::slip,    FlagKind::near_places, FlagKind::off_path,
    FlagKind::track,   FlagKind::order,       FlagKind::between,
    FlagKind::no_hold, FlagKind::uneven,      FlagKind::out_of_range};

// The word for a kind in the list of expected flags and in messages.
const char* flag_name(FlagKind kind);

// In step order; a step may have flags of several kinds. `course` holds the
// steps of every animation of the course (this one among them, or not): a
// combined animation plays some of them one after another, each closing on
// its own hold.
std::vector<Flag> find_flags(const std::vector<PreviewStep>& steps, const Storyboard& board,
                             std::span<const std::vector<PreviewStep>> course = {});

// A flag the course raises on purpose: the animation ("[33a]", or "#0" for
// one without a title key), the kind, the step it flags (from 1), and why.
struct ExpectedFlag {
    std::string animation;
    FlagKind kind = FlagKind::slip;
    int step = 0;
    std::string reason;
    int line = 0;  // in the list
};

// The list's lines: "ANIMATION KIND:STEP REASON"; "# " starts a comment.
// Throws std::runtime_error naming the line of a malformed one.
std::vector<ExpectedFlag> parse_expected_flags(std::string_view text);

// Gives the flag of `animation` that each entry names (its kind, flagged
// from its step) the entry's reason; answers the entries of `animation` that
// name no such flag.
std::vector<ExpectedFlag> excuse_expected(std::vector<Flag>& flags, const std::string& animation,
                                          const std::vector<ExpectedFlag>& expected);

}  // namespace zq::course

#endif
