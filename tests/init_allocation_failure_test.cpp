// DLLInitANM when memory runs out: each allocation of a load fails in turn.
//
// This program is linked with the linker's --wrap for the C allocation
// functions, operator new and fopen (tests/CMakeLists.txt), so every call the
// module's code makes to them comes here first; the module itself still takes
// its memory from the standard heap. Outside a load the wrappers only pass
// the calls on. The stream's buffer is allocated inside the C library, out of
// a link-time wrap's reach; the C library reads unbuffered when it cannot
// have one, so that failure changes nothing the module sees.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "interface/state/module_state.h"
#include "test_support.h"
#include "testing/module_reset.h"
#include "zq_anm/course_module.h"

namespace {

// What the wrappers see during a load. No allocation of their own: they run
// inside the allocator's callers.
struct Watch {
    bool armed = false;
    int allocations = 0;             // allocations (and stream openings) asked for
    int fail_at = -1;                // the one to refuse, counted from 0; -1 none
    bool failed = false;             // that one was refused
    std::array<void*, 4096> live{};  // blocks taken and not yet freed
    int open_streams = 0;
};
Watch watch;

// Whether the next allocation of the watched load is to fail.
bool refuse_next() {
    if (!watch.armed) return false;
    const bool refuse = watch.allocations++ == watch.fail_at;
    watch.failed = watch.failed || refuse;
    return refuse;
}

void note_taken(void* block) {
    if (!watch.armed || block == nullptr) return;
    for (void*& slot : watch.live) {
        if (slot == nullptr) {
            slot = block;
            return;
        }
    }
    std::fputs("init_allocation_failure_test: too many live blocks to watch\n", stderr);
    std::abort();
}

void note_freed(void* block) {
    if (block == nullptr) return;
    for (void*& slot : watch.live) {
        if (slot == block) slot = nullptr;
    }
}

int live_blocks() {
    int count = 0;
    for (void* slot : watch.live) count += slot != nullptr;
    return count;
}

}  // namespace

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);
char* __real_strdup(const char* text);
std::FILE* __real_fopen(const char* path, const char* mode);
int __real_fclose(std::FILE* stream);

void* __wrap_malloc(std::size_t size) {
    if (refuse_next()) return nullptr;
    void* block = __real_malloc(size);
    note_taken(block);
    return block;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    if (refuse_next()) return nullptr;
    void* block = __real_calloc(count, size);
    note_taken(block);
    return block;
}

void* __wrap_realloc(void* block, std::size_t size) {
    if (refuse_next()) return nullptr;
    void* moved = __real_realloc(block, size);
    if (moved != nullptr) {
        note_freed(block);
        note_taken(moved);
    }
    return moved;
}

void __wrap_free(void* block) {
    note_freed(block);
    __real_free(block);
}

char* __wrap_strdup(const char* text) {
    if (refuse_next()) return nullptr;
    char* copy = __real_strdup(text);
    note_taken(copy);
    return copy;
}

// Opening a stream allocates it: refused, fopen answers null with ENOMEM.
std::FILE* __wrap_fopen(const char* path, const char* mode) {
    if (refuse_next()) {
        errno = ENOMEM;
        return nullptr;
    }
    std::FILE* stream = __real_fopen(path, mode);
    if (stream != nullptr && watch.armed) ++watch.open_streams;
    return stream;
}

int __wrap_fclose(std::FILE* stream) {
    if (watch.armed) --watch.open_streams;
    return __real_fclose(stream);
}

// operator new and new[], plain and nothrow: the module has no use for them
// today, but one that did must fail as cleanly.
void* __real__Znwm(std::size_t size);
void* __real__Znam(std::size_t size);
void* __real__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) noexcept;
void* __real__ZnamRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) noexcept;

void* __wrap__Znwm(std::size_t size) {
    if (refuse_next()) throw std::bad_alloc();
    void* block = __real__Znwm(size);
    note_taken(block);
    return block;
}
void* __wrap__Znam(std::size_t size) {
    if (refuse_next()) throw std::bad_alloc();
    void* block = __real__Znam(size);
    note_taken(block);
    return block;
}
void* __wrap__ZnwmRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) noexcept {
    if (refuse_next()) return nullptr;
    void* block = __real__ZnwmRKSt9nothrow_t(size, tag);
    note_taken(block);
    return block;
}
void* __wrap__ZnamRKSt9nothrow_t(std::size_t size, const std::nothrow_t& tag) noexcept {
    if (refuse_next()) return nullptr;
    void* block = __real__ZnamRKSt9nothrow_t(size, tag);
    note_taken(block);
    return block;
}
}

namespace zq::test {
namespace {

const std::vector<frameindex::IndexEntry> entries = {
    {"M\\KAP07.AVI", 7000}, {"P\\PAUSE.CMP", 118}, {"Q3E004A.CMP", 3}, {"A", 5}, {"", 7},
    {"M\\KAP07.AVI", 9}};

// DLLInitANM on `path` with the allocation `fail_at` refused (-1: none); the
// answer, and what the load asked for.
int watched_init(const std::string& path, int fail_at) {
    watch = Watch{};
    watch.fail_at = fail_at;
    watch.armed = true;
    const int result = DLLInitANM(path.c_str());
    watch.armed = false;
    return result;
}

// The parts of the module's state a load may change, and the search and
// stepping state it must leave alone.
void expect_same_state(const ModuleState& before, const ModuleState& after) {
    EXPECT_EQ(after.frame_index.entry_count, before.frame_index.entry_count);
    EXPECT_EQ(after.frame_index.names, before.frame_index.names);
    EXPECT_EQ(after.frame_index.values, before.frame_index.values);
    EXPECT_EQ(after.frame_index.slots, before.frame_index.slots);
    EXPECT_EQ(after.animations_installed(), before.animations_installed());
    EXPECT_EQ(after.loop_counter, before.loop_counter);
    EXPECT_EQ(after.topic_page_cursor, before.topic_page_cursor);
    EXPECT_EQ(after.animation_cursor, before.animation_cursor);
    EXPECT_EQ(after.example_chapter_cursor, before.example_chapter_cursor);
}

void expect_loaded() {
    EXPECT_EQ(DLLOpenFrame("M\\CHAP07.AVI"), 7000);
    EXPECT_EQ(DLLOpenFrame("P\\BREAK.CMP"), 118);
    EXPECT_EQ(DLLOpenFrame("A"), 5);
    EXPECT_EQ(DLLOpenFrame("MISSING"), -1);
    const char* title = nullptr;
    const char* file = nullptr;
    EXPECT_EQ(DLLGetTitle(KIND_ANIMATION, 14, &title, &file), 1);
}

TEST(InitAllocationFailure, EachAllocationRefusedInTurnLeavesTheModuleAsItWas) {
    const std::string path = write_index(entries);

    // A load with nothing refused: how many allocations it asks for, and that
    // it keeps what it took.
    reset_module_state();
    ASSERT_EQ(watched_init(path, -1), 1);
    const int allocations = watch.allocations;
    EXPECT_EQ(watch.open_streams, 0) << "the load left its stream open";
    // The name table, the two arrays and a copy of each name, and the stream.
    ASSERT_GE(allocations, static_cast<int>(entries.size()) + 4);
    expect_loaded();
    std::printf("a load of %zu entries makes %d allocations; each is refused in turn\n",
                entries.size(), allocations);

    for (int fail_at = 0; fail_at < allocations; ++fail_at) {
        SCOPED_TRACE("allocation " + std::to_string(fail_at + 1) + " of " +
                     std::to_string(allocations) + " refused");
        reset_module_state();
        // A topic search under way (group 2 needs no index): its cursor must
        // stay where it is.
        const char* title = nullptr;
        const char* file = nullptr;
        int kind = 0;
        int index = 0;
        ASSERT_EQ(DLLGetNextTPC(2, 0, &title, &file, &kind, &index), 1);
        const ModuleState before = module_state;

        EXPECT_EQ(watched_init(path, fail_at), 0);
        EXPECT_TRUE(watch.failed) << "the load asked for fewer allocations this time";
        EXPECT_EQ(live_blocks(), 0) << "the refused load kept memory it took";
        EXPECT_EQ(watch.open_streams, 0) << "the refused load left its stream open";
        expect_same_state(before, module_state);
        EXPECT_EQ(DLLOpenFrame("M\\CHAP07.AVI"), -1);
        EXPECT_EQ(DLLGetTitle(KIND_ANIMATION, 14, &title, &file), 0);

        // The player may try again, and then it works.
        ASSERT_EQ(watched_init(path, -1), 1);
        expect_loaded();
        ASSERT_EQ(DLLGetNextTPC(2, 1, &title, &file, &kind, &index), 1);
        EXPECT_EQ(index, 1) << "the search did not go on where it was";
    }
    reset_module_state();
}

}  // namespace
}  // namespace zq::test
