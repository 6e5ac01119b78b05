// Walks arbitrary archive directories and looks members up in them.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/data/bigfile.h"

// Walks the directory twice: a pass without an output array gives the count that sizes the
// entries, then a second fills them and must return the same count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < size_t(BIGF_HEADER_SIZE)) return 0;
  uint32_t length = 0;
  if (bigf_check_header(data, size, &length) != BIGF_OK) return 0;
  const uint32_t count = bigf_walk_directory(data, length, nullptr);
  std::vector<BIGF_ENTRY> entries(count);
  if (bigf_walk_directory(data, length, entries.data()) != count) std::abort();
  // A name starts at least 8 bytes past the header and before the directory's length.
  for (const BIGF_ENTRY& e : entries)
    if (e.m_NameAt < uint32_t(BIGF_HEADER_SIZE) + 8 || e.m_NameAt >= length) std::abort();
  for (const char* name : {"A.IFF", "scene.iff", ""}) {
    int32_t k = bigf_find(data, entries.data(), count, name);
    // The range test comes first because the loop below reads m_Size bytes unchecked.
    if (k >= 0 && bigf_member_inside(entries[k], size)) {
      // A member the reader accepts lies inside the file.
      volatile uint8_t sink = 0;
      for (uint32_t i = 0; i < entries[k].m_Size; ++i) sink = sink ^ data[entries[k].m_Offset + i];
    }
  }
  return 0;
}
