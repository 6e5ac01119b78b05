/*
 * Clips fills and copies to the pixels a canvas may touch, and creates and frees bitmaps and
 * canvases. Each fill or blit first takes inclusive bounds from drawable_rect and passes its
 * failure code straight back, so pixel addresses are formed only after that check.
 * copy_bitmap_rect wraps its rectangles in temporary canvases and leaves the clipping to
 * blit_canvas. None of these fills or copies feeds the shared draw log; draw_log_add must be
 * called separately.
 */
#include "engine/gfx/canvas.h"

#include <algorithm>
#include <cstring>
#include <new>

DRAW_LOG draw_log;

void draw_log_add(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (draw_log.m_Enabled == 0) return;
  if (draw_log.m_Count >= DRAW_LOG_CAPACITY) {
    ++draw_log.m_Overflow;
    return;
  }
  draw_log.m_pFirstBox[draw_log.m_Count++] = {x0, y0, x1, y1};
}

int32_t drawable_rect(const CANVAS* canvas, DRAWABLE_RECT& out) {
  const GFX_BITMAP* bitmap = canvas ? canvas->m_pBitmap : nullptr;
  if (bitmap == nullptr || bitmap->m_LastX < 0 || bitmap->m_LastY < 0) return GFX_EMPTY_BITMAP;
  // A canvas may hang over its bitmap: left -5 and right 400 with last column 319 give 0 to 319.
  // The canvas's own left and top stay the origin for coordinates.
  out.m_Left = std::max(canvas->m_Left, 0);
  out.m_Top = std::max(canvas->m_Top, 0);
  out.m_Right = std::min(canvas->m_Right, bitmap->m_LastX);
  out.m_Bottom = std::min(canvas->m_Bottom, bitmap->m_LastY);
  if (out.m_Right < out.m_Left || out.m_Bottom < out.m_Top) return GFX_EMPTY_CLIP;
  return GFX_DONE;
}

namespace {

size_t stride_of(const GFX_BITMAP* bitmap) { return size_t(bitmap->m_LastX) + 1; }

}  // namespace

int32_t fill_canvas(const CANVAS* canvas, int32_t colour) {
  DRAWABLE_RECT r;
  if (int32_t rc = drawable_rect(canvas, r); rc != GFX_DONE) return rc;
  const size_t stride = stride_of(canvas->m_pBitmap);
  const size_t width = size_t(r.m_Right - r.m_Left) + 1;
  uint8_t* row = canvas->m_pBitmap->m_pPixels + size_t(r.m_Top) * stride + size_t(r.m_Left);
  for (int32_t y = r.m_Top; y <= r.m_Bottom; ++y, row += stride) std::memset(row, uint8_t(colour), width);
  return GFX_DONE;
}

int32_t fill_canvas16(const CANVAS* canvas, int32_t value) {
  DRAWABLE_RECT r;
  if (int32_t rc = drawable_rect(canvas, r); rc != GFX_DONE) return rc;
  // Any width, a remainder of 0-7 pixels included; the first row is built
  // pixel by pixel and copied into the others.
  const size_t stride = stride_of(canvas->m_pBitmap) * 2;
  const size_t bytes = (size_t(r.m_Right - r.m_Left) + 1) * 2;
  uint8_t* first = canvas->m_pBitmap->m_pPixels + size_t(r.m_Top) * stride + size_t(r.m_Left) * 2;
  // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12.
  const uint8_t pixel[2] = {uint8_t(value), uint8_t(value >> 8)};
  for (size_t i = 0; i < bytes; i += 2) std::memcpy(first + i, pixel, 2);
  uint8_t* row = first + stride;
  for (int32_t y = r.m_Top + 1; y <= r.m_Bottom; ++y, row += stride) std::memcpy(row, first, bytes);
  return GFX_DONE;
}

int32_t blit_canvas(const CANVAS* src, int32_t src_x, int32_t src_y, const CANVAS* dst, int32_t dst_x,
                    int32_t dst_y, int32_t fill) {
  DRAWABLE_RECT sr, dr;
  if (int32_t rc = drawable_rect(src, sr); rc != GFX_DONE) return rc;
  if (int32_t rc = drawable_rect(dst, dr); rc != GFX_DONE) return rc;

  // Both drawable rectangles relative to their own canvas; the destination's
  // moved by the offset into the source's frame and intersected with it.
  const int64_t ox = int64_t(src_x) - dst_x;
  const int64_t oy = int64_t(src_y) - dst_y;
  // With src_x 10 and dst_x 4, ox is 6, so destination column 0 takes source column 6. The terms
  // are 64-bit because these sums and differences can pass the 32-bit range.
  const int64_t l = std::max<int64_t>(int64_t(sr.m_Left) - src->m_Left, int64_t(dr.m_Left) - dst->m_Left + ox);
  const int64_t t = std::max<int64_t>(int64_t(sr.m_Top) - src->m_Top, int64_t(dr.m_Top) - dst->m_Top + oy);
  const int64_t r = std::min<int64_t>(int64_t(sr.m_Right) - src->m_Left, int64_t(dr.m_Right) - dst->m_Left + ox);
  const int64_t b = std::min<int64_t>(int64_t(sr.m_Bottom) - src->m_Top, int64_t(dr.m_Bottom) - dst->m_Top + oy);
  if (r < l || b < t) return GFX_OUTSIDE;

  const size_t width = size_t(r - l + 1);
  const int64_t rows = b - t + 1;
  const size_t dstride = stride_of(dst->m_pBitmap);
  // Subtracting ox and oy turns the common region back into destination coordinates; adding the
  // canvas origin gives bitmap ones.
  uint8_t* drow = dst->m_pBitmap->m_pPixels + size_t(t - oy + dst->m_Top) * dstride + size_t(l - ox + dst->m_Left);
  // The source has already limited the region, so even a fill needs a valid source canvas, though
  // its pixels aren't read.
  if (fill >= 0 && fill <= 255) {
    for (int64_t y = 0; y < rows; ++y, drow += dstride) std::memset(drow, fill, width);
    return GFX_DONE;
  }

  const size_t sstride = stride_of(src->m_pBitmap);
  const uint8_t* srow = src->m_pBitmap->m_pPixels + size_t(t + src->m_Top) * sstride + size_t(l + src->m_Left);
  // Rows run in the direction that reads each source row before it can be
  // overwritten; the order is taken from the addresses, so an overlapping
  // copy within one bitmap is correct however the canvases are placed.
  if (drow <= srow) {
    // memmove, because the two spans may also overlap within a single row.
    for (int64_t y = 0; y < rows; ++y, drow += dstride, srow += sstride) std::memmove(drow, srow, width);
  } else {
    drow += size_t(rows - 1) * dstride;
    srow += size_t(rows - 1) * sstride;
    for (int64_t y = 0; y < rows; ++y, drow -= dstride, srow -= sstride) std::memmove(drow, srow, width);
  }
  return GFX_DONE;
}

int32_t copy_bitmap_rect(GFX_BITMAP* src, GFX_BITMAP* dst, int32_t src_x, int32_t src_y, int32_t dst_x,
                         int32_t dst_y, int32_t last_x, int32_t last_y) {
  // The sum is held at the 32-bit limits instead of wrapping; drawable_rect later cuts it to the
  // bitmap.
  const auto end = [](int32_t a, int32_t d) { return int32_t(std::clamp<int64_t>(int64_t(a) + d, INT32_MIN, INT32_MAX)); };
  const CANVAS from{src, src_x, src_y, end(src_x, last_x), end(src_y, last_y)};
  const CANVAS to{dst, dst_x, dst_y, end(dst_x, last_x), end(dst_y, last_y)};
  // Both points are 0 because each canvas starts at its rectangle's corner. With src_x -3 and
  // dst_x 10, source column 0 lies 3 into the rectangle, so writing starts at column 13. The fill
  // of -1 selects copying.
  return blit_canvas(&from, 0, 0, &to, 0, 0, -1);
}

GFX_BITMAP* bitmap_create(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return nullptr;
  auto* bitmap = new (std::nothrow) GFX_BITMAP;
  if (bitmap == nullptr) return nullptr;
  // The pixels start with indeterminate values and must be written before they are read.
  bitmap->m_pPixels = new (std::nothrow) uint8_t[size_t(width) * size_t(height)];
  if (bitmap->m_pPixels == nullptr) {
    delete bitmap;
    return nullptr;
  }
  bitmap->m_LastX = width - 1;
  bitmap->m_LastY = height - 1;
  return bitmap;
}

void bitmap_free(GFX_BITMAP* bitmap) {
  if (bitmap == nullptr) return;
  delete[] bitmap->m_pPixels;
  delete bitmap;
}

CANVAS* canvas_create(GFX_BITMAP* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (right < left || bottom < top) return nullptr;
  return new (std::nothrow) CANVAS{bitmap, left, top, right, bottom};
}

// The bitmap isn't freed with its canvas, so several canvases can share one.
void canvas_free(CANVAS* canvas) { delete canvas; }
