// Reading titles, and stepping through page runs and animations: what the
// player asks when it shows a page or plays an animation.
#ifndef ZQ_ANM_QUERIES_TITLE_QUERIES_H
#define ZQ_ANM_QUERIES_TITLE_QUERIES_H

namespace zq {

// The title and file of entry `index` of the table `kind` names (a KIND_
// value of the public header). 0, leaving both alone: no such entry, a
// chapter video, or an animation before the animations are installed.
int title_of(int kind, int index, const char** title, const char** file);

// The next page of the page run that starts at `index`, or the next step of
// animation `index`, from `*cursor`, which moves on. The title and the step's
// position and delay are cleared before anything is tested; the file is not.
// 0: the run or animation is over, or the arguments name none.
int next_step(int kind, int index, int* cursor, const char** title, const char** file, int* x,
              int* y, int* delay);

}  // namespace zq

#endif
