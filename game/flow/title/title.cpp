#include "game/flow/title/title.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/program.h"
#include "engine/core/settings.h"
#include "engine/data/iff_file.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/game_objects.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/state/saved_games.h"
#include "platform/os/process.h"

// clang-format off
const LOAD_BOX load_box_table[LOAD_BOX_COUNT] = {
    {272, 192, 367, 30}, {272, 215, 367, 30}, {272, 238, 367, 30}, {272, 261, 367, 30}, {272, 284, 367, 30},
    {272, 307, 367, 30}, {272, 330, 367, 30}, {272, 353, 367, 30}, {272, 376, 367, 30}, {272, 399, 367, 30},
    {287, 436, 104, 23},  // new game
    {400, 436, 104, 23},  // load
    {512, 436, 104, 23},  // quit
};
// clang-format on

namespace {

constexpr const char* GAMEFLOW_FILE = "GAMEFLOW.IFF";
constexpr IFF_ID ID_INIT = ves::make_id("INIT");
constexpr IFF_ID ID_MSCR = ves::make_id("MSCR");
constexpr IFF_ID ID_MFN1 = ves::make_id("MFN1");
constexpr IFF_ID ID_MFN2 = ves::make_id("MFN2");

// MSCR entries.
constexpr int32_t TITLE_PALETTE = 0, TITLE_PICTURE = 1, TITLE_POINTER = 2;

// Game texts.
constexpr int32_t EMPTY_SLOT_TEXT = 12, LOAD_TEXT = 61, QUIT_TEXT = 389, NEW_GAME_TEXT = 627;

// Text places: slot rows (the number left-aligned, then the name) and the
// buttons' centres, all tops.
constexpr int32_t SLOT_NUMBER_X = 292, SLOT_NAME_X = 316, SLOT_TOP = 194, SLOT_STEP = 23;
constexpr int32_t BUTTON_Y = 437, NEW_GAME_X = 341, LOAD_X = 451, QUIT_X = 562;
constexpr int16_t POINTER_START_X = 320, POINTER_START_Y = 240;

// The dim map darkens each colour by this much on red, green and blue.
constexpr int32_t DIM_SHIFT = -19;
constexpr int32_t KEPT_INDEX = 255;

constexpr int32_t SCAN_ESCAPE = 1, SCAN_ENTER = 28;
constexpr int16_t NO_SLOT = -1;

using SLOT_NAMES = char[SAVE_SLOT_COUNT][SAVE_NAME_SIZE];

struct TITLE_SCREEN {
  SHAPE_FILE* m_pShapes = nullptr;
  TEXT_FONT* m_pButtonFont = nullptr;  // MFN1
  TEXT_FONT* m_pSlotFont = nullptr;    // MFN2
  uint8_t m_NormalMap[256] = {};
  uint8_t m_DimMap[256] = {};
  SLOT_NAMES m_Names = {};
  int16_t m_Selected = NO_SLOT;
};

void install_dir() { change_dir(game_settings.install_path.c_str()); }
void cd_dir() { change_dir(game_settings.cd_path.c_str()); }

void black_palette() {
  const uint8_t black[3] = {0, 0, 0};
  for (int32_t i = 0; i < 255; ++i) set_palette_entry(i, black);
  commit_palette();
}

// MSCR and the two fonts, each loaded whole and inflated when packed; a
// missing chunk, a bad set or a bad font ends the program naming it.
SHAPE_FILE* load_title_shapes(IFF_FILE* file) {
  ves::require_chunk(file, ID_MSCR);
  uint32_t size = 0;
  void* bytes = ves::load_inflated_chunk(file, &size);
  SHAPE_FILE* set = shape_set_require(static_cast<uint8_t*>(bytes), size, file->m_Path, "MSCR");
  mem_free(bytes);
  return set;
}

TEXT_FONT* load_title_font(IFF_FILE* file, IFF_ID id) {
  ves::require_chunk(file, id);
  uint32_t size = 0;
  void* bytes = ves::load_inflated_chunk(file, &size);
  TEXT_FONT* font = make_text_font(FONT_DATA{static_cast<uint8_t*>(bytes), size});
  if (!font) iff_fatal("Bad font %s in file: %s\n", iff_id_text(id).text, file->m_Path);
  return font;
}

void load_title_resources(TITLE_SCREEN* t) {
  install_dir();
  IFF_FILE& f = gameflow_reader;
  f.iff_open_read(GAMEFLOW_FILE);
  if (!f.iff_find_form(ID_INIT, iff_form_from_start())) fatal_error("ID_INIT not found");
  if (mouse_init() != 0) fatal_error("Mouse not found");
  mouse_warp(POINTER_START_X, POINTER_START_Y);
  t->m_pShapes = load_title_shapes(&f);
  t->m_pButtonFont = load_title_font(&f, ID_MFN1);
  t->m_pSlotFont = load_title_font(&f, ID_MFN2);
}

void free_title_resources(TITLE_SCREEN* t) {
  free_text_font(t->m_pButtonFont);
  free_text_font(t->m_pSlotFont);
  mem_free(t->m_pShapes);
  t->m_pButtonFont = t->m_pSlotFont = nullptr;
  t->m_pShapes = nullptr;
  gameflow_reader.iff_close();
}

// Normal: every glyph value as it is; dim: each colour of the screen's
// palette moved down and matched in the same palette. Glyph value 0 stays
// transparent in both.
void build_colour_maps(TITLE_SCREEN* t) {
  for (int32_t i = 0; i < 256; ++i) t->m_NormalMap[i] = uint8_t(i);
  t->m_NormalMap[0] = TEXT_TRANSPARENT;
  const uint8_t* palette = shape_palette(t->m_pShapes, TITLE_PALETTE);
  if (palette)
    build_tint_table(t->m_DimMap, palette, palette, KEPT_INDEX, DIM_SHIFT, DIM_SHIFT, DIM_SHIFT, 256);
  else
    std::memcpy(t->m_DimMap, t->m_NormalMap, sizeof t->m_DimMap);
  t->m_DimMap[0] = TEXT_TRANSPARENT;
}

void draw_slot_rows(const TITLE_SCREEN& t) {
  for (int32_t i = 0; i < SAVE_SLOT_COUNT; ++i) {
    const uint8_t* map = i == t.m_Selected ? t.m_NormalMap : t.m_DimMap;
    const int32_t y = SLOT_TOP + SLOT_STEP * i;
    char number[4];
    std::snprintf(number, sizeof number, "%d", i + 1);
    draw_text(&screen_canvas, SLOT_NUMBER_X, y, t.m_pSlotFont, number, map, ALIGN_LEFT);
    const char* name = save_slot_free(t.m_Names[i]) ? game_text(EMPTY_SLOT_TEXT) : t.m_Names[i];
    draw_text(&screen_canvas, SLOT_NAME_X, y, t.m_pSlotFont, name, map, ALIGN_LEFT);
  }
}

void draw_load_button(const TITLE_SCREEN& t, const uint8_t* map) {
  draw_text(&screen_canvas, LOAD_X, BUTTON_Y, t.m_pButtonFont, game_text(LOAD_TEXT), map, ALIGN_CENTRE);
}

void draw_title(const TITLE_SCREEN& t) {
  draw_shape(&screen_canvas, t.m_pShapes, TITLE_PICTURE, 0, 0);
  draw_slot_rows(t);
  draw_text(&screen_canvas, NEW_GAME_X, BUTTON_Y, t.m_pButtonFont, game_text(NEW_GAME_TEXT), t.m_NormalMap,
            ALIGN_CENTRE);
  draw_load_button(t, t.m_DimMap);
  draw_text(&screen_canvas, QUIT_X, BUTTON_Y, t.m_pButtonFont, game_text(QUIT_TEXT), t.m_NormalMap, ALIGN_CENTRE);
}

// The pointer drawn over the frame for one present, then taken away again.
void present_with_pointer(const TITLE_SCREEN& t, int16_t x, int16_t y) {
  save_cursor_block(x, y);
  draw_shape(&screen_canvas, t.m_pShapes, TITLE_POINTER, x + 1, y + 1);
  present_frame_vsync();
  restore_cursor_block(x, y);
}

// Runs the screen until the player chooses: the box that ended it
// (LOAD_BOX_LOAD with t->m_Selected set, LOAD_BOX_NEW_GAME or
// LOAD_BOX_QUIT), or -1 for Escape.
int32_t title_loop(TITLE_SCREEN* t) {
  int16_t left = 0, right = 0;
  mouse_clicks(&left, &right);
  while (!key_pressed(SCAN_ESCAPE, KEY_PLAIN, 0)) {
    int16_t x = 0, y = 0;
    mouse_position(&x, &y);
    mouse_clicks(&left, &right);
    const int32_t hit = left ? load_box_hit(x, y) : -1;
    if (hit >= LOAD_BOX_SLOT_0 && hit < LOAD_BOX_SLOT_0 + SAVE_SLOT_COUNT) {
      if (hit == t->m_Selected) return LOAD_BOX_LOAD;
      t->m_Selected = int16_t(hit);
      draw_load_button(*t, t->m_NormalMap);
      draw_slot_rows(*t);
    }
    if (hit == LOAD_BOX_NEW_GAME || hit == LOAD_BOX_QUIT) return hit;
    if (hit == LOAD_BOX_LOAD && t->m_Selected != NO_SLOT) return hit;
    if (t->m_Selected != NO_SLOT && key_pressed(SCAN_ENTER, KEY_PLAIN, 0)) return LOAD_BOX_LOAD;
    present_with_pointer(*t, x, y);
  }
  return -1;
}

// One showing of the screen, from the black palette to the fade out.
int32_t show_title(TITLE_SCREEN* t) {
  t->m_Selected = NO_SLOT;
  load_title_resources(t);
  black_palette();
  wait_vblank_start();
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  build_colour_maps(t);
  draw_title(*t);
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  fade_to_shape_palette(&screen_bitmap, t->m_pShapes, TITLE_PALETTE);
  const int32_t hit = title_loop(t);
  fade_to_black(&screen_bitmap);
  free_title_resources(t);
  cd_dir();
  return hit;
}

int32_t used_slots(const SLOT_NAMES names) {
  int32_t used = 0;
  for (int32_t i = 0; i < SAVE_SLOT_COUNT; ++i) used += save_slot_free(names[i]) ? 0 : 1;
  return used;
}

}  // namespace

int32_t load_box_hit(int32_t x, int32_t y) {
  for (int32_t n = 0; n < LOAD_BOX_COUNT; ++n) {
    const LOAD_BOX& b = load_box_table[n];
    if (b.m_X < x && x < b.m_X + b.m_Width && b.m_Y < y && y < b.m_Y + b.m_Height) return n;
  }
  return -1;
}

bool save_slot_free(const char* name) { return strcasecmp(name, "EMPTY") == 0; }

int32_t do_load_scr() {
  TITLE_SCREEN t;
  read_save_names(t.m_Names);
  if (used_slots(t.m_Names) == 0 && title_shown_flag == 0) {
    cd_dir();
    return TITLE_NEW_GAME;
  }
  for (;;) {
    const int32_t hit = show_title(&t);
    if (hit == LOAD_BOX_NEW_GAME) return TITLE_NEW_GAME;
    if (hit == LOAD_BOX_QUIT) return TITLE_QUIT;
    if (hit != LOAD_BOX_LOAD) return TITLE_NEW_GAME;  // Escape
    const int32_t loaded = load_game(t.m_Selected);
    cd_dir();
    if (loaded) return TITLE_LOADED;
    // A refused slot left the game state as it was: say why and offer the
    // slots again rather than answer "loaded".
    ves::os::message_box(save_error(), GAME_CAPTION);
    read_save_names(t.m_Names);
  }
}
