// Handlers that leave the scene for another screen: the four booth openers,
// the area map and the immediate mission. Each frees the scene and asks the
// planet loop to load it again.
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/wrapping.h"
#include "engine/gfx/palette.h"
#include "engine/sound/sound.h"
#include "game/booth/booth_entries.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/pad/pad.h"
#include "game/pad/pad_map.h"
#include "game/scenes/scenes.h"
#include "game/script/mission_script.h"
#include "game/script/script_interpreter.h"
#include "game/script/script_ops.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"

namespace {

// The booth gets the background block's memory while it runs, and may
// change the credits, which gamevar 7 then follows.
int32_t open_booth(void (*entry)(BOOTH_TERMINAL*)) {
  stop_all_voices();
  stop_ambients();
  free_scene_sound_bank();
  free_scene();
  free_background_block();
  entry(&booth_terminal);
  make_cd_current();
  alloc_background_block();
  fade_palette_out();
  gamevars[GAMEVAR_CREDITS] = player_state.m_Credits;
  ++scene_reload_flag;
  return 0;
}

}  // namespace

int32_t op_booth_main(SCRIPT_CURSOR&) {
  make_install_current();
  return open_booth(booth_main);
}

int32_t op_booth_repair(SCRIPT_CURSOR&) {
  make_install_current();
  return open_booth(booth_repair);
}

int32_t op_booth_commodities(SCRIPT_CURSOR&) {
  make_install_current();
  return open_booth(booth_commodities);
}

int32_t op_booth_equipment(SCRIPT_CURSOR&) {
  make_install_current();
  return open_booth(booth_equipment);
}

int32_t op_area_map(SCRIPT_CURSOR&) {
  free_scene();
  free_scene_sound_bank();
  make_install_current();
  const int32_t place = run_pad_map(&global_pad, gamevars[GAMEVAR_LOCATION], gamevars[GAMEVAR_SCENE]);
  make_cd_current();
  if (place == gamevars[GAMEVAR_SCENE]) {
    gamevars[GAMEVAR_AREA_MOVED] = 0;
    ++skip_intro_flag;
  } else {
    gamevars[GAMEVAR_SCENE] = place;
    gamevars[GAMEVAR_AREA_MOVED] = 1;
  }
  fade_to_black(&screen_bitmap);
  ++scene_reload_flag;
  return 0;
}

int32_t op_mission_now(SCRIPT_CURSOR& c) {
  const int32_t n = c.next_signed();
  const int32_t slot = c.next_signed();
  // The slot indexes the five mission slots.
  if (slot < 0 || slot >= MISSION_SLOT_COUNT) fatal_error("Script token 0x%04X: mission slot %d out of range", c.m_Token, slot);
  make_install_current();
  free_scene();
  free_scene_sound_bank();
  run_mission_script(n * MISSION_SCRIPT_STEP, slot, 0);
  mission_slots[slot].m_LandingsLeft = ves::wrap32(int64_t{mission_slots[slot].m_LandingsLeft} - 1);
  evaluate_mission_slot(slot);
  ++scene_reload_flag;
  ++skip_intro_flag;
  make_cd_current();
  fade_to_black(&screen_bitmap);
  return 0;
}
