#include "catalogue/animation_table.h"
#include "interface/state/module_state.h"

namespace zq {

int install_animations() {
    AnimationTable table;
    for (int i = 0; i < animation_count; ++i) {
        table.titles[i] = course_animations[i].title;
        table.sequences[i] = course_animations[i].steps.data();
    }
    module_state.install_animation_table(table);
    // Background names are stored with "D" in third place and handed out
    // with "E". Every background an animation names is one of these texts
    // (the catalogue proves it at compile time), and animations that share a
    // background share its text: rewriting each text once rewrites every
    // animation's background, and a text already reading "E" stays as it is.
    for (char* background : background_texts) {
        if (background[2] == 'D') background[2] = 'E';
    }
    return 1;
}

}  // namespace zq
