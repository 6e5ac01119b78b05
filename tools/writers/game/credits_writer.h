// Writes credits.iff (game/flow/title/credits.h): FORM CRED with the two fonts,
// the pictures with their palettes and the texts' colour map (PICS), and the
// credit texts (CRAP) from the text source form of tools/writers/
// text_table_writer.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

// Pictures of PICS entries 2-15 and 17, in that order.
constexpr size_t CREDIT_PICTURE_COUNT = 15;

struct CreditPicture {
  IndexedImage image;  // drawn with its top-left corner at the page's draw point
  uint8_t transparent = 0;
};

struct CreditsSource {
  Bytes font1, font2;                // font chunks (tools/writers/gfx/font_writer.h)
  Palette6 palette{};                // PICS entry 0: the pages' palette
  Palette6 closing_palette{};        // PICS entry 16: the closing page's
  std::array<uint8_t, 256> colour_map{};  // PICS entry 1: text glyph value -> colour
  std::array<CreditPicture, CREDIT_PICTURE_COUNT> pictures;
  std::string texts;                 // the CRAP table's source
  bool deflate = true;               // PICS and CRAP as "Def!" chunks
};

// The PICS shape set alone: entry 0 the palette, 1 the colour map as raw
// bytes, 2-15 the first fourteen pictures, 16 the closing palette, 17 the
// last picture.
Bytes write_credit_pictures(const CreditsSource& source);

// The whole file; empty, with the reason in *error, when the text source is
// malformed.
std::optional<Bytes> write_credits(const CreditsSource& source, std::string* error);

}  // namespace ves::tools
