/*
 * Builds inputs for drawing tests and turns results back into text. Character rows become an
 * indexed image, which the shape writer encodes into a set; raw_shape skips the encoder so that a
 * test can choose the exact row bytes, and set_with packs such shapes. A Surface supplies the
 * target, and its rows can be compared as strings.
 */
#include "tests/engine/shape_support.h"

#include <cstring>

#include "engine/byte_order.h"

namespace test {

ves::tools::IndexedImage picture(std::initializer_list<const char*> rows) {
  ves::tools::IndexedImage image;
  image.height = int32_t(rows.size());
  for (const char* row : rows) {
    image.width = int32_t(std::strlen(row));
    for (const char* p = row; *p; ++p) image.pixels.push_back(*p == '.' ? 0 : uint8_t(*p));
  }
  return image;
}

// The bitmap points into pixels, which is declared first and so already exists here. Extents are
// inclusive: a width of 8 gives a last column of 7.
Surface::Surface(int32_t width, int32_t height, uint8_t fill)
    : pixels(size_t(width) * size_t(height), fill),
      bitmap{pixels.data(), width - 1, height - 1},
      canvas{&bitmap, 0, 0, width - 1, height - 1} {}

std::vector<std::string> Surface::rows() const {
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

ves::tools::Bytes one_shape_set(const ves::tools::IndexedImage& image, int32_t anchor_x, int32_t anchor_y) {
  ves::tools::ShapeSetWriter writer;
  writer.add_shape(image, 0, anchor_x, anchor_y);
  return writer.finish();
}

ves::tools::Bytes raw_shape(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            std::initializer_list<uint8_t> rows) {
  ves::tools::Bytes out(SHAPE_HEADER_SIZE);
  // The box takes four little-endian words at offsets 8 to 23 of the header.
  ves::write_le32(out.data() + 8, uint32_t(left));
  ves::write_le32(out.data() + 12, uint32_t(top));
  ves::write_le32(out.data() + 16, uint32_t(right));
  ves::write_le32(out.data() + 20, uint32_t(bottom));
  for (uint8_t b : rows) out.push_back(b);
  return out;
}

ves::tools::Bytes set_with(std::initializer_list<ves::tools::Bytes> entries) {
  ves::tools::ShapeSetWriter writer;
  for (const auto& e : entries) writer.add_encoded(e);
  return writer.finish();
}

}  // namespace test
