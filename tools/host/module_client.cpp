#include "tools/host/module_client.h"

#include <algorithm>
#include <cstring>

namespace zq::host {
namespace {

// Calls `ask(call)` for call 0, 1, ... until it answers false, which is the
// module ending the run, or `limit` calls have each delivered an item. `ask`
// stores the item and returns it; an item with a text too long for the
// course, or without a text it owes (a file name always, the title where
// `title_owed`), ends the run too.
template <typename Item, typename Ask>
Cutoff enumerate(int limit, bool title_owed, Ask ask) {
    for (int call = 0; call < limit; ++call) {
        const Item* item = ask(call);
        if (item == nullptr) return Cutoff::none;
        if (too_long(item->title) || too_long(item->file)) return Cutoff::long_text;
        if (title_owed && item->title == nullptr) return Cutoff::null_title;
        if (item->file == nullptr) return Cutoff::null_file;
    }
    return Cutoff::endless;
}

// A whole search; `list` is the caller's topic list (group -1), whose start
// the module overwrites with each hit's title.
Run<Entry> search(const ModuleExports& api, int group, std::vector<std::uint64_t>* list) {
    Run<Entry> run;
    run.cut = enumerate<Entry>(longest_list, true, [&](int call) -> const Entry* {
        Entry hit;
        const char** title_out =
            list != nullptr ? reinterpret_cast<const char**>(list->data()) : &hit.title;
        if (api.get_next_tpc(group, call == 0 ? 0 : 1, title_out, &hit.file, &hit.kind,
                             &hit.index) != 1) {
            return nullptr;
        }
        if (list != nullptr) std::memcpy(&hit.title, list->data(), sizeof hit.title);
        return &run.items.emplace_back(hit);
    });
    return run;
}

Run<Delivery> deliveries(const ModuleExports& api, int kind, int index) {
    Run<Delivery> run;
    int cursor = 0;
    const int limit =
        kind == KIND_TOPIC_PAGE || kind == KIND_EXAMPLE_PAGE ? longest_list : longest_animation;
    // A page has a title; an animation step has none.
    const bool title_owed = kind != KIND_ANIMATION;
    run.cut = enumerate<Delivery>(limit, title_owed, [&](int) -> const Delivery* {
        Delivery d;
        if (api.get_anm(kind, index, &cursor, &d.title, &d.file, &d.x, &d.y, &d.delay) != 1) {
            return nullptr;
        }
        d.cursor = cursor;
        return &run.items.emplace_back(d);
    });
    run.end_cursor = cursor;
    return run;
}

std::size_t bounded_length(const char* text) {
    std::size_t length = 0;
    while (length <= longest_text && text[length] != '\0') ++length;
    return length;
}

}  // namespace

std::string bounded_text(const char* text) {
    if (text == nullptr) return {};
    return std::string(text, std::min(bounded_length(text), longest_text));
}

bool too_long(const char* text) {
    return text != nullptr && bounded_length(text) > longest_text;
}

std::string title_key(const char* title) {
    const std::string text = bounded_text(title);
    if (text.empty() || text[0] != '[') return {};
    const std::size_t close = text.find(']');
    return close == std::string::npos ? std::string{} : text.substr(1, close - 1);
}

Run<Entry> titles(const ModuleExports& api, int kind) {
    Run<Entry> run;
    run.cut = enumerate<Entry>(longest_list, true, [&](int index) -> const Entry* {
        Entry entry{nullptr, nullptr, kind, index};
        if (api.get_title(kind, index, &entry.title, &entry.file) != 1) return nullptr;
        return &run.items.emplace_back(entry);
    });
    return run;
}

Run<Entry> topic_group(const ModuleExports& api, int group) {
    return search(api, group, nullptr);
}

Run<Entry> topic_list(const ModuleExports& api, std::span<const std::int32_t> topics) {
    // 32-bit topic numbers ended by -1, in storage aligned and large enough
    // for the title pointer the module writes over its start.
    std::vector<std::int32_t> list(topics.begin(), topics.end());
    list.push_back(-1);
    const std::size_t bytes = list.size() * sizeof(std::int32_t);
    std::vector<std::uint64_t> storage(bytes / sizeof(std::uint64_t) + 2, 0);
    std::memcpy(storage.data(), list.data(), bytes);
    return search(api, -1, &storage);
}

Run<Delivery> page_run(const ModuleExports& api, int kind, int index) {
    return deliveries(api, kind, index);
}

Run<Delivery> animation_steps(const ModuleExports& api, int index) {
    return deliveries(api, KIND_ANIMATION, index);
}

}  // namespace zq::host
