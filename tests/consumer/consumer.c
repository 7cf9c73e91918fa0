/* Links the course module through its import library (Windows) or shared
 * library, calls all six entry points and checks a few answers; on Windows
 * also loads the module by name and finds every entry point by name and by
 * ordinal, which must be the functions the program linked. */
#include <course_module.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#endif

/* Counts failed checks. main returns 1 if any check failed. */
static int failures = 0;

/* Reports the failure and keeps going, so a single run lists every check that fails. */
static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "consumer: %s\n", what);
        ++failures;
    }
}

/* Creates a zero-length file. The path is static so the returned pointer stays valid, and NULL is
   returned if the file cannot be created or closed. */
static const char* write_empty_index(void) {
    static const char path[] = "consumer-empty.idx";
    FILE* file = fopen(path, "wb");
    if (file == NULL || fclose(file) != 0) return NULL;
    return path;
}

#ifdef _WIN32
static void check_loaded_by_name_and_ordinal(void) {
    static const char* const names[] = {"DLLGetANM",   "DLLGetContextHelp", "DLLGetNextTPC",
                                        "DLLGetTitle", "DLLInitANM",        "DLLOpenFrame"};
    /* The import library bound the program to zq_anm.dll: loading it by name
     * gives the module already loaded. */
    HMODULE linked = GetModuleHandleA("zq_anm.dll");
    /* Adds a reference to the module, which FreeLibrary at the end of this function gives back. */
    HMODULE module = LoadLibraryA("zq_anm.dll");
    check(linked != NULL, "the program is not linked to zq_anm.dll");
    check(module != NULL && module == linked, "LoadLibrary(\"zq_anm.dll\") gives another module");
    if (module == NULL) return;
    /* The names are in export ordinal order 1 to 6. Each ordinal must resolve to the same address
       as its name. */
    for (int i = 0; i < 6; ++i) {
        FARPROC by_name = GetProcAddress(module, names[i]);
        /* MAKEINTRESOURCEA passes the ordinal in place of a name string. */
        FARPROC by_ordinal = GetProcAddress(module, MAKEINTRESOURCEA(i + 1));
        if (by_name == NULL || by_ordinal != by_name) {
            fprintf(stderr, "consumer: %s is not export ordinal %d\n", names[i], i + 1);
            ++failures;
        }
    }
    /* Going through void (*)(void) turns the FARPROC into the typed function pointer with no
       direct cast between unrelated function types. */
    int(ZQ_ANM_CALL * help)(const char*) =
        (int(ZQ_ANM_CALL*)(const char*))(void (*)(void))GetProcAddress(module, MAKEINTRESOURCEA(2));
    check(help != NULL && help("5.3a") == 529, "ordinal 2 does not answer as DLLGetContextHelp");
    FreeLibrary(module);
}
#endif

int main(void) {
    const char* title = NULL;
    const char* file = NULL;

    check(strcmp(ZQ_ANM_VERSION, ZQ_PACKAGE_VERSION) == 0,
          "the header's ZQ_ANM_VERSION is not the package's version");

    /* Before DLLInitANM has loaded an index, any frame name answers -1. */
    check(DLLOpenFrame("M\\CHAP07.AVI") == -1, "DLLOpenFrame answers before DLLInitANM");
    const char* index = write_empty_index();
    check(index != NULL, "cannot write the empty index file");
    check(index != NULL && DLLInitANM(index) == 1, "DLLInitANM refused an empty index");
    check(DLLOpenFrame("M\\CHAP07.AVI") == -1, "DLLOpenFrame finds a name in an empty index");

    check(DLLGetTitle(KIND_ANIMATION, 14, &title, &file) == 1 && file != NULL &&
              strcmp(file, "Q3E033.CMP") == 0,
          "DLLGetTitle: animation 14 is not Q3E033.CMP");

    int kind = 0;
    int found = 0;
    /* Flag 0 starts a search of group 3, and the first entry found must be LUNCH.CMP. */
    check(DLLGetNextTPC(3, 0, &title, &file, &kind, &found) == 1 && file != NULL &&
              strcmp(file, "LUNCH.CMP") == 0,
          "DLLGetNextTPC: topic group 3 does not start with LUNCH.CMP");

    check(DLLGetContextHelp("5.3a") == 529, "DLLGetContextHelp(\"5.3a\") is not 529");
    check(DLLGetContextHelp("no such key") == -1, "DLLGetContextHelp finds a key that is none");

    /* DLLGetANM moves the cursor forward at each call. The loop counts the calls that answer 1,
       and the 100000 bound ends a play that never stops. */
    int cursor = 0, x = 0, y = 0, delay = 0, steps = 0;
    while (DLLGetANM(KIND_ANIMATION, 1, &cursor, &title, &file, &x, &y, &delay) == 1 &&
           steps < 100000) {
        ++steps;
    }
    check(steps == 601, "DLLGetANM: animation 1 does not play 601 steps");

#ifdef _WIN32
    check_loaded_by_name_and_ordinal();
#endif
    /* Removes the index file whatever the checks found, using the same literal name as
       write_empty_index. */
    remove("consumer-empty.idx");
    if (failures == 0) puts("consumer: all six entry points answer as expected");
    return failures == 0 ? 0 : 1;
}
