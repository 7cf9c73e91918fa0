#include "tools/module_client.h"

#include <cstring>

namespace zq::host {
namespace {

// Calls `ask(call)` for call 0, 1, ... until it answers false, which is the
// module ending the run. True when the module never did and the guard
// stopped it.
template <typename Ask>
bool enumerate(Ask ask) {
    for (int call = 0; call < enumeration_limit; ++call) {
        if (!ask(call)) return false;
    }
    return true;
}

// A whole search; `list` is the caller's topic list (group -1), whose start
// the module overwrites with each hit's title.
Run<Entry> search(const ModuleExports& api, int group, std::vector<std::uint64_t>* list) {
    Run<Entry> run;
    run.stopped = enumerate([&](int call) {
        Entry hit;
        const char** title_out =
            list != nullptr ? reinterpret_cast<const char**>(list->data()) : &hit.title;
        if (api.get_next_tpc(group, call == 0 ? 0 : 1, title_out, &hit.file, &hit.kind,
                             &hit.index) != 1) {
            return false;
        }
        if (list != nullptr) std::memcpy(&hit.title, list->data(), sizeof hit.title);
        run.items.push_back(hit);
        return true;
    });
    return run;
}

Run<Delivery> deliveries(const ModuleExports& api, int kind, int index) {
    Run<Delivery> run;
    int cursor = 0;
    run.stopped = enumerate([&](int) {
        Delivery d;
        if (api.get_anm(kind, index, &cursor, &d.title, &d.file, &d.x, &d.y, &d.delay) != 1) {
            return false;
        }
        d.cursor = cursor;
        run.items.push_back(d);
        return true;
    });
    run.end_cursor = cursor;
    return run;
}

}  // namespace

std::string title_key(const char* title) {
    if (title == nullptr || title[0] != '[') return {};
    const char* close = std::strchr(title, ']');
    return close == nullptr ? std::string{} : std::string(title + 1, close);
}

Run<Entry> titles(const ModuleExports& api, int kind) {
    Run<Entry> run;
    run.stopped = enumerate([&](int index) {
        Entry entry{nullptr, nullptr, kind, index};
        if (api.get_title(kind, index, &entry.title, &entry.file) != 1) return false;
        run.items.push_back(entry);
        return true;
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
