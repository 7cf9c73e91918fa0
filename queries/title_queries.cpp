// DLLGetTitle and DLLGetANM: reading titles and stepping through page runs
// and animations.
#include "interface/course_module.h"

extern "C" int ZQ_ANM_CALL DLLGetTitle(int, int, const char**, const char**) { return 0; }

extern "C" int ZQ_ANM_CALL DLLGetANM(int, int, int*, const char** title, const char**, int* x,
                                     int* y, int* delay) {
    *title = nullptr;
    *x = 0;
    *y = 0;
    *delay = 0;
    return 0;
}
