/*
 * Supplies a 256-entry palette either computed from sixteen hues or copied from a file.
 */
#include "tools/vdata/pictures/ramp_palette.h"

#include <algorithm>

#include "tools/common/file_bytes.h"

namespace ves::tools {

Palette6 hue_ramp_palette() {
  static const uint8_t HUES[16][3] = {{63, 63, 63}, {63, 20, 20}, {20, 63, 20}, {20, 20, 63},
                                      {63, 63, 20}, {20, 63, 63}, {63, 20, 63}, {63, 40, 10},
                                      {40, 63, 10}, {10, 40, 63}, {63, 10, 40}, {40, 10, 63},
                                      {50, 50, 40}, {40, 50, 50}, {50, 40, 50}, {63, 50, 40}};
  Palette6 palette{};
  // Entry i takes level i % 16 + 1 of hue i / 16: in red, entry 16 is 63 * 1 / 16 = 3 and entry 31
  // the full 63.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      palette[size_t(i) * 3 + size_t(c)] = i ? uint8_t(HUES[i / 16][c] * (i % 16 + 1) / 16) : 0;
  return palette;
}

bool read_palette_file(const std::string& path, Palette6& palette) {
  const auto bytes = read_file(path);
  // The size is checked before anything is copied, so palette keeps its old contents on failure.
  if (!bytes || bytes->size() != palette.size()) return false;
  std::copy(bytes->begin(), bytes->end(), palette.begin());
  return true;
}

}  // namespace ves::tools
