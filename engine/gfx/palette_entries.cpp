// Display palette entries set and read by index, and whole palettes from
// shape sets.
#include "engine/core/display.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"

void gfx_set_color(int32_t index, const uint8_t* rgb) { set_palette_entry(index, rgb); }

void gfx_get_color(int32_t index, uint8_t* rgb) { get_palette_entry(index, rgb); }

void set_palette_from_shape(const SHAPE_FILE* shapes, int32_t n) {
  const uint8_t* palette = shape_palette(shapes, n);
  if (palette == nullptr) return;
  for (int32_t i = 0; i < 256; ++i) set_palette_entry(i, palette + 3 * i);
  commit_palette();
}
