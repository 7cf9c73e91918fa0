/*
 * zq_anm: course module of the basic hydraulics course (Spanish edition).
 *
 * The host player loads the module, calls DLLInitANM once with the path of
 * the frame index file, and then asks the catalogue and frame questions below
 * from one thread, in any order.
 *
 * Texts are single-byte Windows Latin-1 (code page 1252), NUL-terminated.
 * Every text pointer handed out points into the module's own storage; it stays
 * valid while the module is loaded and must be neither changed nor freed.
 *
 * Results: the 1/0 functions answer 1 when something was delivered, 0 for
 * none, end of a run, or a bad argument; DLLOpenFrame and DLLGetContextHelp
 * answer -1 for "not found". Nothing is ever printed or logged.
 *
 * A bad argument is a value the module tests and refuses: a kind, table
 * index or cursor value out of range, a caller's topic list, frame name or
 * help key that is too long, or a null text where one is read (the index
 * path, a frame name, a help key). The pointers the module writes through
 * (the outputs and the cursor) are not tested: the player always passes
 * valid ones, each pointing to writable storage of its type, and so must any
 * caller; a null or invalid one is undefined behaviour. DLLGetNextTPC with a
 * caller's list reads the list through its title argument, which must then
 * point to that list.
 */
#ifndef ZQ_ANM_COURSE_MODULE_H
#define ZQ_ANM_COURSE_MODULE_H

/* The module's version: the build takes it from here, and the module file
 * carries it (zq_anm.dll in its version resource, libzq_anm.so in its file
 * name, its SONAME's major number and a note). */
#define ZQ_ANM_VERSION "1.0.0"

#if defined(_WIN32) && !defined(_WIN64)
#define ZQ_ANM_CALL __cdecl
#else
#define ZQ_ANM_CALL
#endif

/* On Windows the export list comes from zq_anm.def; elsewhere the six entry
 * points are the only symbols the shared library makes visible. */
#if !defined(_WIN32) && defined(__GNUC__)
#define ZQ_ANM_API __attribute__((visibility("default")))
#else
#define ZQ_ANM_API
#endif

/* Catalogue kind codes, as DLLGetNextTPC reports them. */
#define KIND_ANIMATION 1
#define KIND_TOPIC_PAGE 2
#define KIND_EXAMPLE_PAGE 3
#define KIND_CHAPTER_VIDEO 4

/* Number of entries of each catalogue table: valid table indexes run from 0
 * to the count minus 1. */
#define ZQ_ANM_ANIMATION_COUNT 65
#define ZQ_ANM_TOPIC_PAGE_COUNT 149
#define ZQ_ANM_EXAMPLE_PAGE_COUNT 47
#define ZQ_ANM_CHAPTER_VIDEO_COUNT 15

/* Every image step of an animation (not the background step, not the loop
 * step) lies within these bounds, both ends included. The module gives the
 * numbers no meaning of its own: x and y are where the player places the
 * image, the delay is in the player's own time units. */
#define ZQ_ANM_STEP_X_MIN 0
#define ZQ_ANM_STEP_X_MAX 588
#define ZQ_ANM_STEP_Y_MIN 33
#define ZQ_ANM_STEP_Y_MAX 378
#define ZQ_ANM_STEP_DELAY_MIN 0
#define ZQ_ANM_STEP_DELAY_MAX 30

/* DLLGetNextTPC's own topic groups are 0 to ZQ_ANM_TOPIC_GROUP_COUNT - 1;
 * two of them list one kind: the example pages and the chapter videos. */
#define ZQ_ANM_TOPIC_GROUP_COUNT 5
#define ZQ_ANM_EXAMPLE_PAGE_GROUP 2
#define ZQ_ANM_CHAPTER_VIDEO_GROUP 4

/* A caller's list of topic numbers for DLLGetNextTPC holds at most this many
 * numbers before its closing negative one; a longer list finds nothing. */
#define ZQ_ANM_TOPIC_LIST_CAPACITY 256

/* No text the module hands out (title, file name) is longer than this many
 * bytes before its NUL. A caller may take a longer one for a broken module. */
#define ZQ_ANM_LONGEST_TEXT 255

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the frame index file once and installs the animations.
 * 1: ready (also when it already was; the path is then not looked at).
 * 0: the file cannot be opened, is damaged, or lists more than 1024 entries;
 *    the module stays not loaded and a later call may try another file. */
ZQ_ANM_API int ZQ_ANM_CALL DLLInitANM(const char* indexPath);

/* Frame value for a frame name (at most 63 characters), or -1 when the name,
 * after the module's name rewriting, is not in the index. -1 also before a
 * successful DLLInitANM. The caller's text is never changed. */
ZQ_ANM_API int ZQ_ANM_CALL DLLOpenFrame(const char* frameName);

/* Title and file of one entry: kind 1 animation (needs DLLInitANM), 2 topic
 * page, 3 example page; indexes from 0 to the table's count minus 1. 1 when
 * both outputs were set; 0 otherwise, with both outputs untouched. */
ZQ_ANM_API int ZQ_ANM_CALL DLLGetTitle(int kind, int index, const char** title, const char** file);

/* Steps through a page run (kind 2 or 3: the pages of the topic that starts
 * at index) or through an animation (any other kind), one item per call.
 * Start with *cursor = 0 and call until the result is 0. On entry *title is
 * set to null and *x, *y, *delay to 0; *file is only written on delivery.
 * Animations share one loop counter: play one animation at a time. */
ZQ_ANM_API int ZQ_ANM_CALL DLLGetANM(int kind, int index, int* cursor, const char** title,
                                     const char** file, int* x, int* y, int* delay);

/* Lists the entries of a topic group (0..4) one hit per call: first call with
 * continueSearch 0, then non-zero until the result is 0. For any other group
 * value the title argument is itself the address of the caller's list of
 * topic numbers (32-bit ints ended by a negative one), passed as
 * (const char**)list; each hit's title is stored there, over the list's first
 * element. A search started with continueSearch 0 keeps its own copy of the
 * list, so its continuing calls see the list as it was passed. */
ZQ_ANM_API int ZQ_ANM_CALL DLLGetNextTPC(int topicGroup, int continueSearch, const char** title,
                                         const char** file, int* kind, int* index);

/* Help context number for a title key such as "4.1", "107.3" or "5.3a",
 * or -1 when none matches (also for keys over 15 characters and null). */
ZQ_ANM_API int ZQ_ANM_CALL DLLGetContextHelp(const char* helpKey);

#ifdef __cplusplus
}
#endif

#endif /* ZQ_ANM_COURSE_MODULE_H */
