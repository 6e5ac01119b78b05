// Small pictures, canvases and shape sets for the drawing tests (included
// only by the tests that use them).
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/shapes/shapes.h"
#include "tools/common/png_image.h"
#include "tools/common/shape_set_memory.h"
#include "tools/writers/gfx/shape_writer.h"

namespace test {

// A picture from rows of characters: '.' is pixel 0, any other character is
// its own code.
inline ves::tools::IndexedImage picture(std::initializer_list<const char*> rows);

// A bitmap with its pixels and a canvas over the whole of it.
struct Surface {
  std::vector<uint8_t> pixels;
  GFX_BITMAP bitmap;
  CANVAS canvas;
  Surface(int32_t width, int32_t height, uint8_t fill = '-');
  Surface(const Surface&) = delete;
  uint8_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(bitmap.m_LastX + 1) + size_t(x)]; }
  // The rows as text, for readable failures.
  std::vector<std::string> rows() const;
};

// An empty, enabled draw log for the life of a test.
struct CleanLog {
  CleanLog() { reset(); }
  ~CleanLog() { reset(); }
  static void reset() {
    draw_log.m_Count = 0;
    draw_log.m_Overflow = 0;
    draw_log.m_Enabled = 1;
  }
};

// A one-shape set made by the encoder from a picture.
inline ves::tools::Bytes one_shape_set(const ves::tools::IndexedImage& image, int32_t anchor_x = 0, int32_t anchor_y = 0);

// A set checked into memory of its own, as the drawers take it.
using Shapes = ves::tools::ShapeSetMemory;
inline const SHAPE_FILE* set_of(const Shapes& shapes) { return shapes.set(); }

// A shape from raw bytes: the header's box and the row codes.
inline ves::tools::Bytes raw_shape(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            std::initializer_list<uint8_t> rows);
inline ves::tools::Bytes set_with(std::initializer_list<ves::tools::Bytes> entries);

inline ves::tools::IndexedImage picture(std::initializer_list<const char*> rows) {
  ves::tools::IndexedImage image;
  image.height = int32_t(rows.size());
  for (const char* row : rows) {
    image.width = int32_t(std::strlen(row));
    for (const char* p = row; *p; ++p) image.pixels.push_back(*p == '.' ? 0 : uint8_t(*p));
  }
  return image;
}

inline Surface::Surface(int32_t width, int32_t height, uint8_t fill)
    : pixels(size_t(width) * size_t(height), fill),
      bitmap{pixels.data(), width - 1, height - 1},
      canvas{&bitmap, 0, 0, width - 1, height - 1} {}

inline std::vector<std::string> Surface::rows() const {
  std::vector<std::string> out;
  for (int32_t y = 0; y <= bitmap.m_LastY; ++y) {
    std::string row;
    for (int32_t x = 0; x <= bitmap.m_LastX; ++x) {
      const uint8_t c = at(x, y);
      row += (c >= 32 && c < 127) ? char(c) : '?';
    }
    out.push_back(row);
  }
  return out;
}

inline ves::tools::Bytes one_shape_set(const ves::tools::IndexedImage& image, int32_t anchor_x, int32_t anchor_y) {
  ves::tools::ShapeSetWriter writer;
  writer.add_shape(image, 0, anchor_x, anchor_y);
  return writer.finish();
}

inline ves::tools::Bytes raw_shape(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            std::initializer_list<uint8_t> rows) {
  ves::tools::Bytes out(SHAPE_HEADER_SIZE);
  ves::write_le32(out.data() + 8, uint32_t(left));
  ves::write_le32(out.data() + 12, uint32_t(top));
  ves::write_le32(out.data() + 16, uint32_t(right));
  ves::write_le32(out.data() + 20, uint32_t(bottom));
  for (uint8_t b : rows) out.push_back(b);
  return out;
}

inline ves::tools::Bytes set_with(std::initializer_list<ves::tools::Bytes> entries) {
  ves::tools::ShapeSetWriter writer;
  for (const auto& e : entries) writer.add_encoded(e);
  return writer.finish();
}

}  // namespace test
