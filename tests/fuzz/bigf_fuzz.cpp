// Checks arbitrary archive directories and looks members up in them.
#include <cstdint>
#include <vector>

#include "engine/data/bigfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < size_t(BIGF_HEADER_SIZE)) return 0;
  uint32_t count = 0, length = 0;
  if (bigf_check_header(data, size, &count, &length) != BIGF_OK) return 0;
  std::vector<BIGF_ENTRY> entries(count);
  if (bigf_parse_directory(data, length, count, size, entries.data()) != BIGF_OK) return 0;
  for (const char* name : {"A.IFF", "scene.iff", ""}) {
    int32_t k = bigf_find(data, entries.data(), count, name);
    if (k >= 0) {
      // Every member the directory names lies inside the file.
      volatile uint8_t sink = 0;
      for (uint32_t i = 0; i < entries[k].m_Size; ++i) sink = sink ^ data[entries[k].m_Offset + i];
    }
  }
  return 0;
}
