#include "catalogue/animation_table.h"
#include "interface/state/module_state.h"

namespace zq {

int install_animations() {
    ModuleState& s = module_state;
    for (int i = 0; i < animation_count; ++i) {
        s.animation_titles[i] = course_animations[i].title;
        s.animation_sequences[i] = course_animations[i].steps.data();
    }
    // Background names are stored with "D" in third place and handed out
    // with "E". Shared background texts are met once per animation using
    // them; the first meeting rewrites, later ones find "E" already.
    for (int i = 0; i < animation_count; ++i) {
        // Every step 0 names one of the writable background texts (the
        // catalogue proves this at compile time).
        char* background = const_cast<char*>(s.animation_sequences[i][0].file);
        if (background[2] == 'D') background[2] = 'E';
    }
    return 1;
}

}  // namespace zq
