// Reads arbitrary slot files as the load does: the chunk walk, the records'
// image and its checks, then the records taken into the game state.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/state/saved_games.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<SAVE_FILE_CHUNK> chunks;
  std::string reason;
  const bool whole = list_save_chunks(data, size, "GAME00.IFF", &chunks, &reason);
  // Every chunk listed lies inside the file.
  for (const SAVE_FILE_CHUNK& c : chunks)
    if (c.m_Offset < 12 || uint64_t(c.m_Offset) + 8 + c.m_Size > size) std::abort();
  std::vector<uint8_t> image(SAVE_RECORDS_SIZE);
  overlay_save_chunks(data, chunks, image.data());
  if (whole && check_save_records(image.data(), "GAME00.IFF", &reason))
    for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) save_chunk_table[n].m_Read(image.data() + save_record_offset(n));
  return 0;
}
