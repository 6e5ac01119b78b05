/*
 * Builds 8-bit pixelmaps from an image or a palette and packs them as BRPM files. pixelmap_of,
 * shade_table and blend_table each fill a PixelmapSource, which pixelmap_file checks and writes
 * behind the record from pixelmap_info. Both tables choose their colours through nearest_from.
 */
#include "tools/writers/space/pixelmap_writer.h"

#include <stdexcept>

#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace ves::tools {

namespace {

// The nearest palette entry at or above first.
uint8_t nearest_from(const Palette6& palette, int first, int r, int g, int b) {
  // Distance is the sum of the three channel differences, at most 765 for bytes, so the first
  // entry tried always replaces best_d. A tie keeps the lower index.
  int best = first, best_d = 1 << 30;
  for (int i = first; i < 256; ++i) {
    const int d = std::abs(palette[size_t(i) * 3] - r) + std::abs(palette[size_t(i) * 3 + 1] - g) +
                  std::abs(palette[size_t(i) * 3 + 2] - b);
    if (d < best_d) best = i, best_d = d;
  }
  return uint8_t(best);
}

}  // namespace

PixelmapSource pixelmap_of(const IndexedImage& image) {
  PixelmapSource pm;
  pm.row_bytes = uint16_t(image.width);
  pm.width = uint16_t(image.width);
  pm.height = uint16_t(image.height);
  pm.pixels = image.pixels;
  return pm;
}

Bytes pixelmap_info(const PixelmapSource& pm) {
  return ByteWriter()
      .le16(pm.row_bytes)
      .u8(pm.type)
      .u8(pm.flags)
      .le16(pm.base_x)
      .le16(pm.width)
      .le16(pm.height)
      .le16(pm.anchor_x)
      .le16(pm.anchor_y)
      .take();
}

Bytes pixelmap_file(const PixelmapSource& pm, bool deflated) {
  // Row bytes count here, not the width: rows of 8 bytes that show 6 pixels need 32 bytes for a
  // height of 4.
  if (pm.pixels.size() != size_t(pm.row_bytes) * pm.height)
    throw std::invalid_argument("pixelmap pixels are not row bytes x height");
  IffWriter w;
  w.begin_form("BRPM");
  w.chunk("PMIF", pixelmap_info(pm));
  if (deflated) w.chunk("PMDT", deflate_chunk(pm.pixels));
  else w.chunk("PMDT", ByteWriter().text("RAW!").bytes(pm.pixels).take());
  w.end_form();
  return w.finish();
}

PixelmapSource shade_table(const Palette6& palette, int levels, int first) {
  PixelmapSource pm;
  pm.row_bytes = 256;
  pm.width = 256;
  pm.height = uint16_t(levels);
  pm.pixels.resize(size_t(256) * size_t(levels));
  for (int l = 0; l < levels; ++l)
    for (int c = 0; c < 256; ++c) {
      const uint8_t* rgb = &palette[size_t(c) * 3];
      const int k = l + 1;
      // With 16 levels, row 7 has k = 8 and halves a channel of 40 to 20. The last row skips the
      // search, which could give a duplicate colour's lower index and cannot give an entry below
      // first.
      pm.pixels[size_t(l) * 256 + size_t(c)] =
          k == levels ? uint8_t(c) : nearest_from(palette, first, rgb[0] * k / levels, rgb[1] * k / levels,
                                                  rgb[2] * k / levels);
    }
  return pm;
}

PixelmapSource blend_table(const Palette6& palette, int first) {
  PixelmapSource pm;
  pm.row_bytes = 256;
  pm.width = 256;
  pm.height = 256;
  pm.pixels.resize(size_t(65536));
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const uint8_t* p = &palette[size_t(a) * 3];
      const uint8_t* q = &palette[size_t(b) * 3];
      pm.pixels[size_t(a) * 256 + size_t(b)] =
          nearest_from(palette, first, (p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2);
    }
  return pm;
}

// Without a dot, find gives npos and the whole name is kept. "A.pix" and "A.tab" both become
// "A.iff".
std::string pixelmap_member(const std::string& name) { return name.substr(0, name.find('.')) + ".iff"; }

}  // namespace ves::tools
