// The shape encoder: turns the drawable rectangle of a canvas into one
// run-length coded shape, one colour being transparent.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/data/byte_order.h"
#include "engine/gfx/shapes/shapes.h"

namespace {

// Where the codes go: counted only without a buffer; never written past the
// capacity (the encoding then reports that it did not fit).
struct CODE_WRITER {
  uint8_t* m_pOut;
  size_t m_Capacity;
  size_t m_Pos = 0;
  bool m_Overflow = false;

  void byte(uint8_t b) {
    if (m_pOut != nullptr) {
      if (m_Pos >= m_Capacity) {
        m_Overflow = true;
        return;
      }
      m_pOut[m_Pos] = b;
    }
    ++m_Pos;
  }
};

enum class SEGMENT { TRANSPARENT, LITERAL, REPEAT };

// The encoder's state for one row: the pending skip and the open segment.
struct ROW_ENCODER {
  CODE_WRITER& m_Out;
  int64_t m_Skip = 0;

  // A literal (pixels) or repeat (one pixel) run of n pixels, after the
  // pending skip; both in pieces that fit their codes.
  void emit(SEGMENT kind, const uint8_t* pixels, int64_t n) {
    for (; m_Skip > 0; m_Skip -= std::min<int64_t>(m_Skip, SHAPE_MAX_SKIP)) {
      m_Out.byte(SHAPE_SKIP);
      m_Out.byte(uint8_t(std::min<int64_t>(m_Skip, SHAPE_MAX_SKIP)));
    }
    while (n > 0) {
      const int64_t piece = std::min<int64_t>(n, SHAPE_MAX_RUN);
      if (kind == SEGMENT::LITERAL) {
        m_Out.byte(uint8_t(2 * piece + 1));
        for (int64_t i = 0; i < piece; ++i) m_Out.byte(pixels[i]);
        pixels += piece;
      } else {
        m_Out.byte(uint8_t(2 * piece));
        m_Out.byte(pixels[0]);
      }
      n -= piece;
    }
  }

  // Splits a row into transparent stretches, repeat runs and literal
  // stretches, and writes it.
  void row(const uint8_t* p, int64_t width, uint8_t transparent) {
    SEGMENT kind = SEGMENT::TRANSPARENT;
    int64_t start = 0;  // first pixel of the open segment
    for (int64_t i = 0; i < width; ++i) {
      const uint8_t c = p[i];
      const int64_t length = i - start;
      switch (kind) {
        case SEGMENT::TRANSPARENT:
          if (c != transparent) {
            m_Skip = length;
            kind = SEGMENT::LITERAL;
            start = i;
          }
          break;
        case SEGMENT::LITERAL:
          if (c == transparent) {
            emit(SEGMENT::LITERAL, p + start, length);
            kind = SEGMENT::TRANSPARENT;
            start = i;
          } else if (length == 1 && c == p[start]) {
            kind = SEGMENT::REPEAT;  // a pair opening a segment is a run
          } else if (length >= 2 && c == p[i - 1] && c == p[i - 2]) {
            emit(SEGMENT::LITERAL, p + start, length - 2);
            kind = SEGMENT::REPEAT;
            start = i - 2;
          }
          break;
        case SEGMENT::REPEAT:
          if (c != p[start]) {
            emit(SEGMENT::REPEAT, p + start, length);
            kind = c == transparent ? SEGMENT::TRANSPARENT : SEGMENT::LITERAL;
            start = i;
          }
          break;
      }
    }
    if (kind != SEGMENT::TRANSPARENT) emit(kind, p + start, width - start);
    m_Out.byte(SHAPE_END_ROW);
  }
};

uint32_t pack16(int64_t high, int64_t low) { return (uint32_t(high) << 16) | (uint32_t(low) & 0xFFFF); }

}  // namespace

int32_t grab_shape(const CANVAS* canvas, int32_t transparent, int32_t anchor_x, int32_t anchor_y,
                   uint8_t* out, size_t capacity) {
  DRAWABLE_RECT area;
  if (int32_t rc = drawable_rect(canvas, area); rc != GFX_DONE) return rc;
  if (out != nullptr && capacity < SHAPE_HEADER_SIZE) return GFX_NO_ROOM;
  const uint8_t key = uint8_t(transparent);
  const GFX_BITMAP* bitmap = canvas->m_pBitmap;
  const size_t stride = size_t(bitmap->m_LastX) + 1;

  // The box of every pixel that is not transparent.
  int64_t left = INT32_MAX, top = INT32_MAX, right = -INT32_MAX, bottom = -INT32_MAX;
  for (int64_t y = area.m_Top; y <= area.m_Bottom; ++y) {
    const uint8_t* row = bitmap->m_pPixels + size_t(y) * stride;
    int64_t first = area.m_Left;
    while (first <= area.m_Right && row[first] == key) ++first;
    if (first > area.m_Right) continue;
    int64_t last = area.m_Right;
    while (row[last] == key) --last;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    left = std::min(left, first);
    right = std::max(right, last);
  }

  // The anchor becomes the draw point. An empty grab keeps the inverted box
  // 0, 0, -1, -1 whatever the anchor: its extents less the anchor could
  // wrap into a box that looks drawable.
  const int64_t ax = int64_t(anchor_x) + canvas->m_Left;
  const int64_t ay = int64_t(anchor_y) + canvas->m_Top;
  const bool empty = bottom < top;
  if (out != nullptr) {
    ves::write_le32(out, pack16(int64_t(canvas->m_Right) - canvas->m_Left, int64_t(canvas->m_Bottom) - canvas->m_Top));
    ves::write_le32(out + 4, pack16(anchor_x, anchor_y));
    ves::write_le32(out + 8, empty ? 0 : uint32_t(left - ax));
    ves::write_le32(out + 12, empty ? 0 : uint32_t(top - ay));
    ves::write_le32(out + 16, empty ? uint32_t(-1) : uint32_t(right - ax));
    ves::write_le32(out + 20, empty ? uint32_t(-1) : uint32_t(bottom - ay));
  }

  CODE_WRITER writer{out, capacity, SHAPE_HEADER_SIZE};
  for (int64_t y = top; y <= bottom; ++y) {
    ROW_ENCODER row{writer};
    row.row(bitmap->m_pPixels + size_t(y) * stride + size_t(left), right - left + 1, key);
  }
  if (writer.m_Overflow) return GFX_NO_ROOM;
  if (writer.m_Pos > size_t(INT32_MAX)) return GFX_NO_ROOM;
  return int32_t(writer.m_Pos);
}

int32_t grab_shape_set(const CANVAS* canvas, int32_t transparent, int32_t anchor_x, int32_t anchor_y,
                       uint8_t* out, size_t capacity) {
  if (out != nullptr && capacity < ONE_SHAPE_SET_EXTRA) return GFX_NO_ROOM;
  constexpr size_t head = SHAPE_SET_PREFIX_SIZE + ONE_SHAPE_SET_HEADER;
  const int32_t size = grab_shape(canvas, transparent, anchor_x, anchor_y, out ? out + head : nullptr,
                                  out ? capacity - ONE_SHAPE_SET_EXTRA : 0);
  if (size < 0) return size;
  if (size_t(size) > size_t(INT32_MAX) - ONE_SHAPE_SET_EXTRA) return GFX_NO_ROOM;
  if (out != nullptr) {
    uint8_t* bytes = out + SHAPE_SET_PREFIX_SIZE;
    std::memcpy(bytes, SHAPE_MAGIC, 4);
    ves::write_le32(bytes + 4, 1);
    ves::write_le32(bytes + 8, uint32_t(ONE_SHAPE_SET_HEADER));
    ves::write_le32(bytes + 12, 0);
    // The set is checked like a loaded one, which gives its verdict; only a
    // box too far from the anchor for its 16-bit fields is refused.
    std::string problem;
    if (shape_set_build(out, ONE_SHAPE_SET_HEADER + size_t(size), &problem) == nullptr) return GFX_EMPTY_SOURCE;
  }
  return size + int32_t(ONE_SHAPE_SET_EXTRA);
}
