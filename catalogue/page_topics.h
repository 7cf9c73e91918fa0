// The topic number of every page table entry, worked out when the module is
// compiled: entry i holds zq::topic_number(table[i].title), so readers that
// compare topics need not parse titles on every call.
#ifndef ZQ_ANM_CATALOGUE_PAGE_TOPICS_H
#define ZQ_ANM_CATALOGUE_PAGE_TOPICS_H

#include <cstdint>

#include "catalogue/page_tables.h"

namespace zq {

extern const std::int32_t topic_page_topics[topic_page_count];
extern const std::int32_t example_page_topics[example_page_count];
extern const std::int32_t chapter_video_topics[chapter_video_count];

}  // namespace zq

#endif
