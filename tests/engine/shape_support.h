// Small pictures, canvases and shape sets for the drawing tests.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/shapes.h"
#include "tools/png_image.h"
#include "tools/shape_writer.h"

namespace test {

// A picture from rows of characters: '.' is pixel 0, any other character is
// its own code.
ves::tools::IndexedImage picture(std::initializer_list<const char*> rows);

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
ves::tools::Bytes one_shape_set(const ves::tools::IndexedImage& image, int32_t anchor_x = 0, int32_t anchor_y = 0);

inline const SHAPE_FILE* set_of(const ves::tools::Bytes& bytes) { return as_shape_file(bytes.data()); }

// A shape from raw bytes: the header's box and the row codes.
ves::tools::Bytes raw_shape(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            std::initializer_list<uint8_t> rows);
ves::tools::Bytes set_with(std::initializer_list<ves::tools::Bytes> entries);

}  // namespace test
