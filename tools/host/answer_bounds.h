// How much of a module's answers a caller reads: no more than the course can
// hold, so that a broken or hostile module cannot make the caller run or grow
// without end. A run cut off at one of these bounds is a fault of the module.
#ifndef ZQ_ANM_TOOLS_HOST_ANSWER_BOUNDS_H
#define ZQ_ANM_TOOLS_HOST_ANSWER_BOUNDS_H

#include <cstddef>
#include <string>

#include "zq_anm/course_module.h"

namespace zq::host {

// The longest list of entries: every entry of the catalogue, which a search
// finds at most once each. Title and page runs are shorter still.
inline constexpr int longest_list = ZQ_ANM_TOPIC_PAGE_COUNT + ZQ_ANM_EXAMPLE_PAGE_COUNT +
                                    ZQ_ANM_CHAPTER_VIDEO_COUNT + ZQ_ANM_ANIMATION_COUNT;

// The most deliveries of one animation, repetitions included. The course's
// longest plays 602; this leaves room for a course that grows.
inline constexpr int longest_animation = 4096;

inline constexpr std::size_t longest_text = ZQ_ANM_LONGEST_TEXT;

// Why a caller stopped reading a run before the module ended it.
enum class Cutoff {
    none,
    endless,     // it went on past the bound of its kind
    long_text,   // an answer's text was longer than longest_text
    null_title,  // an answer of 1 left a title it owes null
    null_file,   // an answer of 1 left its file name null
};

// "stopped after 276 entries: the module never answered 0", for a note or a
// message; `count` is how many were read, `unit` names them ("entries").
inline std::string describe(Cutoff cut, std::size_t count, const std::string& unit) {
    switch (cut) {
        case Cutoff::none:
            break;
        case Cutoff::endless:
            return "stopped after " + std::to_string(count) + " " + unit +
                   ": the module never answered 0";
        case Cutoff::long_text:
            return "stopped at answer " + std::to_string(count) + ": it holds a text longer than " +
                   std::to_string(longest_text) +
                   " bytes, more than any of the course (shown cut off)";
        case Cutoff::null_title:
        case Cutoff::null_file:
            return "stopped at answer " + std::to_string(count) +
                   ": the module answered 1 but left " +
                   (cut == Cutoff::null_title ? "the title" : "the file name") +
                   " null, a broken answer (shown empty)";
    }
    return {};
}

}  // namespace zq::host

#endif
