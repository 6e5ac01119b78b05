// Writer of font chunks (the FONT_DATA layout the text routines read), from
// glyph images or from a TrueType font rendered through FreeType.
//
// Rendered glyphs are indexed coverage values: 0 is the background and
// 1..levels the ink, `levels` being full ink; a colour map gives them their
// colours when the text is drawn (map[0] = 255 keeps the background).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/file_bytes.h"

namespace ves::tools {

struct FontGlyph {
  uint32_t width = 0;           // also the advance
  std::vector<uint8_t> pixels;  // width x height, row by row
};

// The chunk bytes of a font of the given height; glyph n is glyphs[n] (at
// most 255). Glyphs of equal width and pixels share their bytes.
Bytes write_font(int32_t height, const std::vector<FontGlyph>& glyphs);

struct FontRender {
  int32_t height = 12;    // rows of every glyph: the line height
  int32_t levels = 4;     // ink shades 1..levels
  uint32_t glyphs = 255;  // character codes 0..glyphs-1 (Latin-1)
};

// Renders the characters of a TrueType font into glyphs of the given height,
// choosing the largest pixel size whose ascent and descent fit; control
// characters get width 0. Nothing when the font cannot be read.
std::optional<std::vector<FontGlyph>> render_font_glyphs(const std::string& font_file, const FontRender& how);
// render_font_glyphs written as a chunk.
std::optional<Bytes> render_font(const std::string& font_file, const FontRender& how);

// Looks a font file up by name in the system's font directories (the XDG data
// directories' fonts/, then the usual system ones). Empty when not found.
std::string find_system_font(const std::string& file_name);

// The demo data's text face: DejaVu Sans (or the bold cut) from the system's
// fonts, rendered at the height with the given ink shades. Ends the program
// with a message naming the face when it is not installed.
Bytes demo_font(int32_t height, bool bold = false, int32_t levels = 4);

}  // namespace ves::tools
