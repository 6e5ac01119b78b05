// Booth texts: the escape codes of booth and game texts, typed text and the
// numbers the screens draw over their saved panel.
//
// Escapes, expanded byte by byte until the text's NUL:
//   0xF9 0x81  game text 425 + NPLA (the news item's place) is inserted
//   0xF9 0x82  booth text 132 + NREP (the news item's reporter) is inserted
//   0xF9 any   both bytes are dropped
//   0xFB 0xFA  upper case on and off (dropped); each text starts with it off
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

struct SHAPE_FILE;

// Expands the text into out (capacity bytes, at least 1), stopping at
// capacity - 1 bytes; out is always terminated. An escape whose text number
// lies outside its table inserts nothing. Returns the length.
int32_t expand_booth_escapes(const BOOTH_TERMINAL* booth, const char* text, char* out, int32_t capacity);

// The text expanded into the booth's text buffer and drawn with
// draw_wrapped_text. Returns the number of lines drawn.
int32_t expand_booth_text(BOOTH_TERMINAL* booth, const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font,
                          const char* text, const uint8_t* map, int32_t width, int32_t line_height,
                          int32_t max_lines);

// The text drawn glyph by glyph, left-aligned, centred on x or right-aligned
// to x, with a presented booth frame after each glyph.
void draw_typed_text(BOOTH_TERMINAL* booth, const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font,
                     const char* text, const uint8_t* map, int32_t align);

// A long text drawn wrapped (width, line height, FT12, colour map 0) into the
// cleared scratch buffer and encoded as a one-shape set of grab_width
// columns and the height of the rows drawn, in new memory (the program ends
// with the memory_error message when there is none). The height in
// *height; null when the text draws nothing.
SHAPE_FILE* grab_wrapped_text(BOOTH_TERMINAL* booth, const char* text, int32_t width, int32_t grab_width,
                              int32_t line_height, const char* memory_error, int32_t* height);

// The 81 x 21 box at (x, y) restored from the saved panel and the number
// drawn there, left-aligned, in FT12 with colour map 0.
void draw_booth_number(BOOTH_TERMINAL* booth, int32_t x, int32_t y, int32_t value);

// A grabbed description's scroll after a click on its up or down button:
// 4 pixels up while at least 4 remain above, 4 down while the scroll is at
// most the height less margin (the board keeps 50, the records 80).
constexpr int32_t DESCRIPTION_SCROLL_STEP = 4;
int32_t step_description_scroll(int32_t scroll, int32_t height, int32_t margin, bool down);
