// Writes BRPM pixelmap files (members of spacetex.iff) and the tables the
// 3D kit shades and blends with, computed from a palette.
//
// FORM BRPM holds PMIF (u16 row bytes, byte type, byte flags, u16 base x,
// u16 width, u16 height, u16 anchor x, u16 anchor y) and PMDT, the pixels:
// a "Def!" chunk, or 4 bytes other than "Def!" followed by the pixels as
// they are. A pixelmap named "NAME.pix" (texture) or "NAME.tab" (shade
// table) is the member "NAME.iff".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

constexpr size_t BRPM_PMIF_SIZE = 14;

struct PixelmapSource {
  uint16_t row_bytes = 0;
  uint8_t type = 3;  // 8-bit indexed
  uint8_t flags = 0;
  uint16_t base_x = 0;
  uint16_t width = 0, height = 0;
  uint16_t anchor_x = 0, anchor_y = 0;
  Bytes pixels;  // row_bytes x height
};

// An 8-bit pixelmap of an indexed image.
PixelmapSource pixelmap_of(const IndexedImage& image);

// The PMIF record.
Bytes pixelmap_info(const PixelmapSource& pm);
// The BRPM file, its pixels deflated or raw behind 4 bytes. Throws
// std::invalid_argument when the pixels are not row bytes x height.
Bytes pixelmap_file(const PixelmapSource& pm, bool deflated = true);

// A shade table: levels rows of 256 colours; row l holds for each colour the
// palette's nearest to it lit by (l + 1) / levels (the last row the colour
// itself). Palette entries below `first` are never chosen (kept for the
// screen's own colours).
PixelmapSource shade_table(const Palette6& palette, int levels, int first = 1);
// A blend table: 256 x 256, row new and column under holding the palette's
// nearest colour to the mean of the two.
PixelmapSource blend_table(const Palette6& palette, int first = 1);

// The member name of a pixelmap name: up to its first ".", then ".iff".
std::string pixelmap_member(const std::string& name);

}  // namespace ves::tools
