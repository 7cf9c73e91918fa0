// The loader's notifications need nothing from this module: course logic runs
// only inside the exported functions, so every attach and detach is accepted.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
