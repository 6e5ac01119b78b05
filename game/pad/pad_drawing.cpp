// Drawing on the pad: the wipes that bring the back buffer's page onto the
// screen band by band, the text lists of the page chunks, and the page texts
// in the pad's fonts and colour maps.
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/gfx/canvas.h"
#include "game/flow/texts/game_texts.h"
#include "game/pad/pad.h"
#include "game/pad/pad_records.h"

namespace {

// The wiped area, x 60-600 and y 20-400, in bands of 10 that are 11 wide.
constexpr int32_t WIPE_LEFT = 60, WIPE_RIGHT = 600, WIPE_TOP = 20, WIPE_BOTTOM = 400;
constexpr int32_t WIPE_STEP = 10;

void copy_band(PAD* pad, int32_t x, int32_t y, int32_t last_x, int32_t last_y) {
  copy_bitmap_rect(&pad->m_BackBuffer, &screen_bitmap, x, y, x, y, last_x, last_y);
  pad_frame(pad);
}

void row_band(PAD* pad, int32_t y) { copy_band(pad, WIPE_LEFT, y, WIPE_RIGHT - WIPE_LEFT, WIPE_STEP); }
void column_band(PAD* pad, int32_t x) { copy_band(pad, x, WIPE_TOP, WIPE_STEP, WIPE_BOTTOM - WIPE_TOP); }

}  // namespace

void wipe_pad_down(PAD* pad) {
  for (int32_t y = WIPE_TOP; y <= WIPE_BOTTOM - WIPE_STEP; y += WIPE_STEP) row_band(pad, y);
}

void wipe_pad_up(PAD* pad) {
  for (int32_t y = WIPE_BOTTOM - WIPE_STEP; y >= WIPE_TOP; y -= WIPE_STEP) row_band(pad, y);
}

void wipe_pad_right(PAD* pad) {
  for (int32_t x = WIPE_LEFT; x <= WIPE_RIGHT - WIPE_STEP; x += WIPE_STEP) column_band(pad, x);
}

void wipe_pad_left(PAD* pad) {
  for (int32_t x = WIPE_RIGHT - WIPE_STEP; x >= WIPE_LEFT; x -= WIPE_STEP) column_band(pad, x);
}

void draw_pad_text_list(PAD* pad, const CANVAS* canvas) {
  IFF_FILE& f = pad->m_File;
  const int64_t end = f.m_ChunkStart + 8 + f.m_ChunkSize;
  for (;;) {
    // A list must end inside its chunk, and its maps and alignments be ones
    // the pad has: reading on would draw from the next chunk's bytes.
    if (f.m_ChunkSize < 0 || f.m_Logical + int64_t(PAD_TEXT_SIZE) > end)
      fatal_error("Pad IFF - chunk %s", iff_id_text(f.m_ChunkId).text);
    uint8_t bytes[PAD_TEXT_SIZE];
    f.iff_read(bytes, int32_t(PAD_TEXT_SIZE));
    const PAD_TEXT t = read_pad_text(bytes);
    if (t.m_Text == PAD_LIST_END) return;
    if (!pad_text_problem(t).empty()) fatal_error("Pad IFF - chunk %s", iff_id_text(f.m_ChunkId).text);
    draw_text(canvas, t.m_X, t.m_Y, pad->m_pFont[t.m_Font == 0 ? 0 : 1], game_text(t.m_Text),
              pad->m_ColourMaps[t.m_Map], t.m_Align);
  }
}

void pad_text(const PAD* pad, const CANVAS* canvas, int32_t x, int32_t y, const char* text, int32_t map,
              int32_t align) {
  draw_text(canvas, x, y, pad->m_pFont[1], text, pad->m_ColourMaps[map], align);
}

void pad_number(const PAD* pad, const CANVAS* canvas, int32_t x, int32_t y, int32_t value, int32_t map,
                int32_t align) {
  draw_number(canvas, x, y, pad->m_pFont[1], value, pad->m_ColourMaps[map], align);
}
