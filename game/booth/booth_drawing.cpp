/*
 * Draws straight onto the global screen canvas and, for the grab, reads back its bitmap and
 * palette. slide_booth_marker relies on the saved panel, so save_booth_screen must have stored the
 * wanted background before it is called. grab_screen builds the complete bitmap file in memory and
 * hands it over in a single write.
 */
#include "game/booth/booth_drawing.h"

#include <algorithm>
#include <string>

#include "engine/core/display.h"
#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/easing.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "platform/os/files.h"

namespace {

constexpr int32_t TILE_WIDTH = 160, TILE_HEIGHT = 120;
constexpr int32_t MARKER_SHAPE = 9, MARKER_Y = 240, MARKER_FRAMES = 8;

// grabbed.bmp: the file header (14 bytes), the information header (40),
// 256 colours {b, g, r, 0} and the rows bottom up.
constexpr uint32_t BMP_FILE_HEADER = 14, BMP_INFO_HEADER = 40, BMP_COLOURS = 256;
// 14 + 40 + 4 * 256 = 1078, the offset of the first pixel row.
constexpr uint32_t BMP_PIXELS_AT = BMP_FILE_HEADER + BMP_INFO_HEADER + 4 * BMP_COLOURS;
constexpr uint32_t BMP_PIXELS_PER_METRE = 2835;  // 72 dots an inch

}  // namespace

void tile_booth_shape(const SHAPE_FILE* set, int32_t n) {
  for (int32_t y = 0; y < SCREEN_HEIGHT; y += TILE_HEIGHT)
    for (int32_t x = 0; x < SCREEN_WIDTH; x += TILE_WIDTH) draw_shape(&screen_canvas, set, n, x, y);
}

void blank_booth_screen(BOOTH_TERMINAL*) {
  fade_to_black(&screen_bitmap);
  fill_canvas(&screen_canvas, 0);
}

void slide_booth_marker(BOOTH_TERMINAL* booth, const SHAPE_FILE* set, int32_t a, int32_t b) {
  for (int32_t c = 0; c < MARKER_FRAMES; ++c) {
    // Restoring first removes the marker of the previous frame; without it the marker would leave
    // a trail.
    restore_booth_screen(booth);
    draw_shape(&screen_canvas, set, MARKER_SHAPE, cosine_ease(a, b, MARKER_FRAMES, c), MARKER_Y);
    present_booth_frame(booth);
  }
}

int32_t grab_screen() {
  // The string starts as zeros, so the header fields not written below, such as the compression
  // field, stay 0.
  std::string bmp(BMP_PIXELS_AT + uint32_t(FRAME_PIXELS), '\0');
  auto* out = reinterpret_cast<uint8_t*>(bmp.data());
  out[0] = 'B';
  out[1] = 'M';
  ves::write_le32(out + 2, uint32_t(bmp.size()));
  ves::write_le32(out + 10, BMP_PIXELS_AT);
  uint8_t* info = out + BMP_FILE_HEADER;
  ves::write_le32(info + 0, BMP_INFO_HEADER);
  ves::write_le32(info + 4, uint32_t(SCREEN_WIDTH));
  ves::write_le32(info + 8, uint32_t(SCREEN_HEIGHT));
  ves::write_le16(info + 12, 1);  // planes
  ves::write_le16(info + 14, 8);  // bits a pixel
  ves::write_le32(info + 20, uint32_t(FRAME_PIXELS));
  ves::write_le32(info + 24, BMP_PIXELS_PER_METRE);
  ves::write_le32(info + 28, BMP_PIXELS_PER_METRE);
  ves::write_le32(info + 32, BMP_COLOURS);
  uint8_t* colours = info + BMP_INFO_HEADER;
  for (uint32_t i = 0; i < BMP_COLOURS; ++i) {
    uint8_t rgb[3];
    get_palette_entry(int32_t(i), rgb);
    // Widens a 6-bit level to 8 bits by repeating its top two bits at the bottom: 63 gives 252 | 3
    // = 255 and 32 gives 128 | 2 = 130. The index 2 - c turns r, g, b into the b, g, r order of
    // the file.
    for (int c = 0; c < 3; ++c) colours[4 * i + 2 - c] = uint8_t((rgb[c] << 2) | (rgb[c] >> 4));
  }
  uint8_t* pixels = out + BMP_PIXELS_AT;
  // The last screen row goes first, because a positive height in the header means bottom-up rows.
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
    std::copy_n(screen_bitmap.m_pPixels + size_t(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH, SCREEN_WIDTH,
                pixels + size_t(y) * SCREEN_WIDTH);
  return ves::files::write_atomic("grabbed.bmp", bmp) ? 1 : 0;
}
