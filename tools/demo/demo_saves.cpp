// The ten saved-game slots of the demo install, GAME00.IFF to GAME09.IFF:
// each named "EMPTY" and holding a whole new game's start state as the game
// builds it from GAMEFLOW.IFF (clock 0, timed events 0, 60, 40), so that
// loading an empty slot starts cleanly.
#include <cstdio>

#include "engine/core/settings.h"
#include "engine/sound/game_clock.h"
#include "game/flow/timed_events.h"
#include "game/state/game_state.h"
#include "game/state/saved_games.h"
#include "game/state/universe.h"
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/vdata/data_names.h"
#include "tools/writers/save_writer.h"

namespace {

void write_demo_saves(const ves::demo::Paths& paths) {
  ves::tools::data_memory();
  game_settings.install_path = paths.install;
  game_settings.cd_path = paths.disc[0];
  init_new_game();
  reset_universe_records();
  reset_timed_events();
  GAME_CLOCK.set(0, 0);
  const ves::tools::Bytes file = ves::tools::write_save_file(ves::tools::capture_save_state(), "EMPTY");
  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
    ves::tools::write_file(paths.install + "/" + save_file_name(slot), file);
}

}  // namespace

// After "gameflow": the start state is read from its GAMEFLOW.IFF.
DEMO_STEP(saves, "saves", write_demo_saves);
