/*
 * Measures text and draws it straight into an image's pixels by describing the font and the image
 * in the engine's own structures.
 */
#include "tools/demo/demo_draw.h"

#include "engine/gfx/bitmap.h"
#include "engine/gfx/text/text.h"

namespace ves::demo {

// The font is copied because FONT_DATA is given a writable pointer and the caller's bytes are
// const.
int32_t text_width(const tools::Bytes& font_bytes, const std::string& text) {
  tools::Bytes copy = font_bytes;
  FONT_DATA font{copy.data(), uint32_t(copy.size())};
  int32_t width = 0;
  for (unsigned char c : text) width += int32_t(glyph_width(&font, c));
  return width;
}

void draw_text(tools::IndexedImage& image, int32_t x, int32_t y, const tools::Bytes& font_bytes,
               const std::string& text, bool centred, uint8_t ink) {
  // Both structures take the last valid column and row, not the size, hence the - 1.
  GFX_BITMAP bitmap{image.pixels.data(), image.width - 1, image.height - 1};
  CANVAS canvas{&bitmap, 0, 0, image.width - 1, image.height - 1};
  tools::Bytes copy = font_bytes;
  FONT_DATA font{copy.data(), uint32_t(copy.size())};
  uint8_t map[256];
  // Glyph values above 4 share the brightest ink, ink + 3.
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(i == 0 ? TEXT_TRANSPARENT : ink + (i - 1 < 3 ? i - 1 : 3));
  if (centred) x -= text_width(font_bytes, text) / 2;
  draw_string(&canvas, x, y, &font, text.c_str(), map);
}

}  // namespace ves::demo
