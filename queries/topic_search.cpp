// DLLGetNextTPC: listing the catalogue entries of a topic group.
#include "interface/course_module.h"

extern "C" int ZQ_ANM_CALL DLLGetNextTPC(int, int, const char**, const char**, int*, int*) {
    return 0;
}
