// The shape drawers: plain, remapped, tinted and shaded copies of the
// run-length rows, wholly inside the drawable rectangle without any test per
// pixel, or clipped to it.
#include <algorithm>

#include "engine/gfx/remap.h"
#include "engine/gfx/shape_entry.h"

using namespace shape_detail;

namespace {

// Runs are short (at most 127 pixels): they are written in 16-, 8- or
// 4-byte words, the last word ending exactly at the run's end, never past it.
inline void copy_run(uint8_t* d, const uint8_t* s, size_t n) {
  if (n >= 16) {
    for (size_t i = 0; i + 16 <= n; i += 16) std::memcpy(d + i, s + i, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else {
    d[0] = s[0];
    if (n > 1) d[1] = s[1];
    if (n > 2) d[2] = s[2];
  }
}

inline void fill_run(uint8_t* d, uint8_t p, size_t n) {
  const uint64_t word = p * 0x0101010101010101ull;
  if (n >= 16) {
    const uint64_t two[2] = {word, word};
    for (size_t i = 0; i + 16 <= n; i += 16) std::memcpy(d + i, two, 16);
    std::memcpy(d + n - 16, two, 16);
  } else if (n >= 8) {
    std::memcpy(d, &word, 8);
    std::memcpy(d + n - 8, &word, 8);
  } else if (n >= 4) {
    std::memcpy(d, &word, 4);
    std::memcpy(d + n - 4, &word, 4);
  } else {
    d[0] = p;
    if (n > 1) d[1] = p;
    if (n > 2) d[2] = p;
  }
}

// What a literal run (src) or a repeat run (one pixel p) does to n (1 or
// more) destination pixels.
struct PLAIN_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) { copy_run(d, s, n); }
  static void repeat(uint8_t* d, uint8_t p, size_t n) { fill_run(d, p, n); }
};

struct REMAPPED_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) d[i] = remap_table[s[i]];
  }
  static void repeat(uint8_t* d, uint8_t p, size_t n) { fill_run(d, remap_table[p], n); }
};

struct TINTED_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (s[i] != 0) d[i] = remap_table[d[i]];
  }
  static void repeat(uint8_t* d, uint8_t p, size_t n) {
    if (p == 0) return;
    for (size_t i = 0; i < n; ++i) d[i] = remap_table[d[i]];
  }
};

struct SHADED_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (s[i] != 0) d[i] = shade_table[s[i]][d[i]];
  }
  static void repeat(uint8_t* d, uint8_t p, size_t n) {
    if (p == 0) return;
    const uint8_t* row = shade_table[p];
    for (size_t i = 0; i < n; ++i) d[i] = row[d[i]];
  }
};

// The whole shape lies inside the drawable rectangle; the set was checked
// when it was loaded, so no row covers more than the box.
template <class PIXELS>
void draw_rows(uint8_t* dst, size_t stride, const uint8_t* src, int64_t rows) {
  for (int64_t row = 0; row < rows; ++row, dst += stride) {
    uint8_t* d = dst;
    for (;;) {
      const uint8_t code = *src++;
      if (code == SHAPE_END_ROW) break;
      if (code == SHAPE_SKIP) {
        d += *src++;
      } else if (code & 1) {
        const size_t n = code >> 1;
        PIXELS::literal(d, src, n);
        src += n;
        d += n;
      } else {
        const size_t n = code >> 1;
        PIXELS::repeat(d, *src++, n);
        d += n;
      }
    }
  }
}

// The shape crosses an edge: rows above the drawable top are decoded without
// drawing, decoding stops after the drawable bottom, and every run is cut to
// the drawable columns.
template <class PIXELS>
void draw_rows_clipped(const GFX_BITMAP* bitmap, const DRAWABLE_RECT& area, int64_t bx0, int64_t by0,
                       const uint8_t* src, int64_t rows) {
  const size_t stride = size_t(bitmap->m_LastX) + 1;
  const int64_t last = std::min<int64_t>(rows - 1, area.m_Bottom - by0);
  for (int64_t row = 0; row <= last; ++row) {
    const int64_t y = by0 + row;
    const bool visible = y >= area.m_Top;
    uint8_t* line = bitmap->m_pPixels + size_t(visible ? y : 0) * stride;
    int64_t x = bx0;
    for (;;) {
      const uint8_t code = *src++;
      if (code == SHAPE_END_ROW) break;
      if (code == SHAPE_SKIP) {
        x += *src++;
        continue;
      }
      const int64_t n = code >> 1;
      const int64_t from = std::max<int64_t>(x, area.m_Left);
      const int64_t to = std::min<int64_t>(x + n, int64_t(area.m_Right) + 1);
      if (code & 1) {
        if (visible && from < to) PIXELS::literal(line + from, src + (from - x), size_t(to - from));
        src += n;
      } else {
        if (visible && from < to) PIXELS::repeat(line + from, *src, size_t(to - from));
        ++src;
      }
      x += n;
    }
  }
}

// The 4-bit code of a point against the drawable rectangle.
int outcode(int64_t x, int64_t y, const DRAWABLE_RECT& area) {
  return (x < area.m_Left ? 8 : 0) | (x > area.m_Right ? 4 : 0) | (y < area.m_Top ? 2 : 0) |
         (y > area.m_Bottom ? 1 : 0);
}

template <class PIXELS, bool LOGGED>
int32_t draw_with(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  // A palette, or an entry of memory that holds no checked set, is a bad
  // entry: its rows were never checked against its box.
  const uint8_t* shape = drawable_data(set, n);
  if (shape == nullptr) return GFX_EMPTY_BITMAP;
  DRAWABLE_RECT area;
  if (int32_t rc = drawable_rect(canvas, area); rc != GFX_DONE) return rc;

  const SHAPE_BOX box = read_box(shape);
  const int64_t bx0 = int64_t(x) + canvas->m_Left + box.m_Left;
  const int64_t by0 = int64_t(y) + canvas->m_Top + box.m_Top;
  const int64_t bx1 = int64_t(x) + canvas->m_Left + box.m_Right;
  const int64_t by1 = int64_t(y) + canvas->m_Top + box.m_Bottom;
  // Logged before any further test, even when empty or off the canvas.
  if (LOGGED) draw_log_add(int32_t(bx0), int32_t(by0), int32_t(bx1), int32_t(by1));
  if (bx1 < bx0 || by1 < by0) return GFX_EMPTY_SOURCE;

  const int c0 = outcode(bx0, by0, area);
  const int c1 = outcode(bx1, by1, area);
  if (c0 & c1) return GFX_OUTSIDE;
  const uint8_t* rows = shape + SHAPE_HEADER_SIZE;
  const GFX_BITMAP* bitmap = canvas->m_pBitmap;
  if ((c0 | c1) == 0) {
    const size_t stride = size_t(bitmap->m_LastX) + 1;
    draw_rows<PIXELS>(bitmap->m_pPixels + size_t(by0) * stride + size_t(bx0), stride, rows, by1 - by0 + 1);
  } else {
    draw_rows_clipped<PIXELS>(bitmap, area, bx0, by0, rows, by1 - by0 + 1);
  }
  return GFX_DONE;
}

}  // namespace

int32_t draw_shape(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<PLAIN_PIXELS, true>(canvas, set, n, x, y);
}

int32_t draw_shape_remapped(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<REMAPPED_PIXELS, true>(canvas, set, n, x, y);
}

int32_t draw_shape_tinted(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<TINTED_PIXELS, false>(canvas, set, n, x, y);
}

int32_t draw_shape_shaded(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<SHADED_PIXELS, true>(canvas, set, n, x, y);
}
