// The title keys of the module's catalogue, read from its tables: for the
// tests that ask the help lookup about every one of them.
#ifndef ZQ_ANM_TESTS_CATALOGUE_TITLE_KEYS_H
#define ZQ_ANM_TESTS_CATALOGUE_TITLE_KEYS_H

#include <string>
#include <vector>

#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"

namespace zq::test {

// The text between each title's "[" and "]", in table order (topic pages,
// example pages, chapter videos, animations), repeats included; titles
// without a key (the title animation's) give none.
inline std::vector<std::string> catalogue_title_keys() {
    std::vector<std::string> keys;
    auto add = [&](const char* title) {
        const std::string text = title;
        const auto close = text.find(']');
        if (text.empty() || text[0] != '[' || close == std::string::npos) return;
        keys.push_back(text.substr(1, close - 1));
    };
    for (const PageEntry& page : topic_pages) add(page.title);
    for (const PageEntry& page : example_pages) add(page.title);
    for (const PageEntry& video : chapter_videos) add(video.title);
    for (const AnimationDefinition& animation : course_animations) add(animation.title);
    return keys;
}

}  // namespace zq::test

#endif
