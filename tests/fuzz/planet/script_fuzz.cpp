// Scripts of fuzzed words on a demo game: a new game's state with its first
// scene loaded (whose objects the object opcodes change), the words ended
// with the end token as every loader ends them. A script runs to its end or
// ends through a named fatal exit (caught here); never a crash, a read
// outside its copy or undefined arithmetic. The screens that wait for the
// player only take their operands.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/data/byte_order.h"
#include "game/scenes/location_sets.h"
#include "game/script/script.h"
#include "tests/fuzz/planet/planet_side.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ves::fuzz::start_planet_side();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::fuzz::PLANET_SIDE& side = ves::fuzz::start_planet_side();
  // As many words as a script's copy holds, with the end token after them.
  const size_t words = std::min(size / 2, size_t(SCRIPT_COPY_WORDS - 1));
  std::vector<uint8_t> script(data, data + 2 * words);
  script.resize(script.size() + 2);
  ves::write_le16(script.data() + 2 * words, SCRIPT_END_TOKEN);
  ves::fuzz::play_input(side, [&] {
    init_new_game();
    load_scene(location_set_member(gamevars[GAMEVAR_LOCATION]), gamevars[GAMEVAR_SCENE]);
    run_script(script.data());
  });
  return 0;
}
