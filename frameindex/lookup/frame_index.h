// The frame index in the module state: loading it from an index file, and
// the frame value of a name the player asks for.
#ifndef ZQ_ANM_FRAMEINDEX_LOOKUP_FRAME_INDEX_H
#define ZQ_ANM_FRAMEINDEX_LOOKUP_FRAME_INDEX_H

namespace zq::frameindex {

// Reads the index file at `path` into the module state, with its name table
// and the lookup index over it. False when the path is null, the file cannot
// be opened, is damaged or oversized, or memory runs out: then the state is
// left exactly as it was, so the player may call again with a good file.
bool load_frame_index(const char* path);

// The frame value the loaded index holds for `name` after the player's name
// rewriting, or -1: also before a load, for null and for a name that does not
// rewrite.
int open_frame(const char* name);

}  // namespace zq::frameindex

#endif
