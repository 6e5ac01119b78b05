// The ten saved-game slots of the demo install, GAME00.IFF to GAME09.IFF.
// Slots 2-9 are named "EMPTY" and hold a whole new game's start state as the
// game builds it from GAMEFLOW.IFF (clock 0, timed events 0, 60, 40), so
// that loading an empty slot starts cleanly. Slot 0 is that start moved on
// (credits, a flag, another scene, an hour and a quarter of play); slot 1
// stands in the ending's film scene (KRONOS.IFF, location 35, scene 1), so
// that the credits can be reached. Slots 0 and 1 hold the start location's
// market as an arrival rolls it from the demo's univ.iff (seed 1), so that
// the loaded game has goods to trade. The slots go into the demo's saves
// directory each time, and into the install only where none is: a player's
// games there outlive a rebuild.
#include <array>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/sound/game_clock.h"
#include "game/flow/timed_events.h"
#include "game/state/game_state.h"
#include "game/state/market_prices.h"
#include "game/state/saved_games.h"
#include "game/state/universe.h"
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_univ.h"
#include "tools/vdata/data_names.h"
#include "tools/writers/game/save_writer.h"

namespace {

constexpr int32_t UNDER_WAY_FLAG = 300, UNDER_WAY_SCENE = 3;
constexpr int32_t ENDING_LOCATION = 35, ENDING_SCENE = 1;
// An hour and a quarter played: the first hourly event is behind.
constexpr int32_t PLAYED_MINUTES = 75;
constexpr TIMED_EVENT_STATE PLAYED_EVENTS{1, 120, 80};

void write_demo_saves(const ves::demo::Paths& paths) {
  ves::tools::data_memory();
  game_settings.install_path = paths.install;
  game_settings.cd_path = paths.disc[0];
  init_new_game();
  reset_universe_records();
  reset_timed_events();
  GAME_CLOCK.set(0, 0);
  const ves::tools::SaveState start = ves::tools::capture_save_state();
  std::array<ves::tools::Bytes, SAVE_SLOT_COUNT> slots;
  slots.fill(ves::tools::write_save_file(start, "EMPTY"));

  // The two games under way trade at the start location's market.
  srand15(1);
  roll_market_prices(ves::demo::demo_univ_source().rows[size_t(player_state.m_Location)], market_rows);
  const ves::tools::SaveState traded = ves::tools::capture_save_state();

  ves::tools::SaveState under_way = traded;
  under_way.player.m_Credits = under_way.gamevars[GAMEVAR_CREDITS] = 25000;
  under_way.flags[UNDER_WAY_FLAG >> 4] |= uint16_t(1u << (UNDER_WAY_FLAG & 15));
  under_way.gamevars[GAMEVAR_SCENE] = under_way.player.m_Scene = UNDER_WAY_SCENE;
  under_way.clock = PLAY_TIME{0, PLAYED_MINUTES};
  under_way.timed = PLAYED_EVENTS;
  slots[0] = write_save_file(under_way, "Demo: a game under way");

  ves::tools::SaveState ending = traded;
  ending.gamevars[GAMEVAR_LOCATION] = ending.player.m_Location = ENDING_LOCATION;
  ending.gamevars[GAMEVAR_SCENE] = ending.player.m_Scene = ENDING_SCENE;
  ending.clock = PLAY_TIME{0, PLAYED_MINUTES};
  ending.timed = PLAYED_EVENTS;
  slots[1] = write_save_file(ending, "Demo: the ending");

  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
    const std::string name = save_file_name(slot);
    ves::tools::write_file(paths.saves + "/" + name, slots[size_t(slot)]);
    ves::demo::write_player_file(paths.install + "/" + name, slots[size_t(slot)]);
  }
}

}  // namespace

// After "gameflow": the start state is read from its GAMEFLOW.IFF.
DEMO_STEP(saves, "saves", write_demo_saves);
