// Drawing glyphs, strings, aligned text and numbers.
#include <algorithm>
#include <cstring>

#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/text/text.h"

namespace {

// Draws text by passing it down from draw_number through draw_text and draw_string to draw_glyph,
// which add digits, alignment, advance and clipped pixels in turn. On a drawable canvas draw_glyph
// returns the full width even for a glyph clipped away, so the ones after it keep their places.
// The font must have passed font_data_valid, since glyph offsets are followed here without bounds
// tests. Positions are worked out in 64 bits and clamped back to 32.
constexpr uint32_t HEADER_SIZE = 16;

int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t draw_glyph(const CANVAS* canvas, int32_t x, int32_t y, const FONT_DATA* font, uint32_t n,
                   const uint8_t* map) {
  DRAWABLE_RECT area;
  const int32_t valid = drawable_rect(canvas, area);
  if (valid != 0) return valid;

  const uint8_t* bytes = font->m_pBytes;
  if (n >= bytes[4]) return 0;
  const uint32_t offset = ves::read_le32(bytes + HEADER_SIZE + 4 * n);
  const int32_t width = int32_t(ves::read_le32(bytes + offset));
  const int32_t height = ves::read_le32s(bytes + 8);
  if (width == 0) return 0;

  // The glyph's rectangle in bitmap coordinates, cut to the drawable one.
  const int64_t gx = int64_t(x) + canvas->m_Left;
  const int64_t gy = int64_t(y) + canvas->m_Top;
  // Edges are inclusive. A glyph 8 wide at gx -3, with the area's left edge at 0, gets x0 0 and x1
  // 4, so run is 5 and src starts 3 pixels in. A height of 0 puts y1 above y0, and nothing is
  // drawn.
  const int64_t x0 = std::max<int64_t>(gx, area.m_Left);
  const int64_t y0 = std::max<int64_t>(gy, area.m_Top);
  const int64_t x1 = std::min<int64_t>(gx + width - 1, area.m_Right);
  const int64_t y1 = std::min<int64_t>(gy + height - 1, area.m_Bottom);
  if (x0 > x1 || y0 > y1) return width;

  const GFX_BITMAP* bitmap = canvas->m_pBitmap;
  const int64_t stride = int64_t(bitmap->m_LastX) + 1;
  const size_t run = size_t(x1 - x0 + 1);
  const uint8_t* src = bytes + offset + 4 + (y0 - gy) * width + (x0 - gx);
  uint8_t* dst = bitmap->m_pPixels + y0 * stride + x0;
  // src moves by the glyph's full width, not by run, to pass over its clipped columns.
  for (int64_t row = y0; row <= y1; ++row, src += width, dst += stride) {
    if (map == nullptr) {
      std::memcpy(dst, src, run);
      continue;
    }
    for (size_t i = 0; i < run; ++i) {
      const uint8_t c = map[src[i]];
      if (c != TEXT_TRANSPARENT) dst[i] = c;
    }
  }
  return width;
}

int32_t draw_string(const CANVAS* canvas, int32_t x, int32_t y, const FONT_DATA* font, const char* text,
                    const uint8_t* map) {
  int64_t at = x;
  for (const char* p = text; *p != '\0'; ++p)
    at = clamp32(at + draw_glyph(canvas, clamp32(at), y, font, uint8_t(*p), map));
  draw_log_add(x, y, int32_t(at), clamp32(int64_t(y) + font_height(font)));
  return int32_t(at);
}

int32_t draw_text(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, const char* text,
                  const uint8_t* map, int32_t align) {
  // Width 25 at x 100 starts at 88 when centred and at 75 when right-aligned.
  const int64_t width = text_width(font, text);
  int64_t start = x;
  if (align == ALIGN_CENTRE)
    start -= width / 2;  // widths are never negative: this is the floor
  else if (align == ALIGN_RIGHT)
    start -= width;
  // draw_string logs its box relative to the canvas. A changed count means a box was added at the
  // old index, and that one is moved below.
  const int32_t logged = draw_log.m_Count;
  const int32_t end = draw_string(canvas, clamp32(start), y, &font->m_Font, text, map);
  if (draw_log.m_Count != logged) {
    DIRTY_RECT& box = draw_log.m_Boxes[logged];
    box.m_X0 += canvas->m_Left;
    box.m_X1 += canvas->m_Left;
    box.m_Y0 += canvas->m_Top;
    box.m_Y1 += canvas->m_Top;
  }
  return end;
}

int32_t format_number(char* out, int64_t value) {
  char digits[20];
  // Work on the magnitude as unsigned so that INT64_MIN needs no special case.
  uint64_t magnitude = value < 0 ? 0u - uint64_t(value) : uint64_t(value);
  int32_t count = 0;
  // The body runs once even for 0, which gives "0". Digits come out lowest first, at most 19 of
  // them.
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);

  char* p = out;
  if (value < 0) *p++ = '-';
  for (int32_t i = count - 1; i >= 0; --i) {
    *p++ = digits[i];
    // i is the number of digits still to come, so 1234567 gets commas after i = 6 and i = 3:
    // "1,234,567". The returned length leaves them out and is 7 here.
    if (i > 0 && i % 3 == 0) *p++ = ',';
  }
  *p = '\0';
  return count + (value < 0 ? 1 : 0);
}

int32_t draw_number(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, int32_t value,
                    const uint8_t* map, int32_t align) {
  char text[NUMBER_TEXT_SIZE];
  format_number(text, value);
  return draw_text(canvas, x, y, font, text, map, align);
}
