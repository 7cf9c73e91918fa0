// A stand-in course module with a tiny, fixed course, for testing the course
// tool's browsing on answers known in advance, including answers a finished
// module never gives: example pages that answer 0 at once and an animation
// whose section repeats for ever.
//
// Built again as hostile stand-ins, each with one definition:
//   ZQ_FAKE_ENDLESS     every list and run goes on for ever, never repeating
//   ZQ_FAKE_HUGE_TEXTS  every title is 200 KB long
//   ZQ_FAKE_CRASH       DLLGetTitle crashes for animations
//   ZQ_FAKE_HANG        DLLGetTitle never returns for animations
//   ZQ_FAKE_NULL_TEXTS  answers of 1 that leave a title or a file name null:
//                       DLLGetTitle the title of topic page 1 and every
//                       animation's file, DLLGetNextTPC every file of topic
//                       group 4 and every other title, DLLGetANM every
//                       page's title and the file of animation step 2
//   ZQ_FAKE_HOSTILE     misbehaves as the environment variable
//                       ZQ_FAKE_MISBEHAVE says, read as it loads:
//                       "crashed:WHERE", "hung:WHERE", "ended:WHERE" (ends
//                       the process with status 0) with WHERE "load" or an
//                       export's name, in the words the tool reports them
//                       with; "overrun:WHERE" writes past the first
//                       out-parameter of DLLGetTitle, DLLGetANM or
//                       DLLGetNextTPC; "extreme" gives every animation step
//                       x INT_MIN, y INT_MAX and delay INT_MAX; "control"
//                       puts ESC and BEL into the animations' titles
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "zq_anm/course_module.h"

namespace {

struct Page {
    const char* title;
    const char* file;
    int topic;
};

const Page topic_pages[] = {
    {"[1] Torno", "Q3E001.CMP", 1},
    {"[4.1] V\xE1lvula de presi\xF3n", "Q3E004A.CMP", 4},
    // "€" and a byte that stands for no character in Windows-1252.
    {"[4.2] Bomba de 5 \x80\x81", "Q3E004B.CMP", 4},
    {"[6] Pe\xF1"
     "a",
     "PE\xD1"
     "A.CMP",
     6},
};
const Page chapter_videos[] = {
    {"[1] Cap\xEDtulo uno", "CHAP01.AVI", 1},
    {"[7] Cap\xEDtulo siete", "CHAP07.AVI", 7},
};
// Animation 0 plays its two pictures three times; animation 1 never ends.
const Page animations[] = {
    {"[28a] Animaci\xF3n", "Q3E028.CMP", 28},
    {"[29a] Sin fin", "Q3E029.CMP", 29},
};
const char* const pictures[2][2] = {{"Q3D02801.CMP", "Q3D02802.CMP"},
                                    {"Q3D02901.CMP", "Q3D02902.CMP"}};

#ifdef ZQ_FAKE_HUGE_TEXTS
const char* huge_title() {
    static const std::string title = "[1] " + std::string(200 * 1024, 'A');
    return title.c_str();
}
#endif

#ifdef ZQ_FAKE_CRASH
// Read at run time, so that the compiler cannot see the null pointer.
int* volatile nowhere = nullptr;
#endif

// A store through a null pointer crashes for real, also in a sanitized
// build, whose checks would otherwise end the process first.
#ifdef __GNUC__
#define ZQ_FAKE_CRASHES_FOR_REAL __attribute__((no_sanitize("undefined")))
#else
#define ZQ_FAKE_CRASHES_FOR_REAL
#endif

// The hostile behaviours, for the animation questions that only an
// initialised module answers: the tool asks those after loading it.
ZQ_FAKE_CRASHES_FOR_REAL void misbehave_for_animations() {
#ifdef ZQ_FAKE_CRASH
    *nowhere = 1;
#endif
#ifdef ZQ_FAKE_HANG
    for (;;) {
#ifdef _WIN32
        Sleep(INFINITE);
#else
        pause();
#endif
    }
#endif
}

#ifdef ZQ_FAKE_HOSTILE
struct Misbehaviour {
    std::string what;
    std::string where;
};

const Misbehaviour& misbehaviour() {
    static const Misbehaviour chosen = [] {
        const char* set = std::getenv("ZQ_FAKE_MISBEHAVE");
        const std::string text = set != nullptr ? set : "";
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) return Misbehaviour{text, ""};
        return Misbehaviour{text.substr(0, colon), text.substr(colon + 1)};
    }();
    return chosen;
}

bool chosen(const char* what, const char* where = "") {
    return misbehaviour().what == what && misbehaviour().where == where;
}

int* volatile nowhere = nullptr;

// Crashes, hangs or ends the process when told to do so `where`.
ZQ_FAKE_CRASHES_FOR_REAL void misbehave_in(const char* where) {
    if (chosen("crashed", where)) *nowhere = 1;
    if (chosen("ended", where)) std::_Exit(0);
    while (chosen("hung", where)) {
#ifdef _WIN32
        Sleep(INFINITE);
#else
        pause();
#endif
    }
}

// While the module is being loaded, before any export is called.
struct AtLoad {
    AtLoad() { misbehave_in("load"); }
} at_load;

// An animation title with a terminal's escape and a bell in it.
const char* const control_title = "[28a] \x1B[31mRojo\x07";
#define ZQ_FAKE_MISBEHAVE_IN(where) misbehave_in(where)
#else
#define ZQ_FAKE_MISBEHAVE_IN(where)
#endif

bool initialised = false;
int loop_counter = -1;

struct Hit {
    const Page* page;
    int kind;
    int index;
};
std::vector<Hit> hits;
std::size_t next_hit = 0;

bool listed(const std::vector<int>& topics, int topic) {
    for (const int t : topics) {
        if (t == topic) return true;
    }
    return false;
}

}  // namespace

extern "C" int ZQ_ANM_CALL DLLInitANM(const char* indexPath) {
    ZQ_FAKE_MISBEHAVE_IN("DLLInitANM");
    if (initialised) return 1;
    std::FILE* file = indexPath != nullptr ? std::fopen(indexPath, "rb") : nullptr;
    if (file == nullptr) return 0;
    std::fclose(file);
    initialised = true;
    return 1;
}

// The same stand-in with five of the six entry points, for the tool's
// report of a module that lacks one.
#ifndef ZQ_FAKE_WITHOUT_OPEN_FRAME
extern "C" int ZQ_ANM_CALL DLLOpenFrame(const char*) {
    ZQ_FAKE_MISBEHAVE_IN("DLLOpenFrame");
    return -1;
}
#endif

extern "C" int ZQ_ANM_CALL DLLGetTitle(int kind, int index, const char** title, const char** file) {
    if (kind == KIND_ANIMATION) misbehave_for_animations();
    ZQ_FAKE_MISBEHAVE_IN("DLLGetTitle");
#ifdef ZQ_FAKE_HOSTILE
    if (chosen("overrun", "DLLGetTitle")) title[1] = nullptr;
#endif
#ifdef ZQ_FAKE_ENDLESS
    *title = "[1] Sin fin";
    *file = index % 2 == 0 ? "Q3E001.CMP" : "Q3E002.CMP";
    return 1;
#endif
#ifdef ZQ_FAKE_HUGE_TEXTS
    if (index >= 0 && index < 4) {
        *title = huge_title();
        *file = huge_title();
        return 1;
    }
#endif
    const Page* page = nullptr;
    if (kind == KIND_TOPIC_PAGE && index >= 0 && index < 4) page = &topic_pages[index];
    if (kind == KIND_ANIMATION && initialised && index >= 0 && index < 2) page = &animations[index];
    if (page == nullptr) return 0;
    *title = page->title;
    *file = page->file;
#ifdef ZQ_FAKE_HOSTILE
    if (kind == KIND_ANIMATION && chosen("control")) *title = control_title;
#endif
#ifdef ZQ_FAKE_NULL_TEXTS
    if (kind == KIND_TOPIC_PAGE && index == 1) *title = nullptr;
    if (kind == KIND_ANIMATION) *file = nullptr;
#endif
    return 1;
}

extern "C" int ZQ_ANM_CALL DLLGetANM(int kind, int index, int* cursor, const char** title,
                                     const char** file, int* x, int* y, int* delay) {
    ZQ_FAKE_MISBEHAVE_IN("DLLGetANM");
#ifdef ZQ_FAKE_HOSTILE
    if (chosen("overrun", "DLLGetANM")) cursor[1] = 0;
#endif
    *title = nullptr;
    *x = *y = *delay = 0;
#ifdef ZQ_FAKE_ENDLESS
    // A cursor that only grows: no pass ever starts again. Pages have titles.
    if (kind != KIND_ANIMATION) *title = "[1] Sin fin";
    *file = "Q3D00101.CMP";
    *x = ++*cursor % 500;
    *y = 40;
    return 1;
#endif
#ifdef ZQ_FAKE_HUGE_TEXTS
    *title = huge_title();
    *file = huge_title();
    ++*cursor;
    return 1;
#endif
    if (kind == KIND_EXAMPLE_PAGE) return 0;
    if (kind == KIND_TOPIC_PAGE) {
        const int at = index + *cursor;
        if (index < 0 || at >= 4 || topic_pages[at].topic != topic_pages[index].topic) return 0;
        *title = topic_pages[at].title;
        *file = topic_pages[at].file;
#ifdef ZQ_FAKE_NULL_TEXTS
        *title = nullptr;
#endif
        ++*cursor;
        return 1;
    }
    if (!initialised || index < 0 || index > 1) return 0;
    if (*cursor == 0) {
        loop_counter = -1;
        *file = animations[index].file;
        ++*cursor;
        return 1;
    }
    if (*cursor == 3) {  // the loop step: back to step 1
        if (loop_counter < 0) loop_counter = 2;
        *cursor = 1;
        if (index == 0 && --loop_counter < 0) return 0;
    }
    *file = pictures[index][*cursor - 1];
#ifdef ZQ_FAKE_NULL_TEXTS
    if (*cursor == 2) *file = nullptr;
#endif
    *x = 10 * *cursor;
    *y = 40;
    *delay = 3;
#ifdef ZQ_FAKE_HOSTILE
    if (chosen("extreme")) {
        *x = INT_MIN;
        *y = INT_MAX;
        *delay = INT_MAX;
    }
#endif
    ++*cursor;
    return 1;
}

extern "C" int ZQ_ANM_CALL DLLGetNextTPC(int topicGroup, int continueSearch, const char** title,
                                         const char** file, int* kind, int* index) {
    ZQ_FAKE_MISBEHAVE_IN("DLLGetNextTPC");
#ifdef ZQ_FAKE_HOSTILE
    if (chosen("overrun", "DLLGetNextTPC")) index[1] = 0;
#endif
    if (continueSearch == 0) {
        std::vector<int> topics;
        if (topicGroup == 0) {
            topics = {1, 4, 28};
        } else if (topicGroup == 3) {
            topics = {6, 29};
        } else if (topicGroup < 0 || topicGroup > 4) {
            // The caller's list of 32-bit topic numbers, ended by a negative one.
            for (auto* at = reinterpret_cast<const std::int32_t*>(title); *at >= 0; ++at) {
                topics.push_back(*at);
            }
        }
        hits.clear();
        next_hit = 0;
        if (topicGroup == 4) {
            for (int i = 0; i < 2; ++i) hits.push_back({&chapter_videos[i], KIND_CHAPTER_VIDEO, i});
        }
        for (int i = 0; i < 4; ++i) {
            if (listed(topics, topic_pages[i].topic)) hits.push_back({&topic_pages[i], 2, i});
        }
        for (int i = 0; initialised && i < 2; ++i) {
            if (listed(topics, animations[i].topic)) hits.push_back({&animations[i], 1, i});
        }
    }
#ifdef ZQ_FAKE_ENDLESS
    *title = "[1] Sin fin";
    *file = "Q3E001.CMP";
    *kind = KIND_TOPIC_PAGE;
    *index = 0;
    return 1;
#endif
#ifdef ZQ_FAKE_HUGE_TEXTS
    *title = huge_title();
    *file = huge_title();
    *kind = KIND_CHAPTER_VIDEO;
    *index = 0;
    return 1;
#endif
    if (next_hit >= hits.size()) return 0;
    const Hit& hit = hits[next_hit++];
    *title = hit.page->title;  // over the caller's list, for a caller list
    *file = hit.page->file;
    *kind = hit.kind;
    *index = hit.index;
#ifdef ZQ_FAKE_NULL_TEXTS
    if (topicGroup == 4) {
        *file = nullptr;
    } else {
        *title = nullptr;
    }
#endif
    return 1;
}

extern "C" int ZQ_ANM_CALL DLLGetContextHelp(const char* helpKey) {
    ZQ_FAKE_MISBEHAVE_IN("DLLGetContextHelp");
    if (helpKey == nullptr) return -1;
    if (std::strcmp(helpKey, "4.1") == 0) return 526;
    if (std::strcmp(helpKey, "28a") == 0) return 557;
    return -1;
}
