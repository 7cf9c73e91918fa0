// The host side of the module's enumerations, written once for the course
// tool, the golden catalogue listing and the benchmarks: each loop asks the
// exports the way the player does, one item per call, and stops where the
// module says 0. Each run is bounded where it is read (answer_bounds.h), so
// that a broken module cannot hang its caller or fill its memory; `cut` then
// tells why it ended.
//
// Texts are the module's own pointers (Windows-1252 bytes, or null), valid
// as long as the module stays loaded. Read them through bounded_text: a run
// whose text is too long, or null where the answer owes one (every title and
// file name but an animation step's title), ends at that item, which is kept.
#ifndef ZQ_ANM_TOOLS_HOST_MODULE_CLIENT_H
#define ZQ_ANM_TOOLS_HOST_MODULE_CLIENT_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/host/answer_bounds.h"
#include "tools/host/module_file.h"

namespace zq::host {

template <typename Item>
struct Run {
    std::vector<Item> items;
    Cutoff cut = Cutoff::none;  // the bounds ended it, not the module
    int end_cursor = 0;         // DLLGetANM runs: the cursor as the last call left it
};

// One catalogue entry: a title, a search hit.
struct Entry {
    const char* title = nullptr;
    const char* file = nullptr;
    int kind = 0;
    int index = 0;
};

// One delivery of DLLGetANM: a page of a run or a step of an animation.
struct Delivery {
    const char* title = nullptr;
    const char* file = nullptr;
    int x = 0;
    int y = 0;
    int delay = 0;
    int cursor = 0;  // as the call left it
};

// A module's text as a caller may hold it: at most longest_text bytes, ""
// for null. Never reads further than one byte past the bound.
std::string bounded_text(const char* text);
// Whether a module's text is longer than longest_text.
bool too_long(const char* text);

// The key of a course title: "28a" of "[28a] ...", "111.3" of "[111.3] ...";
// empty for a title without one (and for null).
std::string title_key(const char* title);

// DLLGetTitle for index 0, 1, 2, ... up to the first 0 (whose index is then
// items.size()).
Run<Entry> titles(const ModuleExports& api, int kind);

// DLLGetNextTPC over a topic group (0 to ZQ_ANM_TOPIC_GROUP_COUNT - 1),
// first call with the continue flag 0, then 1.
Run<Entry> topic_group(const ModuleExports& api, int group);

// DLLGetNextTPC over the caller's own topic numbers (at most
// ZQ_ANM_TOPIC_LIST_CAPACITY; the list is ended by -1 here).
Run<Entry> topic_list(const ModuleExports& api, std::span<const std::int32_t> topics);

// DLLGetANM with kind 2 or 3 from cursor 0: the pages of the topic at `index`.
Run<Delivery> page_run(const ModuleExports& api, int kind, int index);

// DLLGetANM with kind 1 from cursor 0: every step of an animation, the
// repetitions included, up to longest_animation.
Run<Delivery> animation_steps(const ModuleExports& api, int index);

}  // namespace zq::host

#endif
