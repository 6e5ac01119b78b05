// The planet screen's buffers: the screen itself (screen_bitmap and
// screen_canvas over FRAME_BUFFER) and four blocks from the game heap, each a
// bitmap with a canvas over all of it:
//   background   640 x 480  the scene's picture without objects
//   cursor save   32 x 32   the block under the pointer
//   label save   640 x 40   screen rows 436-475 without a label
//   prompt save  640 x 40   screen rows 204-243 under the quit prompt
// and standard_remap, the remap table in force on the planet screen.
#pragma once

#include <cstdint>

#include "engine/gfx/bitmap.h"
#include "engine/gfx/remap.h"

struct SCREEN_BUFFER {
  GFX_BITMAP m_Bitmap;
  CANVAS m_Canvas;
};

struct PLANET_SCREEN_BUFFERS {
  SCREEN_BUFFER m_Background;
  SCREEN_BUFFER m_CursorSave;
  SCREEN_BUFFER m_LabelSave;
  SCREEN_BUFFER m_PromptSave;
};
extern PLANET_SCREEN_BUFFERS PLANET_SCREEN;

constexpr int32_t CURSOR_SAVE_SIZE = 32;
constexpr int32_t BAND_HEIGHT = 40;
constexpr int32_t LABEL_BAR_TOP = 436;    // rows 436-475
constexpr int32_t PROMPT_BAND_TOP = 204;  // rows 204-243

// Entry i = i, but 1 -> 254 (the scene's grey), 2 -> 253 (its white) and
// 255 -> 0, so that shape colours 1 and 2 take the scene's label colours.
extern REMAP_TABLE standard_remap;
void build_standard_remap();
// Makes standard_remap the current remap table.
void use_standard_remap();

// Makes the install directory current, sets up the screen bitmap and canvas,
// opens the space resources and allocates the four blocks.
void alloc_screen_buffers();
// Frees the four blocks.
void free_screen_buffers();
// The background block alone, freed to make room for a flight and taken
// again afterwards.
void free_background_block();
void alloc_background_block();

// The label bar and the prompt band between the screen and their saves.
void save_label_bar();
void restore_label_bar();
void save_prompt_band();
void restore_prompt_band();
// The block under the pointer at (x, y): the 32 x 32 block at (x-1, y-1).
void save_cursor_block(int32_t x, int32_t y);
void restore_cursor_block(int32_t x, int32_t y);
// The background canvas copied onto the screen canvas, and back.
void show_background();
void keep_background();
