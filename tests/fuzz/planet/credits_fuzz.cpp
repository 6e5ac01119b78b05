// credits.iff from fuzzed bytes, loaded as the credits load it and, when
// accepted, every page of the game's credits script drawn from it: each
// page is drawn and presented, then a key ends it at the first step of its
// fade. The load ends through a named fatal exit (caught here) or gives
// data from which every page draws within its bounds.
#include <algorithm>
#include <cstdint>

#include "game/flow/title/credits.h"
#include "tests/fuzz/planet/planet_side.h"

namespace {

constexpr int32_t SCAN_SPACE = 57;

// The words of the page that starts at `at`: its command and operands.
size_t page_words(size_t at) {
  switch (credits_script[at]) {
    case 1: return 4;
    case 2:
    case 3:
    case 4: return at + 1 < CREDITS_SCRIPT_SIZE ? 2 + size_t(credits_script[at + 1]) : 1;
    default: return 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ves::fuzz::start_planet_side();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::fuzz::PLANET_SIDE& side = ves::fuzz::start_planet_side();
  side.m_pCd->write("credits.iff", data, size);
  ves::fuzz::play_input(side, [] {
    change_dir(game_settings.cd_path.c_str());
    CREDITS_DATA credits = load_credits_data();
    for (size_t at = 0; at < CREDITS_SCRIPT_SIZE && credits_script[at] != CREDITS_END;) {
      const size_t n = std::min(page_words(at), CREDITS_SCRIPT_SIZE - at);
      key_state.m_Pressed[SCAN_SPACE] = 1;
      play_credits_script(credits, credits_script + at, n);
      at += n;
    }
    free_credits_data(&credits);
  });
  return 0;
}
