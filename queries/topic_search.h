// Listing the catalogue entries of a topic group, one per call.
#ifndef ZQ_ANM_QUERIES_TOPIC_SEARCH_H
#define ZQ_ANM_QUERIES_TOPIC_SEARCH_H

namespace zq {

// The next entry of `topicGroup` (0 to ZQ_ANM_TOPIC_GROUP_COUNT - 1), or of
// the caller's list of topic numbers passed through `title` for any other
// group; `continueSearch` 0 starts the search over. 0: nothing more to find, or a caller's list
// longer than the module copies.
int next_topic_entry(int topicGroup, int continueSearch, const char** title, const char** file,
                     int* kind, int* index);

}  // namespace zq

#endif
