/*
 * Loads the one course module of a run and wraps its exports. load opens the file once and keeps
 * it until the process ends, and initialise hands init_anm an index path in the system's code
 * page. The listing functions call one export repeatedly through enumerate, collecting each answer
 * until the module returns something other than 1 or the call limit is reached. play also splits
 * the animation's steps into the background and numbered passes of the repeated section by
 * watching the cursor move back.
 */
#include "tools/course/course_module.h"

#include <cstring>

#include "tools/course/files.h"

namespace zq::course {

CourseModule::CourseModule(host::ModuleFile* file, std::string path)
    : file_(file), api_(file->by_name()), path_(std::move(path)) {}

CourseModule* CourseModule::load(const std::string& path, std::string& error) {
    // A path with characters the system code page cannot hold fails here instead of reaching the
    // loader as a wrong name.
    const auto native = module_path_text(path_from_utf8(path));
    if (!native) {
        error = "the path cannot be passed to the system loader";
        return nullptr;
    }
    auto* file = new host::ModuleFile(*native);
    if (!file->loaded()) {
        error = host::ModuleFile::last_error();
        delete file;
        return nullptr;
    }
    // Held here for the rest of the process, as the player holds it.
    static CourseModule* const module = new CourseModule(file, path);
    if (module->file_ != file) {
        error = "the tool loads one module per run";
        delete file;
        return nullptr;
    }
    if (!module->api_.complete()) {
        const std::string missing = module->api_.missing();
        // The wording follows the list: "a, b" gives "entry points a, b".
        error = "it lacks the entry point" +
                std::string(missing.find(',') != std::string::npos ? "s " : " ") + missing +
                ", so it is no course module";
        return nullptr;
    }
    return module;
}

int CourseModule::initialise(const std::string& index_path, std::string& error) {
    if (index_path.empty()) {
        // The temporary file lives until this block ends, after init_anm has returned, and is then
        // deleted.
        TemporaryFile empty("zqcourse-empty", {});
        if (!empty.error().empty()) {
            error = empty.error();
            // A return of 0 also marks the tool's own failure; it is told apart from the module's
            // answer by `error` being set.
            return 0;
        }
        return api_.init_anm(empty.native_path().c_str());
    }
    const auto native = module_path_text(path_from_utf8(index_path));
    if (!native) {
        error = "the index path cannot be passed to the module in this system's code page";
        return 0;
    }
    return api_.init_anm(native->c_str());
}

namespace {

std::string text(const char* module_text) {
    return module_text != nullptr ? std::string(module_text) : std::string();
}

// The loop guard of every enumeration: calls `ask(call)` for call 0, 1, ...
// until it answers false, which is the module ending the run. True when the
// module never did and the guard stopped it.
template <typename Ask>
bool enumerate(Ask ask) {
    for (int call = 0; call < enumeration_limit; ++call) {
        // The lambda's false is the module ending the run, so the guard reports false; only
        // running out of calls returns true.
        if (!ask(call)) return false;
    }
    return true;
}

Listing search(const host::ModuleExports& api, int group, const char** title_argument,
               const std::vector<std::uint64_t>* list_storage) {
    Listing listing;
    listing.stopped = enumerate([&](int call) {
        const char* title = nullptr;
        const char* file = nullptr;
        int kind = 0;
        int index = 0;
        const char** title_out = title_argument != nullptr ? title_argument : &title;
        // The second argument is 0 on the first call and 1 on each later one; any answer but 1
        // ends the listing.
        if (api.get_next_tpc(group, call == 0 ? 0 : 1, title_out, &file, &kind, &index) != 1) {
            return false;
        }
        if (list_storage != nullptr) {
            // The module stores a caller-list hit's title over the list's start.
            std::memcpy(&title, list_storage->data(), sizeof title);
        }
        listing.entries.push_back({text(title), text(file), kind, index});
        return true;
    });
    return listing;
}

}  // namespace

Listing titles(const host::ModuleExports& api, int kind) {
    Listing listing;
    listing.stopped = enumerate([&](int index) {
        const char* title = nullptr;
        const char* file = nullptr;
        if (api.get_title(kind, index, &title, &file) != 1) return false;
        listing.entries.push_back({text(title), text(file), kind, index});
        return true;
    });
    return listing;
}

Listing topic_search(const host::ModuleExports& api, int group) {
    return search(api, group, nullptr, nullptr);
}

Listing topic_search(const host::ModuleExports& api, const std::vector<std::int32_t>& topics) {
    // 32-bit topic numbers ended by -1, in storage aligned and large enough
    // for the title pointer the module writes over its start.
    std::vector<std::int32_t> list(topics);
    list.push_back(-1);
    const std::size_t bytes = list.size() * sizeof(std::int32_t);
    // Two spare words beyond the list leave room for the pointer. One topic gives two int32 (8
    // bytes), so 8/8 + 2 = 3 zeroed words.
    std::vector<std::uint64_t> storage(bytes / sizeof(std::uint64_t) + 2, 0);
    std::memcpy(storage.data(), list.data(), bytes);
    return search(api, -1, reinterpret_cast<const char**>(storage.data()), &storage);
}

Listing pages(const host::ModuleExports& api, int kind, int index) {
    Listing listing;
    int cursor = 0;
    listing.stopped = enumerate([&](int) {
        const char* title = nullptr;
        const char* file = nullptr;
        int x = 0;
        int y = 0;
        int delay = 0;
        const int before = cursor;
        if (api.get_anm(kind, index, &cursor, &title, &file, &x, &y, &delay) != 1) return false;
        // Each entry's index is `index` plus the cursor it was asked with, so the first page
        // carries `index` itself.
        listing.entries.push_back({text(title), text(file), kind, index + before});
        return true;
    });
    return listing;
}

Playback play(const host::ModuleExports& api, int index, bool first_pass_only) {
    Playback playback;
    int cursor = 0;
    int previous_step = -1;
    playback.stopped = enumerate([&](int) {
        const char* title = nullptr;
        const char* file = nullptr;
        PlayedStep step;
        if (api.get_anm(KIND_ANIMATION, index, &cursor, &title, &file, &step.x, &step.y,
                        &step.delay) != 1) {
            return false;
        }
        // The cursor stands behind the step just delivered; it moves back
        // when the section starts again.
        step.step = cursor - 1;
        // A step number that does not grow means the section started again. Steps 0,1,2,3,1,2 give
        // passes 0,1,1,1,2,2, and with first_pass_only the second 1 ends the run.
        if (step.step > 0 && step.step <= previous_step) {
            if (first_pass_only) return false;
            ++playback.passes;
        } else if (step.step > 0 && playback.passes == 0) {
            playback.passes = 1;
        }
        // Step 0 is the background: it is always pass 0 and never counts a pass.
        step.pass = step.step == 0 ? 0 : playback.passes;
        previous_step = step.step;
        step.file = text(file);
        playback.steps.push_back(std::move(step));
        return true;
    });
    return playback;
}

}  // namespace zq::course
