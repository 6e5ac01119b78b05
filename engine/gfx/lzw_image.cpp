/*
 * Turns a stream of variable-width codes back into strings of bytes, gathers them in a one-row
 * buffer and hands each full row to copy_image_row. ROW_ORDER names the canvas row the buffer
 * belongs to, and its -1 ends the decoding. All decoder state is local, so nothing carries over
 * between calls. A row still incomplete when the stream stops is never copied, while rows copied
 * before a corrupt code stay in the canvas.
 */
#include "engine/gfx/lzw_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gfx/canvas.h"

int32_t copy_image_row(const CANVAS* canvas, int32_t y, const uint8_t* row, int32_t width) {
  DRAWABLE_RECT r;
  int32_t valid = drawable_rect(canvas, r);
  if (valid != GFX_DONE) return valid;
  int64_t by = int64_t(y) + canvas->m_Top;
  if (by < r.m_Top || by > r.m_Bottom) return GFX_DONE;
  int64_t first = std::max<int64_t>(canvas->m_Left, r.m_Left);
  int64_t last = std::min<int64_t>(int64_t(canvas->m_Left) + width - 1, r.m_Right);
  if (first > last) return GFX_DONE;
  GFX_BITMAP* b = canvas->m_pBitmap;
  // m_LastX is the last column index, so the stride is one more. With the canvas at left -3 and
  // the drawable left at 0, copying starts at row + 3.
  std::memcpy(b->m_pPixels + by * (int64_t(b->m_LastX) + 1) + first, row + (first - canvas->m_Left),
              size_t(last - first + 1));
  return GFX_DONE;
}

namespace {

constexpr int TABLE_SIZE = 4096;
constexpr int MAX_WIDTH = 12;

// The interlaced row order.
struct ROW_ORDER {
  int32_t height;
  int pass = 0;
  int32_t row = 0;
  static constexpr int32_t START[4] = {0, 4, 2, 1};
  static constexpr int32_t STEP[4] = {8, 8, 4, 2};

  // The next row to fill, or -1 when all are filled.
  int32_t next() {
    // A loop, because a short image can leave a whole pass empty: height 3 gives row 0, skips the
    // pass starting at 4, then gives rows 2 and 1.
    while (pass < 4 && row >= height) {
      ++pass;
      if (pass < 4) row = START[pass];
    }
    if (pass >= 4) return -1;
    int32_t r = row;
    row += STEP[pass];
    return r;
  }
};

}  // namespace

int32_t lzw_decode_image(const CANVAS* canvas, const uint8_t* data, size_t size, int32_t min_code_size, int32_t width,
                         int32_t height) {
  DRAWABLE_RECT r;
  int32_t valid = drawable_rect(canvas, r);
  if (valid != GFX_DONE) return valid;
  if (!data || !size || min_code_size < 2 || min_code_size > 8 || width <= 0 || height <= 0 || width > 65535 ||
      height > 65535)
    return GFX_EMPTY_SOURCE;

  const int clear = 1 << min_code_size, end = clear + 1;
  std::vector<uint16_t> prefix(TABLE_SIZE);
  std::vector<uint8_t> suffix(TABLE_SIZE), first(TABLE_SIZE);
  std::vector<uint8_t> stack(TABLE_SIZE);
  for (int i = 0; i < clear; ++i) suffix[i] = first[i] = uint8_t(i);

  std::vector<uint8_t> row(size_t(width), 0);
  ROW_ORDER order{height};
  int32_t y = order.next();
  int32_t x = 0;

  int code_width = min_code_size + 1, next = clear + 2, previous = -1;
  uint32_t bits = 0;
  int bit_count = 0;
  size_t pos = 0;
  while (y >= 0) {
    while (bit_count < code_width && pos < size) {
      bits |= uint32_t(data[pos++]) << bit_count;
      bit_count += 8;
    }
    if (bit_count < code_width) break;  // the data ends
    int code = int(bits & ((1u << code_width) - 1));
    bits >>= code_width;
    bit_count -= code_width;

    if (code == clear) {
      code_width = min_code_size + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) break;
    int top = 0;
    if (previous < 0) {
      if (code >= clear) return LZW_CORRUPT;
      stack[top++] = uint8_t(code);
    } else {
      if (code > next || (code == next && next >= TABLE_SIZE)) return LZW_CORRUPT;
      int walk = code;
      // With previous 1 and next 6, code 6 yields the bytes 1, 1.
      if (code == next) {  // the string just being made: previous + its first byte
        stack[top++] = first[previous];
        walk = previous;
      }
      // Each prefix is older than its entry, so the walk ends at a root; bytes are pushed last
      // first.
      while (walk >= clear) {
        stack[top++] = suffix[walk];
        walk = prefix[walk];
      }
      stack[top++] = uint8_t(walk);
      if (next < TABLE_SIZE) {
        prefix[next] = uint16_t(previous);
        suffix[next] = uint8_t(walk);
        first[next] = first[previous];
        ++next;
        // With minimum size 2, next starts at 6 and codes take 3 bits; filling entry 7 makes next
        // 8, so the following code takes 4.
        if (next == (1 << code_width) && code_width < MAX_WIDTH) ++code_width;
      }
    }
    previous = code;
    // The string comes off the stack in order.
    while (top > 0 && y >= 0) {
      row[size_t(x++)] = stack[--top];
      if (x == width) {
        copy_image_row(canvas, y, row.data(), width);
        y = order.next();
        x = 0;
      }
    }
  }
  return GFX_DONE;
}
