/*
 * Holds the planet screen's pixel blocks and moves rectangles between them and the screen.
 * alloc_screen_buffers has to run before any save, restore or blit. Each save is a single slot: a
 * second save overwrites the first, and a restore gives back the latest one. The background block
 * alone can be given up and taken again around a flight.
 */
#include "game/flow/planet_screen.h"

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "space/resources/space_resources.h"

PLANET_SCREEN_BUFFERS PLANET_SCREEN;
REMAP_TABLE standard_remap;

namespace {

// Bitmap and canvas store the last column and row, not the size: a width of 32 is kept as 31. The
// canvas points at the bitmap inside the same buffer, so a SCREEN_BUFFER must not be copied or
// moved once set up.
void alloc_buffer(SCREEN_BUFFER& b, int32_t width, int32_t height) {
  b.m_Bitmap = GFX_BITMAP{static_cast<uint8_t*>(mem_alloc(size_t(width) * size_t(height))), width - 1, height - 1};
  b.m_Canvas = CANVAS{&b.m_Bitmap, 0, 0, width - 1, height - 1};
}

// Clearing the buffer makes a second free harmless, as when the background is already gone.
void free_buffer(SCREEN_BUFFER& b) {
  if (b.m_Bitmap.m_pPixels) mem_free(b.m_Bitmap.m_pPixels);
  b = SCREEN_BUFFER{};
}

// Rows top to top + 39, all 640 columns, between the screen and a save.
void copy_band(GFX_BITMAP* from, int32_t from_y, GFX_BITMAP* to, int32_t to_y) {
  // The last two arguments are the extent less one: 639 and 39 copy 640 columns and 40 rows.
  copy_bitmap_rect(from, to, 0, from_y, 0, to_y, SCREEN_WIDTH - 1, BAND_HEIGHT - 1);
}

}  // namespace

void build_standard_remap() {
  // The identity is written first, since the three exceptions below overwrite entries of it.
  for (int i = 0; i < REMAP_SIZE; ++i) standard_remap[i] = uint8_t(i);
  standard_remap[1] = 254;
  standard_remap[2] = 253;
  standard_remap[255] = 0;
}

void use_standard_remap() { set_remap_table(standard_remap); }

void alloc_screen_buffers() {
  change_dir(game_settings.install_path.c_str());
  // The screen lies over FRAME_BUFFER and is not a heap block, so free_screen_buffers leaves it
  // alone.
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  open_space_resources();
  alloc_buffer(PLANET_SCREEN.m_Background, SCREEN_WIDTH, SCREEN_HEIGHT);
  alloc_buffer(PLANET_SCREEN.m_CursorSave, CURSOR_SAVE_SIZE, CURSOR_SAVE_SIZE);
  alloc_buffer(PLANET_SCREEN.m_LabelSave, SCREEN_WIDTH, BAND_HEIGHT);
  alloc_buffer(PLANET_SCREEN.m_PromptSave, SCREEN_WIDTH, BAND_HEIGHT);
}

void free_screen_buffers() {
  free_buffer(PLANET_SCREEN.m_Background);
  free_buffer(PLANET_SCREEN.m_CursorSave);
  free_buffer(PLANET_SCREEN.m_LabelSave);
  free_buffer(PLANET_SCREEN.m_PromptSave);
}

void free_background_block() { free_buffer(PLANET_SCREEN.m_Background); }

// The new block does not bring back the old picture; a scene load has to fill it before
// show_background.
void alloc_background_block() { alloc_buffer(PLANET_SCREEN.m_Background, SCREEN_WIDTH, SCREEN_HEIGHT); }

void save_label_bar() { copy_band(&screen_bitmap, LABEL_BAR_TOP, &PLANET_SCREEN.m_LabelSave.m_Bitmap, 0); }

void restore_label_bar() { copy_band(&PLANET_SCREEN.m_LabelSave.m_Bitmap, 0, &screen_bitmap, LABEL_BAR_TOP); }

void save_prompt_band() { copy_band(&screen_bitmap, PROMPT_BAND_TOP, &PLANET_SCREEN.m_PromptSave.m_Bitmap, 0); }

void restore_prompt_band() { copy_band(&PLANET_SCREEN.m_PromptSave.m_Bitmap, 0, &screen_bitmap, PROMPT_BAND_TOP); }

// Starts one pixel up and left of (x, y), so the pointer at (100, 50) saves columns 99-130 and
// rows 49-80.
void save_cursor_block(int32_t x, int32_t y) {
  copy_bitmap_rect(&screen_bitmap, &PLANET_SCREEN.m_CursorSave.m_Bitmap, x - 1, y - 1, 0, 0, CURSOR_SAVE_SIZE - 1,
                   CURSOR_SAVE_SIZE - 1);
}

// Needs the same x and y as the save, or the block lands in the wrong place.
void restore_cursor_block(int32_t x, int32_t y) {
  copy_bitmap_rect(&PLANET_SCREEN.m_CursorSave.m_Bitmap, &screen_bitmap, 0, 0, x - 1, y - 1, CURSOR_SAVE_SIZE - 1,
                   CURSOR_SAVE_SIZE - 1);
}

void show_background() { blit_canvas(&PLANET_SCREEN.m_Background.m_Canvas, 0, 0, &screen_canvas, 0, 0, -1); }

void keep_background() { blit_canvas(&screen_canvas, 0, 0, &PLANET_SCREEN.m_Background.m_Canvas, 0, 0, -1); }
