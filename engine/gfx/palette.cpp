// Remap tables built from palettes, the nearest-colour search and the
// rectangle remap.
#include "engine/gfx/palette.h"

#include <algorithm>
#include <cstdlib>

#include "engine/gfx/canvas.h"
#include "engine/gfx/remap.h"

namespace {

// Pulls a colour with a component below 0 back into range: the smallest
// component lands on 0 and the others move toward the average by the same
// fraction, which keeps the hue.
void clamp_low(int32_t c[3]) {
  if (c[0] >= 0 && c[1] >= 0 && c[2] >= 0) return;
  // Example: {-40, 40, 120} has average 40 and fraction 40 / 80, so it becomes {0, 40, 80}.
  const int32_t avg = (c[0] + c[1] + c[2]) / 3;
  // A negative average leaves no range to shrink into, so the colour turns black. Past this test
  // the average is at least 0 and the minimum below 0, which keeps the divisor positive.
  if (avg < 0) {
    c[0] = c[1] = c[2] = 0;
    return;
  }
  int32_t m = c[0];
  for (int i = 1; i < 3; ++i) m = std::min(m, c[i]);
  const float f = float(-m) / float(avg - m);
  for (int i = 0; i < 3; ++i) c[i] += int32_t(f * float(avg - c[i]));
}

// The same for a component above 255: the largest lands on 255.
void clamp_high(int32_t c[3]) {
  if (c[0] <= 255 && c[1] <= 255 && c[2] <= 255) return;
  const int32_t avg = (c[0] + c[1] + c[2]) / 3;
  if (avg > 255) {
    c[0] = c[1] = c[2] = 255;
    return;
  }
  // {305, 205, 105} has average 205 and fraction 50 / 100, so it becomes {255, 205, 155}.
  int32_t m = c[0];
  for (int i = 1; i < 3; ++i) m = std::max(m, c[i]);
  const float f = float(m - 255) / float(m - avg);
  for (int i = 0; i < 3; ++i) c[i] += int32_t(f * float(avg - c[i]));
}

}  // namespace

int32_t nearest_colour(int32_t r, int32_t g, int32_t b, const uint8_t* palette, int32_t reserved, int32_t n) {
  // Two byte colours differ by at most 765, so for r, g, b in 0-255 the first entry tried beats
  // this start value.
  int32_t best = 768;
  int32_t answer = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i == reserved) continue;
    const uint8_t* e = palette + 3 * i;
    const int32_t d = std::abs(e[0] - r) + std::abs(e[1] - g) + std::abs(e[2] - b);
    if (d < best) {
      best = d;
      answer = i;
    }
  }
  return answer;
}

void build_tint_table(uint8_t* out, const uint8_t* source, const uint8_t* target, int32_t reserved, int32_t dr,
                      int32_t dg, int32_t db, int32_t n) {
  for (int32_t i = 0; i < 256; ++i) {
    // A reserved index outside 0-255, such as -1, matches nothing here or in nearest_colour, so
    // all colours take part.
    if (i == reserved) {
      out[i] = uint8_t(i);
      continue;
    }
    int32_t c[3] = {source[3 * i] + dr, source[3 * i + 1] + dg, source[3 * i + 2] + db};
    clamp_low(c);
    // Moving values only toward their average, this second step does not undo the first.
    clamp_high(c);
    out[i] = uint8_t(nearest_colour(c[0], c[1], c[2], target, reserved, n));
  }
}

void build_brightness_table(uint8_t* out, const uint8_t* source, const uint8_t* target, int32_t reserved,
                            int32_t percent, int32_t n) {
  for (int32_t i = 0; i < 256; ++i) {
    if (i == reserved) {
      out[i] = uint8_t(i);
      continue;
    }
    int32_t c[3];
    // Multiplying before dividing keeps the fraction of the percentage: 101 at 150 gives 151,
    // while 150 / 100 alone would be 1. With percent at 0 or more no component is negative, so
    // only the upper clamp is needed.
    for (int k = 0; k < 3; ++k) c[k] = source[3 * i + k] * percent / 100;
    clamp_high(c);
    out[i] = uint8_t(nearest_colour(c[0], c[1], c[2], target, reserved, n));
  }
}

int32_t remap_rect(const CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  DRAWABLE_RECT area;
  const int32_t valid = drawable_rect(canvas, area);
  if (valid != 0) return valid;
  // The sums are 64-bit so that coordinates far off the canvas cannot overflow before they are
  // cut.
  const int64_t left = std::max<int64_t>(int64_t(x0) + canvas->m_Left, area.m_Left);
  const int64_t top = std::max<int64_t>(int64_t(y0) + canvas->m_Top, area.m_Top);
  const int64_t right = std::min<int64_t>(int64_t(x1) + canvas->m_Left, area.m_Right);
  const int64_t bottom = std::min<int64_t>(int64_t(y1) + canvas->m_Top, area.m_Bottom);
  if (left > right || top > bottom) return GFX_EMPTY_SOURCE;
  const GFX_BITMAP* bitmap = canvas->m_pBitmap;
  const int64_t stride = int64_t(bitmap->m_LastX) + 1;
  for (int64_t y = top; y <= bottom; ++y) {
    uint8_t* row = bitmap->m_pPixels + y * stride;
    // The pixels change in place through the table set last, so a second call over the same area
    // translates them again.
    for (int64_t x = left; x <= right; ++x) row[x] = remap_table[row[x]];
  }
  return 0;
}
