#include "tools/course/io/loaded_module.h"

#include <filesystem>
#include <system_error>

#include "frameindex/reader/index_format.h"
#include "tools/course/io/files.h"

namespace zq::course {

CourseModule::CourseModule(host::ModuleFile* file, std::string path)
    : file_(file), api_(file->by_name()), path_(std::move(path)) {}

namespace {

// What stands at `path` when it is there and is no regular file (a FIFO,
// which the loader would wait on for ever, a folder, a device), else empty:
// anything missing is left to the loader, which says so in its own words.
std::string not_a_file(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (code || !fs::exists(status) || fs::is_regular_file(status)) return {};
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        default:
            return "something other than a file";
    }
}

}  // namespace

CourseModule* CourseModule::load(const std::string& path, std::string& error) {
    const std::string what = not_a_file(path_from_utf8(path));
    if (!what.empty()) {
        error = "it is " + what + ", not a module file";
        return nullptr;
    }
    auto* file = new host::ModuleFile(path_from_utf8(path));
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
        error = "it lacks the entry point" +
                std::string(missing.find(',') != std::string::npos ? "s " : " ") + missing +
                ", so it is no course module";
        return nullptr;
    }
    return module;
}

int CourseModule::initialise(const std::string& index_path, std::string& error) {
    if (index_path.empty() || index_path == standard_stream) {
        // The module opens a file by name: standard input goes through a
        // temporary copy.
        FileContents contents;
        if (!index_path.empty()) {
            contents = read_file(index_path, frameindex::largest_index_size + 1);
            if (!contents.error.empty()) {
                error = "cannot read standard input: " + contents.error;
                return 0;
            }
        }
        TemporaryFile copy("zqcourse-index", contents.bytes);
        if (!copy.error().empty()) {
            error = copy.error();
            return 0;
        }
        return api_.init_anm(copy.native_path().c_str());
    }
    const auto native = module_path_text(path_from_utf8(index_path));
    if (!native) {
        error = "the index path cannot be passed to the module in this system's code page";
        return 0;
    }
    return api_.init_anm(native->c_str());
}

namespace {

Listing listing_of(const host::Run<host::Entry>& run) {
    Listing listing;
    for (const host::Entry& e : run.items) {
        listing.entries.push_back(
            {host::bounded_text(e.title), host::bounded_text(e.file), e.kind, e.index});
    }
    listing.cut = run.cut;
    return listing;
}

}  // namespace

Listing title_listing(const host::ModuleExports& api, int kind) {
    return listing_of(host::titles(api, kind));
}

std::optional<CatalogueEntry> one_title(const host::ModuleExports& api, int kind, int index,
                                        host::Cutoff& cut) {
    const char* title = nullptr;
    const char* file = nullptr;
    if (api.get_title(kind, index, &title, &file) != 1) return std::nullopt;
    if (host::too_long(title) || host::too_long(file)) {
        cut = host::Cutoff::long_text;
    } else if (title == nullptr) {
        cut = host::Cutoff::null_title;
    } else if (file == nullptr) {
        cut = host::Cutoff::null_file;
    }
    return CatalogueEntry{host::bounded_text(title), host::bounded_text(file), kind, index};
}

Listing search_listing(const host::ModuleExports& api, int group) {
    return listing_of(host::topic_group(api, group));
}

Listing search_listing(const host::ModuleExports& api, const std::vector<std::int32_t>& topics) {
    return listing_of(host::topic_list(api, topics));
}

Listing page_listing(const host::ModuleExports& api, int kind, int index) {
    const host::Run<host::Delivery> run = host::page_run(api, kind, index);
    Listing listing;
    int before = 0;  // the cursor before each page: its place in the table
    for (const host::Delivery& page : run.items) {
        listing.entries.push_back(
            {host::bounded_text(page.title), host::bounded_text(page.file), kind, index + before});
        before = page.cursor;
    }
    listing.cut = run.cut;
    return listing;
}

Playback play(const host::ModuleExports& api, int index, bool first_pass_only) {
    const host::Run<host::Delivery> run = host::animation_steps(api, index);
    Playback playback;
    int previous_step = -1;
    for (const host::Delivery& d : run.items) {
        // The cursor stands behind the step just delivered; it moves back
        // when the section starts again.
        PlayedStep step{d.cursor - 1, 0, host::bounded_text(d.file), d.x, d.y, d.delay};
        if (step.step > 0 && step.step <= previous_step) {
            if (first_pass_only) return playback;
            ++playback.passes;
        } else if (step.step > 0 && playback.passes == 0) {
            playback.passes = 1;
        }
        step.pass = step.step == 0 ? 0 : playback.passes;
        previous_step = step.step;
        playback.steps.push_back(std::move(step));
    }
    playback.cut = run.cut;
    return playback;
}

}  // namespace zq::course
