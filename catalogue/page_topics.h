// The topic number of every page table entry, worked out when the module is
// compiled: entry i holds zq::topic_number(table[i].title), so readers that
// compare topics need not parse titles on every call.
#ifndef ZQ_ANM_CATALOGUE_PAGE_TOPICS_H
#define ZQ_ANM_CATALOGUE_PAGE_TOPICS_H

#include <array>
#include <cstdint>

#include "catalogue/page_tables.h"

namespace zq {

extern const std::array<std::int32_t, topic_page_count> topic_page_topics;
extern const std::array<std::int32_t, example_page_count> example_page_topics;
extern const std::array<std::int32_t, chapter_video_count> chapter_video_topics;

}  // namespace zq

#endif
