// The scene on the screen from black, and its scripts: the intro, and the
// film that takes the player away.
#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "game/flow/title/credits.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/flow/take_off.h"
#include "game/flow/timed_events.h"
#include "game/pad/pad.h"
#include "game/pad/pad_map.h"
#include "game/scenes/scenes.h"
#include "game/script/script.h"
#include "game/state/game_state.h"

namespace {

// Film scenes here end in a take-off; at the last, the credits come first.
constexpr int32_t LAUNCH_LOCATION = 18;
constexpr int32_t ENDING_LOCATION = 35;

}  // namespace

// The script stays loaded until free_scene, so it can be run again.
void run_intro_script() {
  if (intro_script) run_script(intro_script);
}

void run_pending_film() {
  if (!film_script) return;
  run_script(film_script);
  // Freed and cleared before the player is moved on, so a second call returns at once and
  // redraw_scene is no longer held back.
  mem_free(film_script);
  film_script = nullptr;
  const int32_t location = player_state.m_Location;
  if (location == LAUNCH_LOCATION || location == ENDING_LOCATION) {
    if (location == ENDING_LOCATION) {
      show_credits();
      timed_event_state.m_NextPlotCheck = GAME_CLOCK.read().m_Minutes;
      tick_timed_events();
    }
    take_off();
    return;
  }
  // The pad map runs from the install directory; the CD path is put back afterwards because
  // SETS.IFF is opened from the current directory.
  change_dir(game_settings.install_path.c_str());
  const int32_t place = run_pad_map(&global_pad, gamevars[GAMEVAR_LOCATION], gamevars[GAMEVAR_SCENE]);
  change_dir(game_settings.cd_path.c_str());
  gamevars[GAMEVAR_AREA_MOVED] = 1;
  gamevars[GAMEVAR_SCENE] = place;
  fade_to_black(&screen_bitmap);
  ++scene_reload_flag;
}

// A film scene has no picture or objects to show, hence the early return.
void redraw_scene() {
  if (film_script) return;
  wait_vblanks(1);
  const uint8_t black[3] = {0, 0, 0};
  // With the whole palette black, the frames presented below stay unseen until the closing fade
  // brings up scene_palette.
  for (int32_t i = 0; i < 256; ++i) set_palette_entry(i, black);
  commit_palette();
  fill_canvas(&screen_canvas, 0);
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  show_background();
  // Comes before animate_objects, which draws and then steps, so the first picture shows the
  // objects at their starting frames.
  reset_objects();
  animate_objects();
  save_label_bar();
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  fade_to_palette(&screen_bitmap, scene_palette);
}
