// Writes "1.40" shape sets: indexed images encoded with the engine's shape
// encoder, and raw 6-bit palettes, each an entry of the set. A set is a file
// as it stands (a .SHP file) or the data of a chunk.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/common/png_image.h"

namespace ves::tools {

using Bytes = std::vector<uint8_t>;

// One shape: the image's pixels other than `transparent`, with its draw
// point at (anchor_x, anchor_y) of the image.
Bytes encode_shape(const IndexedImage& image, uint8_t transparent, int32_t anchor_x, int32_t anchor_y);

class ShapeSetWriter {
 public:
  using PatchRecord = std::array<uint8_t, 4>;  // index, r, g, b

  // Each returns the new entry's index.
  int add_shape(const IndexedImage& image, uint8_t transparent, int32_t anchor_x, int32_t anchor_y);
  int add_encoded(Bytes shape);  // shape data as it is (header and rows)
  int add_palette(const Palette6& palette);
  // Gives an entry a palette patch.
  void set_patch(int entry, std::vector<PatchRecord> records);

  // The set: magic, count, entry table, the entries' data in order, then the
  // patches.
  Bytes finish() const;

 private:
  struct Entry {
    Bytes data;
    std::vector<PatchRecord> patch;
  };
  std::vector<Entry> entries_;
};

}  // namespace ves::tools
