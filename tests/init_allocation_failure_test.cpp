// DLLInitANM when memory runs out, on the module file as shipped (the
// libzq_anm.so or zq_anm.dll built beside this program, or the one
// ZQ_ANM_MODULE_UNDER_TEST names), loaded by name as the player loads it.
//
// The module takes every block from the C library's calloc through one
// function of its own, and opens the index file with fopen. This program
// points the module's own imports of those (and of free and fclose, to see
// what it gives back) at the functions below (import_slots.h), which refuse
// the allocations a case asks for: each one in turn, and then each one with
// every one after it. The module file is not changed and holds nothing of
// this test; a fresh copy of it is loaded for every case. The other ways to
// the heap a module could import (malloc, realloc, strdup, operator new) are
// watched too: a load must not take them.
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

#include "import_slots.h"
#include "test_support.h"
#include "testing/module_under_test.h"
#include "zq_anm/course_module.h"

namespace {

// What the redirected functions see. They allocate nothing of their own:
// they run in place of the allocator.
struct Watch {
    bool armed = false;
    int asked = 0;            // allocations and stream openings asked for
    int fail_from = -1;       // the first to refuse, counted from 0; -1: none
    bool persistent = false;  // refuse every one from fail_from on, not it alone
    int refused = 0;
    int blocks = 0;  // of what was asked, blocks of memory
    int streams_opened = 0;
    int open_streams = 0;
    int elsewhere = 0;               // allocations past the door
    std::array<void*, 4096> live{};  // blocks taken and not yet given back
};
Watch watch;

bool refuse_next() {
    if (!watch.armed) return false;
    const int at = watch.asked++;
    const bool refuse =
        watch.fail_from >= 0 && (watch.persistent ? at >= watch.fail_from : at == watch.fail_from);
    watch.refused += refuse;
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

void note_given_back(void* block) {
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

// In place of the module's calloc, free, fopen and fclose: each passes the
// call on to the same function as this program has it.
void* module_calloc(std::size_t count, std::size_t size) {
    if (refuse_next()) return nullptr;
    if (watch.armed) ++watch.blocks;
    void* block = std::calloc(count, size);
    note_taken(block);
    return block;
}

void module_free(void* block) {
    note_given_back(block);
    std::free(block);
}

// Opening a stream allocates it: refused, fopen answers null with ENOMEM.
std::FILE* module_fopen(const char* path, const char* mode) {
    if (refuse_next()) {
        errno = ENOMEM;
        return nullptr;
    }
    std::FILE* stream = std::fopen(path, mode);
    if (stream != nullptr && watch.armed) {
        ++watch.streams_opened;
        ++watch.open_streams;
    }
    return stream;
}

int module_fclose(std::FILE* stream) {
    if (watch.armed) --watch.open_streams;
    return std::fclose(stream);
}

// The ways past the door: counted during a load, and passed on.
void note_elsewhere() {
    if (watch.armed) ++watch.elsewhere;
}
void* module_malloc(std::size_t size) {
    note_elsewhere();
    return std::malloc(size);
}
void* module_realloc(void* block, std::size_t size) {
    note_elsewhere();
    return std::realloc(block, size);
}
char* module_strdup(const char* text) {
    note_elsewhere();
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}
void* module_new(std::size_t size) {
    note_elsewhere();
    return ::operator new(size);
}
void* module_new_array(std::size_t size) {
    note_elsewhere();
    return ::operator new[](size);
}

}  // namespace

namespace zq::test {
namespace {

const std::vector<frameindex::IndexEntry> entries = {
    {"M\\KAP07.AVI", 7000}, {"P\\PAUSE.CMP", 118}, {"Q3E004A.CMP", 3}, {"A", 5}, {"", 7},
    {"M\\KAP07.AVI", 9}};

FreshModules& modules() {
    return program_modules(&run_folder);
}

// A fresh copy of the module file, its imports redirected to the functions
// above: the door's four must be there; the others where it imports them.
host::ModuleExports fresh_watched_module() {
    const std::string problem = modules().load();
    EXPECT_TRUE(problem.empty()) << problem;
    const host::ModuleExports exports = modules().exports();
    const auto* inside = reinterpret_cast<const void*>(exports.init_anm);
    EXPECT_GT(redirect_import(inside, "calloc", &module_calloc), 0) << "the module has no calloc";
    EXPECT_GT(redirect_import(inside, "free", &module_free), 0) << "the module has no free";
    EXPECT_GT(redirect_import(inside, "fopen", &module_fopen) +
                  redirect_import(inside, "fopen64", &module_fopen),
              0)
        << "the module has no fopen";
    EXPECT_GT(redirect_import(inside, "fclose", &module_fclose), 0) << "the module has no fclose";
    redirect_import(inside, "malloc", &module_malloc);
    redirect_import(inside, "realloc", &module_realloc);
    redirect_import(inside, "strdup", &module_strdup);
    redirect_import(inside, "_strdup", &module_strdup);
    // operator new and new[] by the names the compiler gives them here.
    redirect_import(inside, sizeof(std::size_t) == 8 ? "_Znwm" : "_Znwj", &module_new);
    redirect_import(inside, sizeof(std::size_t) == 8 ? "_Znam" : "_Znaj", &module_new_array);
    return exports;
}

// DLLInitANM on `path` with the allocations from `fail_from` refused (-1:
// none), that one alone or every one from it on.
int watched_init(const host::ModuleExports& module, const std::string& path, int fail_from,
                 bool persistent = false) {
    watch = Watch{};
    watch.fail_from = fail_from;
    watch.persistent = persistent;
    watch.armed = true;
    const int result = module.init_anm(path.c_str());
    watch.armed = false;
    return result;
}

void expect_loaded(const host::ModuleExports& module) {
    EXPECT_EQ(module.open_frame("M\\CHAP07.AVI"), 7000);
    EXPECT_EQ(module.open_frame("P\\BREAK.CMP"), 118);
    EXPECT_EQ(module.open_frame("A"), 5);
    EXPECT_EQ(module.open_frame("MISSING"), -1);
    const char* title = nullptr;
    const char* file = nullptr;
    EXPECT_EQ(module.get_title(KIND_ANIMATION, 14, &title, &file), 1);
}

// A load with nothing refused, through the redirected imports: the test sees
// every block it takes and its stream, and the module keeps the blocks.
TEST(InitAllocationFailure, ALoadTakesItsMemoryAndStreamThroughTheDoor) {
    const std::string path = write_index(entries);
    const host::ModuleExports module = fresh_watched_module();
    ASSERT_EQ(watched_init(module, path, -1), 1);
    // The two arrays, the name table and a copy of each name at least.
    EXPECT_GE(watch.blocks, static_cast<int>(entries.size()) + 3);
    EXPECT_EQ(live_blocks(), watch.blocks) << "a successful load gave back memory it needs";
    EXPECT_EQ(watch.streams_opened, 1);
    EXPECT_EQ(watch.open_streams, 0) << "the load left its stream open";
    EXPECT_EQ(watch.elsewhere, 0) << "the load took memory past the module's door";
    EXPECT_EQ(watch.refused, 0);
    expect_loaded(module);
}

// Each allocation refused in turn, then each with every one after it: the
// load answers 0, gives back what it took, closes its stream, leaves the
// module as it was (a search under way goes on where it stood, nothing is
// loaded or installed), and a later call loads.
TEST(InitAllocationFailure, EachAllocationRefusedInTurnLeavesTheModuleAsItWas) {
    const std::string path = write_index(entries);
    int asked = 0;
    {
        const host::ModuleExports module = fresh_watched_module();
        ASSERT_EQ(watched_init(module, path, -1), 1);
        asked = watch.asked;
    }
    std::printf("a load of %zu entries asks for %d blocks and streams; each is refused in turn\n",
                entries.size(), asked);

    for (const bool persistent : {false, true}) {
        for (int fail_from = 0; fail_from < asked; ++fail_from) {
            SCOPED_TRACE((persistent ? "from allocation " : "allocation ") +
                         std::to_string(fail_from + 1) + " of " + std::to_string(asked) +
                         " refused");
            const host::ModuleExports module = fresh_watched_module();
            const char* title = nullptr;
            const char* file = nullptr;
            int kind = 0;
            int index = 0;
            // Group 2 needs no index: its search must go on where it stood.
            ASSERT_EQ(module.get_next_tpc(2, 0, &title, &file, &kind, &index), 1);

            EXPECT_EQ(watched_init(module, path, fail_from, persistent), 0);
            EXPECT_GE(watch.refused, 1) << "the load asked for fewer allocations this time";
            EXPECT_EQ(live_blocks(), 0) << "the refused load kept memory it took";
            EXPECT_EQ(watch.open_streams, 0) << "the refused load left its stream open";
            EXPECT_EQ(watch.elsewhere, 0) << "the load took memory past the module's door";
            EXPECT_EQ(module.open_frame("M\\CHAP07.AVI"), -1);
            EXPECT_EQ(module.get_title(KIND_ANIMATION, 14, &title, &file), 0);

            // The player may try again, and then it works.
            ASSERT_EQ(watched_init(module, path, -1), 1);
            expect_loaded(module);
            ASSERT_EQ(module.get_next_tpc(2, 1, &title, &file, &kind, &index), 1);
            EXPECT_EQ(index, 1) << "the search did not go on where it stood";
        }
    }
}

}  // namespace
}  // namespace zq::test
