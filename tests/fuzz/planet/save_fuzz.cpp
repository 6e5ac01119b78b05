// Reads arbitrary slot files as the load does: the chunk walk, the records'
// image and its checks, then the records taken into the game state. A file
// the checks accept is then loaded by load_game from slot 0 of the demo's
// install directory into a new game, and the game goes on from it as from
// the title screen: its scene entered and one planet frame, which end or end
// through a named fatal exit (caught here).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/flow/planet_loop.h"
#include "game/state/saved_games.h"
#include "tests/fuzz/planet/planet_side.h"

namespace {

void load_and_play(ves::fuzz::PLANET_SIDE& side, const uint8_t* data, size_t size) {
  side.m_pInstall->write(save_file_name(0), data, size);
  ves::fuzz::play_input(side, [&] {
    init_new_game();
    if (load_game(0) == 1) {
      enter_first_scene();
      begin_planet_loop();
      planet_frame();
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ves::fuzz::start_planet_side();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<SAVE_FILE_CHUNK> chunks;
  std::string reason;
  const bool whole = list_save_chunks(data, size, "GAME00.IFF", &chunks, &reason);
  // Every chunk listed lies inside the file.
  for (const SAVE_FILE_CHUNK& c : chunks)
    if (c.m_Offset < 12 || uint64_t(c.m_Offset) + 8 + c.m_Size > size) std::abort();
  std::vector<uint8_t> image(SAVE_RECORDS_SIZE);
  overlay_save_chunks(data, chunks, image.data());
  if (!whole || !check_save_records(image.data(), "GAME00.IFF", &reason)) return 0;
  for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) save_chunk_table[n].m_Read(image.data() + save_record_offset(n));
  load_and_play(ves::fuzz::start_planet_side(), data, size);
  return 0;
}
