// The course's pages and videos: topic pages, example pages, chapter videos.
#ifndef ZQ_ANM_CATALOGUE_PAGE_TABLES_H
#define ZQ_ANM_CATALOGUE_PAGE_TABLES_H

#include <cstdint>

#include "zq_anm/course_module.h"

namespace zq {

// One page or video: "[key] text" and the 8.3 name of its file.
struct PageEntry {
    const char* title;
    const char* file;
};

inline constexpr std::int32_t topic_page_count = ZQ_ANM_TOPIC_PAGE_COUNT;
inline constexpr std::int32_t example_page_count = ZQ_ANM_EXAMPLE_PAGE_COUNT;
inline constexpr std::int32_t chapter_video_count = ZQ_ANM_CHAPTER_VIDEO_COUNT;

extern const PageEntry topic_pages[topic_page_count];
extern const PageEntry example_pages[example_page_count];
extern const PageEntry chapter_videos[chapter_video_count];

}  // namespace zq

#endif
