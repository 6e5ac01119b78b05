// MOVIES.IFF from fuzzed bytes after two of the input: the first gives the
// mode (its low two bits), the second the movie number; the list is read
// and the movie asked for as opcode 0x0001 does. The disc prompt does not
// wait (the fuzz side is ending), and the movies are not there, so a movie
// the list names plays nothing. Either the list gives a movie or its read
// ends through a named fatal exit (caught here).
#include <cstdint>

#include "engine/data/byte_order.h"
#include "game/script/script.h"
#include "tests/fuzz/planet/planet_side.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ves::fuzz::start_planet_side();
  ves::fuzz::use_fuzz_opcodes({{ves::fuzz::TOKEN_MOVIE, op_play_movie}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  ves::fuzz::PLANET_SIDE& side = ves::fuzz::start_planet_side();
  side.m_pCd->write("MOVIES.IFF", data + 2, size - 2);
  uint8_t script[8];
  ves::write_le16(script, ves::fuzz::TOKEN_MOVIE);
  ves::write_le16(script + 2, data[0] & 3);
  ves::write_le16(script + 4, data[1]);
  ves::write_le16(script + 6, SCRIPT_END_TOKEN);
  ves::fuzz::play_input(side, [&] {
    current_disc = 1;
    run_script(script);
  });
  return 0;
}
