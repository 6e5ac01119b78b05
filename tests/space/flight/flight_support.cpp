/*
 * Builds the headless engine that each flight test runs in and takes it down again. SetUp goes
 * from the bottom up: display and heap first, then the canvas over the frame buffer, the settings
 * whose paths lead to the demo data, the resources, and last the game state and an empty world.
 * TearDown frees the world and the resources before the heap they may hold blocks of, and stops
 * the display at the end.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "game/flow/game_thread.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "space/resources/space_resources.h"
#include "tests/space/flight/flight_fixture.h"

namespace ves::test {

void FlightTest::SetUp() {
  setenv("VESSARION_HEADLESS", "1", 1);
  ASSERT_EQ(start_display(), 0);
  ASSERT_EQ(mem_init(), 1);
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  game_settings = GAME_SETTINGS{};
  game_settings.install_path = game_settings.cd_path = std::string(VES_DEMO_DIR) + "/install";
  open_space_resources();
  player_state = PLAYER_STATE{};
  player_state.m_ShipType = 0;
  for (int32_t& s : player_state.m_Systems) s = 255;
  ship_mounts = SHIP_MOUNTS{};
  gamevars[GAMEVAR_LOCATION] = 0;
  departure_location = 0;
  for (MISSION_OBJECT& r : mission_objects) r.m_Type = -1;
  for (MAIL_SLOT& m : mail_slots) m.m_Countdown = 0;
  restart_flag = 0;
  // A fixed seed makes the random draws the same in each run.
  srand15(1);
  clear_placeholder_calls();
  world = std::make_unique<SPACE_WORLD>();
}

void FlightTest::TearDown() {
  world.reset();
  close_space_resources();
  free_inflate();
  mem_shutdown();  // a block left behind would end the test
  stop_display();
}

}  // namespace ves::test
