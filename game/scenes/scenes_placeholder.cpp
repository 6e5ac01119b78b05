// Placeholders of the planet scenes until SETS.IFF scenes are built. Each
// call is logged (the per-frame ones only when they carry a click);
// load_scene shows a plain picture that names the member and the scene, with
// the scene palette's label colours and dim_remap made as a loaded scene
// makes them, and redraw_scene shows it again.
#include <cstdio>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/text.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/game_fonts.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"

RGB_PALETTE scene_palette;
REMAP_TABLE dim_remap;
SOUND_BANK scene_sound_bank;

namespace {

constexpr int32_t SKY = 16, SKY_SHADES = 64, GROUND = 80, GROUND_SHADES = 16, HORIZON = 300;

void set_colour(int32_t i, int32_t r, int32_t g, int32_t b) {
  scene_palette[3 * i] = uint8_t(r);
  scene_palette[3 * i + 1] = uint8_t(g);
  scene_palette[3 * i + 2] = uint8_t(b);
}

// A dusk sky over dark ground.
void paint_picture() {
  std::memset(scene_palette, 0, sizeof scene_palette);
  for (int32_t i = 0; i < SKY_SHADES; ++i) set_colour(SKY + i, 4 + i * 50 / 63, 6 + i * 20 / 63, 22 - i * 8 / 63);
  for (int32_t i = 0; i < GROUND_SHADES; ++i) set_colour(GROUND + i, 10 - i / 2, 10 - i / 2, 12 - i / 2);
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y) {
    const uint8_t c = y < HORIZON ? uint8_t(SKY + y * (SKY_SHADES - 1) / (HORIZON - 1))
                                  : uint8_t(GROUND + (y - HORIZON) * (GROUND_SHADES - 1) / (SCREEN_HEIGHT - 1 - HORIZON));
    std::memset(FRAME_BUFFER + size_t(y) * SCREEN_WIDTH, c, SCREEN_WIDTH);
  }
}

void name_picture(const char* member, int32_t scene) {
  char text[32];
  std::snprintf(text, sizeof text, "scene %04d", scene);
  if (game_font_1) draw_text(&screen_canvas, 320, 110, game_font_1, member, text_colour_map, ALIGN_CENTRE);
  if (game_font_2) draw_text(&screen_canvas, 320, 150, game_font_2, text, text_colour_map, ALIGN_CENTRE);
}

// As a loaded scene's palette: 253-255 black while dim_remap is built from
// the rest, then the label white and grey.
void scene_palette_work() {
  std::memset(scene_palette + 3 * 253, 0, 9);
  build_tint_table(dim_remap, scene_palette, scene_palette, 253, -5, -5, -5, 256);
  dim_remap[0] = 255;
  set_colour(253, 255, 255, 255);
  set_colour(254, 101, 101, 101);
  std::memcpy(PALETTE.m_Colours6, scene_palette, sizeof scene_palette);
}

}  // namespace

void free_scene_sound_bank() {
  mem_free(const_cast<uint8_t*>(scene_sound_bank.m_pData));
  scene_sound_bank = SOUND_BANK{};
}

void load_scene(const char* member, int32_t scene) {
  ves::placeholder_call("load_scene %s %04d", member, scene);
  landed_location = int16_t(player_state.m_Location);
  paint_picture();
  name_picture(member, scene);
  scene_palette_work();
  keep_background();
  timer_ticks = 0;
}

void free_scene() {
  ves::placeholder_call("free_scene");
  hover_label = nullptr;
}

void run_intro_script() { ves::placeholder_call("run_intro_script"); }

void animate_objects() {}

void next_hot_spot(int16_t right_click) {
  if (right_click) ves::placeholder_call("next_hot_spot");
}

void check_hot_spots(int16_t x, int16_t y, int16_t left_click) {
  if (left_click) ves::placeholder_call("check_hot_spots click %d,%d", x, y);
}

void run_pending_film() {}

void redraw_scene() {
  ves::placeholder_call("redraw_scene");
  wait_vblanks(1);
  const uint8_t black[3] = {0, 0, 0};
  for (int32_t i = 0; i < 256; ++i) set_palette_entry(i, black);
  commit_palette();
  fill_canvas(&screen_canvas, 0);
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  show_background();
  save_label_bar();
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  fade_to_palette(&screen_bitmap, scene_palette);
}

void draw_label() {}

void tick_ambients() {}

void stop_ambients() { ves::placeholder_call("stop_ambients"); }
