// Bitmap fonts and text: glyphs, strings, aligned text, numbers with
// thousands separators and word-wrapped paragraphs.
#pragma once

#include <cstdint>

#include "engine/gfx/bitmap.h"

// A font as stored in font chunks (little-endian, offsets from the first byte):
//   4      u8   glyph count (at most 255 glyphs have widths)
//   8      s32  glyph height in rows, the same for all glyphs
//   16     u32  offset of each glyph, indexed by character code
//   glyph  u32  glyph width in pixels (also its advance), then width x height
//               pixels row by row
// Bytes 0-3, 5-7 and 12-15 are not read. The drawing routines trust a font
// once make_text_font has checked it.
struct FONT_DATA {
  uint8_t* m_pBytes = nullptr;  // the chunk
  uint32_t m_Size = 0;          // its length in bytes
};

// The handle the text routines draw with: the font and its cached widths.
struct TEXT_FONT {
  FONT_DATA m_Font;              // its bytes are owned by the handle
  uint16_t m_Widths[256] = {};   // width of glyph c, 0 at and above the glyph count
};

// Glyph pixel g is drawn as map[g]; map[g] == TEXT_TRANSPARENT leaves the
// destination unchanged. Without a map glyph pixels are copied as they are.
constexpr uint8_t TEXT_TRANSPARENT = 255;
// In a text for draw_wrapped_text this byte forces a new line.
constexpr uint8_t TEXT_LINE_BREAK = 254;

enum TEXT_ALIGN : int32_t {
  ALIGN_LEFT = 0,    // x is the left edge
  ALIGN_CENTRE = 1,  // x is the centre: the text starts at x - floor(width / 2)
  ALIGN_RIGHT = 2,   // x is one past the right edge
};

// Longest text format_number writes, with its NUL:
// "-9,223,372,036,854,775,808".
constexpr int NUMBER_TEXT_SIZE = 27;
// Characters a line of draw_wrapped_text holds; longer lines are cut.
constexpr int WRAP_LINE_MAX = 1023;

// True when the bytes form a font every routine here can draw with: the
// header, the offset table and each glyph's pixels lie inside the chunk, the
// height is not negative and no width exceeds 65535.
bool font_data_valid(const uint8_t* bytes, uint32_t size);

// Checks the font and wraps it in a new handle, which then owns its bytes
// (engine heap). Null when the font is malformed or memory runs out; the
// caller then still owns the bytes.
TEXT_FONT* make_text_font(const FONT_DATA& font);
// Frees the font's bytes and then the handle.
void free_text_font(TEXT_FONT* font);

// Width of glyph n; 0 for a glyph beyond the font's count.
uint32_t glyph_width(const FONT_DATA* font, uint32_t n);
int32_t font_height(const FONT_DATA* font);
// Sum of the widths of the string's bytes.
int32_t text_width(const TEXT_FONT* font, const char* text);

// Draws glyph n with its top-left corner at x, y (relative to the canvas)
// and returns its full width, whether or not any of it was visible; -1 or -2
// when the canvas has nothing to draw into.
int32_t draw_glyph(const CANVAS* canvas, int32_t x, int32_t y, const FONT_DATA* font, uint32_t n,
                   const uint8_t* map);
// Draws the string's glyphs one after another and logs one box relative to
// the canvas. Returns the x after the last glyph.
int32_t draw_string(const CANVAS* canvas, int32_t x, int32_t y, const FONT_DATA* font, const char* text,
                    const uint8_t* map);
// draw_string placed by the alignment; its logged box is moved to bitmap
// coordinates. Returns the x after the last glyph.
int32_t draw_text(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, const char* text,
                  const uint8_t* map, int32_t align);
// The value as format_number writes it, drawn with draw_text.
int32_t draw_number(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, int32_t value,
                    const uint8_t* map, int32_t align);

// Writes the value in decimal with "," between groups of three digits and a
// leading "-" when negative ("-1,234,567"); out holds NUMBER_TEXT_SIZE bytes.
// Returns the length of the plain decimal text, without separators.
int32_t format_number(char* out, int64_t value);

// Draws the text in lines no wider than width, breaking at spaces, after
// hyphens, at TEXT_LINE_BREAK bytes, or inside a word with an added "-".
// Lines move down by line_step; a line_limit above 0 stops after that many.
// Returns the number of lines.
int32_t draw_wrapped_text(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, const char* text,
                          const uint8_t* map, int32_t width, int32_t line_step, int32_t line_limit);
