// The mask run-length coder: each row as runs of key-coloured and other
// pixels, behind a table of row offsets.
#include <cstring>
#include <new>

#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"

namespace {

constexpr int32_t MAX_RUN = 127;
constexpr uint8_t KEY_RUN = 0x80;

size_t run_bytes(size_t length) { return (length + MAX_RUN - 1) / MAX_RUN; }

}  // namespace

size_t mask_rle_size(const GFX_BITMAP* bitmap, uint8_t key, int32_t* rows) {
  if (bitmap->m_LastX < 0 || bitmap->m_LastY < 0) {
    if (rows) *rows = 0;
    return 0;
  }
  const size_t width = size_t(bitmap->m_LastX) + 1;
  const size_t height = size_t(bitmap->m_LastY) + 1;
  size_t size = 4 * height;
  const uint8_t* p = bitmap->m_pPixels;
  for (size_t y = 0; y < height; ++y, p += width) {
    size_t x = 0;
    while (x < width) {
      const bool is_key = p[x] == key;
      size_t end = x + 1;
      while (end < width && (p[end] == key) == is_key) ++end;
      size += run_bytes(end - x);
      x = end;
    }
  }
  if (rows) *rows = int32_t(height);
  return size;
}

uint8_t* mask_rle_encode(const GFX_BITMAP* bitmap, uint8_t* out, uint8_t key) {
  int32_t rows = 0;
  const size_t size = mask_rle_size(bitmap, key, &rows);
  if (rows == 0) return nullptr;
  const size_t width = size_t(bitmap->m_LastX) + 1;
  const size_t pixels = width * size_t(rows);
  if (out == bitmap->m_pPixels && size > pixels) return nullptr;
  if (out == nullptr) {
    out = new (std::nothrow) uint8_t[size];
    if (out == nullptr) return nullptr;
  }

  // The runs first, from the start of the buffer: a run's bytes are written
  // once all of its pixels are read and never outnumber them, so encoding
  // over the bitmap's own pixels reads nothing already overwritten.
  size_t w = 0;
  const uint8_t* p = bitmap->m_pPixels;
  for (size_t y = 0; y < size_t(rows); ++y) {
    const size_t row = y * width;
    size_t x = 0;
    while (x < width) {
      const bool is_key = p[row + x] == key;
      size_t end = x + 1;
      while (end < width && (p[row + end] == key) == is_key) ++end;
      for (size_t left = end - x; left > 0;) {
        const size_t piece = left > size_t(MAX_RUN) ? size_t(MAX_RUN) : left;
        out[w++] = uint8_t(piece) | (is_key ? KEY_RUN : 0);
        left -= piece;
      }
      x = end;
    }
  }

  // Then the table in front: each row's runs add up to the width.
  const size_t table = 4 * size_t(rows);
  std::memmove(out + table, out, w);
  size_t at = table;
  for (size_t y = 0; y < size_t(rows); ++y) {
    ves::write_le32(out + 4 * y, uint32_t(at));
    for (size_t covered = 0; covered < width; ++at) covered += out[at] & 0x7F;
  }
  return out;
}
