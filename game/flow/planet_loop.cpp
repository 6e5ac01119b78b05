/*
 * Drives the planet screen one frame at a time. planet_frame reads the mouse, lets the hot spots
 * and their scripts act, then looks at the flags they may have raised, and only then draws.
 * Leaving the planet for the pad or a demo flight frees the scene; the pad raises
 * scene_reload_flag so that a later step loads it again, while the demo raises restart_flag and
 * ends the pass. idle_demo, filled by begin_planet_loop, decides whether the demo may start.
 */
#include "game/flow/planet_loop.h"

#include <cstdlib>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/core/vblank.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/flow/timed_events.h"
#include "game/pad/pad.h"
#include "game/scenes/game_fonts.h"
#include "game/scenes/location_sets.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "space/flight/flight.h"
#include "space/world/space_world.h"

IDLE_DEMO_STATE idle_demo;

namespace {

constexpr int32_t IDLE_MOVE_LIMIT = 5;       // pixels the mouse may move and stay idle
constexpr int32_t DEMO_DELAY = 3000;         // hundredths after the loop began
constexpr int32_t DEMO_WINDOW = 200;         // hundredths the demo may start in
constexpr int32_t DEMO_SCENE = 2;
constexpr int32_t DEMO_SHIP = 11;
constexpr int32_t SCAN_Y = 21, SCAN_P = 25, SCAN_X = 45, SCAN_N = 49;
constexpr int32_t PROMPT_TEXT_Y = 200, PROMPT_BAND_LAST = 242, PROMPT_BRACKET_Y = 206;
constexpr int32_t BRACKET_LEFT = 18, BRACKET_GAP = 2;  // bracket 0 at x0 - 18, bracket 1 at x1 + 2
constexpr int32_t BAND_MARGIN = 20;                    // the band is the text's width plus this

void present_screen() { present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }

void load_current_scene() { load_scene(location_set_member(gamevars[GAMEVAR_LOCATION]), gamevars[GAMEVAR_SCENE]); }

// When the intro runs the scene is loaded twice: the second load reads the location and scene
// gamevars as the script left them. With skip_intro_flag set one load is enough, and the flag is
// used up here.
void reload_scene() {
  load_current_scene();
  if (skip_intro_flag == 0) {
    run_intro_script();
    load_current_scene();
  }
  skip_intro_flag = 0;
  use_standard_remap();
  mouse_warp(320, 200);
  redraw_scene();
  scene_reload_flag = 0;
  redraw_request_flag = 0;
}

// The saved bar wipes the last frame's label before the objects and the new label are drawn. The
// pointer goes on last, over a saved block that is put back after presenting, so screen_bitmap
// never keeps a pointer from one frame to the next.
void draw_frame(int16_t x, int16_t y) {
  tick_ambients();
  restore_label_bar();
  animate_objects();
  draw_label();
  save_cursor_block(x, y);
  draw_shape_remapped(&screen_canvas, cursor_shapes, 0, x + 1, y + 1);
  present_frame_vsync();
  restore_cursor_block(x, y);
}

bool attract_demo_due() {
  const int32_t hundredths = GAME_CLOCK.read().m_Hundredths;
  // Both bounds are exclusive: a loop begun at 1000 gives a demo time of 4000, and the demo can
  // start at 4001 to 4199. Later than that it stays off until the demo time is set again.
  return hundredths > idle_demo.m_DemoTime && hundredths < idle_demo.m_DemoTime + DEMO_WINDOW &&
         gamevars[GAMEVAR_SCENE] == DEMO_SCENE && idle_demo.m_Idle;
}

}  // namespace

void begin_planet_loop() {
  mouse_position(&idle_demo.m_MouseX, &idle_demo.m_MouseY);
  idle_demo.m_DemoTime = GAME_CLOCK.read().m_Hundredths + DEMO_DELAY;
  idle_demo.m_Idle = 1;
}

int32_t planet_frame() {
  int16_t x = 0, y = 0, left = 0, right = 0;
  mouse_position(&x, &y);
  mouse_clicks(&left, &right);
  // The distance is measured from where the mouse was when the loop began, not from the last
  // frame, and moving back does not make the player idle again.
  if (std::abs(x - idle_demo.m_MouseX) > IDLE_MOVE_LIMIT || std::abs(y - idle_demo.m_MouseY) > IDLE_MOVE_LIMIT)
    idle_demo.m_Idle = 0;
  // The raised restart_flag makes the pass loop start over, and the cleared title_shown_flag lets
  // the logo play again.
  if (attract_demo_due()) {
    run_attract_demo();
    ++restart_flag;
    title_shown_flag = 0;
    return 1;
  }
  next_hot_spot(right);
  check_hot_spots(x, y, left);
  run_pending_film();
  // Tested after the hot spots and the film, as a flight started from them may have asked for a
  // restart.
  if (restart_flag) {
    stop_all_voices();
    return 1;
  }
  if (key_pressed(SCAN_P, KEY_PLAIN, KEY_EDGE)) {
    idle_demo.m_Idle = 0;
    stop_all_voices();
    open_pad();
    use_standard_remap();
    // open_pad has freed the scene, so the label of its hovered object is dropped.
    hover_label = nullptr;
  }
  tick_timed_events();
  // A reload redraws the scene itself, so the frame ends without draw_frame.
  if (scene_reload_flag) {
    reload_scene();
    return 0;
  }
  draw_frame(x, y);
  if (key_pressed(SCAN_X, KEY_ALT, KEY_EDGE)) {
    idle_demo.m_Idle = 0;
    if (run_quit_prompt() == QUIT_PROMPT_QUIT) {
      // restart_flag is still clear here, which the caller takes as quitting.
      fade_to_black(&screen_bitmap);
      return 1;
    }
    stop_all_voices();
  }
  return 0;
}

int32_t run_quit_prompt() {
  const char* question = game_text(QUIT_QUESTION_TEXT);
  const int32_t width = text_width(game_font_1, question) + BAND_MARGIN;
  // A question 200 pixels wide gives a band of 220, from 210 to 430, with the brackets at 192 and
  // 432.
  const int32_t x0 = SCREEN_WIDTH / 2 - width / 2, x1 = x0 + width;
  set_remap_table(dim_remap);
  restore_label_bar();
  animate_objects();
  // Saved after the objects are drawn and before the band is dimmed, so that N can bring back the
  // clean rows.
  save_prompt_band();
  remap_rect(&screen_canvas, x0, PROMPT_BAND_TOP, x1, PROMPT_BAND_LAST);
  draw_shape_tinted(&screen_canvas, bracket_shapes, 0, x0 - BRACKET_LEFT, PROMPT_BRACKET_Y);
  draw_shape_tinted(&screen_canvas, bracket_shapes, 1, x1 + BRACKET_GAP, PROMPT_BRACKET_Y);
  use_standard_remap();
  draw_text(&screen_canvas, SCREEN_WIDTH / 2, PROMPT_TEXT_Y, game_font_1, question, text_colour_map, ALIGN_CENTRE);
  present_screen();
  for (;;) {
    tick_ambients();
    if (key_pressed(SCAN_Y, KEY_PLAIN, 0)) return QUIT_PROMPT_QUIT;
    if (key_pressed(SCAN_N, KEY_PLAIN, 0)) {
      restore_prompt_band();
      animate_objects();
      present_screen();
      return QUIT_PROMPT_STAY;
    }
    wait_vblanks(1);
  }
}

// The scene and its sounds are freed before the pad runs. The two flags raised afterwards make
// planet_frame load the scene again in the same frame, without its intro, and the mouse returns to
// where it was.
void open_pad() {
  PAD pad;
  init_pad(&pad);
  int16_t x = 0, y = 0;
  mouse_position(&x, &y);
  change_dir(game_settings.install_path.c_str());
  free_scene();
  free_scene_sound_bank();
  run_pad(&pad);
  ++scene_reload_flag;
  ++skip_intro_flag;
  change_dir(game_settings.cd_path.c_str());
  fade_to_black(&screen_bitmap);
  mouse_warp(x, y);
  destroy_pad(&pad);
}

void run_attract_demo() {
  ++space_world.m_Mode;
  stop_all_voices();
  change_dir(game_settings.cd_path.c_str());
  stop_ambients();
  free_scene();
  free_scene_sound_bank();
  landed_location = -1;
  // Freed for the length of the flight; the block taken afterwards does not hold the old picture,
  // which the new pass loads again.
  free_background_block();
  change_dir(game_settings.install_path.c_str());
  player_state.m_ShipType = DEMO_SHIP;
  run_space_flight(&space_world);
  player_state.m_ShipType = NO_SHIP;
  alloc_background_block();
  fade_to_black(&screen_bitmap);
}
