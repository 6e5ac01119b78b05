/*
 * Lists every chunk by moving the file object's own position: m_Logical says where to read next
 * and m_pForms holds the open FORMs, so descending and climbing back need no recursion here.
 */
#include "tools/vdata/iff_tree.h"

#include <algorithm>

namespace ves::tools {

namespace {

int64_t walk_end(const IFF_FILE& f) { return std::min(f.level_end(), f.m_Size); }

// Past the current chunk, or the end of the level when its size is negative.
void step_over(IFF_FILE& f) {
  const int64_t next = f.chunk_after();
  f.m_Logical = next < 0 ? walk_end(f) : next;
}

}  // namespace

std::vector<IffEntry> iff_tree(IFF_FILE& f) {
  std::vector<IffEntry> out;
  while (f.m_pForms) f.iff_leave_form();
  f.m_Logical = 0;
  int depth = 0;
  for (;;) {
    if (f.m_Logical < walk_end(f)) {
      f.iff_next_chunk();
      const bool form = f.m_ChunkId == ID_FORM;
      const int64_t after = f.chunk_after();
      // The pad byte after an odd size is left out of the test: a last chunk of size 5 whose pad
      // is absent is not cut.
      out.push_back({depth, f.m_ChunkId, f.m_ChunkStart, f.m_ChunkSize, form ? f.m_ChunkType : 0,
                     after < 0 || after - (f.m_ChunkSize & 1) > walk_end(f)});
      if (form) {
        f.iff_enter_form();
        ++depth;
      } else {
        step_over(f);
      }
    } else if (f.m_pForms) {
      f.iff_leave_form();
      --depth;
      step_over(f);
    } else {
      break;
    }
  }
  return out;
}

}  // namespace ves::tools
