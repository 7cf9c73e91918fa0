// DLLGetContextHelp: the help context number of a title key.
#include "interface/course_module.h"

extern "C" int ZQ_ANM_CALL DLLGetContextHelp(const char*) { return -1; }
