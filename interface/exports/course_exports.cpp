// The six functions the player calls, each handing the call to the part of
// the module that answers it.
#include "catalogue/animation_table.h"
#include "frameindex/lookup/frame_index.h"
#include "interface/state/module_state.h"
#include "queries/help_index.h"
#include "queries/title_queries.h"
#include "queries/topic_search.h"
#include "zq_anm/course_module.h"

extern "C" int ZQ_ANM_CALL DLLInitANM(const char* indexPath) {
    // loaded() tests the name table, so once a file has loaded the index path is never read again.
    if (zq::module_state.loaded()) return 1;
    // Animations are installed only after the index file loads; a failed load returns 0 before
    // install_animations runs, so a later call may try another file.
    if (!zq::frameindex::load_frame_index(indexPath)) return 0;
    return zq::install_animations();
}

extern "C" int ZQ_ANM_CALL DLLOpenFrame(const char* frameName) {
    return zq::frameindex::open_frame(frameName);
}

extern "C" int ZQ_ANM_CALL DLLGetTitle(int kind, int index, const char** title, const char** file) {
    return zq::title_of(kind, index, title, file);
}

extern "C" int ZQ_ANM_CALL DLLGetANM(int kind, int index, int* cursor, const char** title,
                                     const char** file, int* x, int* y, int* delay) {
    return zq::next_step(kind, index, cursor, title, file, x, y, delay);
}

extern "C" int ZQ_ANM_CALL DLLGetNextTPC(int topicGroup, int continueSearch, const char** title,
                                         const char** file, int* kind, int* index) {
    // The search cursors and any copied caller list stay in module_state between calls.
    return zq::next_topic_entry(topicGroup, continueSearch, title, file, kind, index);
}

extern "C" int ZQ_ANM_CALL DLLGetContextHelp(const char* helpKey) {
    // Searches the help key index, which answers what an in-order scan of the table would.
    return zq::find_help_context(zq::help_key_index, helpKey);
}
