// Booth texts: the escape codes expanded into the text buffer, typed text,
// and numbers drawn over the saved panel.
#include "game/booth/booth_text.h"

#include <algorithm>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/universe/universe.h"

namespace {

constexpr uint8_t ESCAPE = 0xF9;
constexpr uint8_t ESCAPE_PLACE = 0x81;     // game text 425 + NPLA
constexpr uint8_t ESCAPE_REPORTER = 0x82;  // booth text 132 + NREP
constexpr uint8_t UPPER_ON = 0xFB;
constexpr uint8_t UPPER_OFF = 0xFA;
constexpr int64_t PLACE_TEXTS = 425;
constexpr int64_t REPORTER_TEXTS = 132;
constexpr int32_t NUMBER_BOX_LAST_X = 80;  // draw_booth_number's 81 x 21 box
constexpr int32_t NUMBER_BOX_LAST_Y = 20;

// The counters come from saved games: a number outside the table's range
// (or outside 32 bits) names no text.
int32_t text_number(int64_t base, int32_t counter) {
  // The sum is made in 64 bits because a counter near the 32-bit limit would overflow: 425 +
  // 2147483647 is 2147484072, above INT32_MAX, and gives -1. A counter of -425 gives text 0, one
  // of -426 gives -1.
  const int64_t n = base + counter;
  return n < 0 || n > INT32_MAX ? -1 : int32_t(n);
}

}  // namespace

int32_t expand_booth_escapes(const BOOTH_TERMINAL* booth, const char* text, char* out, int32_t capacity) {
  if (capacity < 1) return 0;
  // One byte is held back for the NUL. The main loop and insert both stop at n == last, so the
  // final out[n] stays within capacity.
  const int32_t last = capacity - 1;
  int32_t n = 0;
  bool upper = false;
  // Inserted text is copied as it is: escape codes inside it are not expanded and the upper case
  // switch does not touch it.
  auto insert = [&](const char* s) {
    while (*s && n < last) out[n++] = *s++;
  };
  // The bytes are read unsigned, since codes from 0xF9 up would be negative in a signed char and
  // match no case.
  for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p && n < last; ++p) {
    switch (*p) {
      case ESCAPE:
        if (p[1] == ESCAPE_PLACE) insert(game_text(text_number(PLACE_TEXTS, NPLA)));
        if (p[1] == ESCAPE_REPORTER) insert(booth_text(booth, text_number(REPORTER_TEXTS, NREP)));
        // p stays on the escape byte here, so the loop's own step lands on the NUL and ends.
        // Skipping a second byte would read past the text.
        if (p[1] == 0) break;  // the text ends after the escape byte
        ++p;
        break;
      case UPPER_ON:
        upper = true;
        break;
      case UPPER_OFF:
        upper = false;
        break;
      default:
        out[n++] = char(upper && *p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
    }
  }
  out[n] = 0;
  return n;
}

int32_t expand_booth_text(BOOTH_TERMINAL* booth, const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font,
                          const char* text, const uint8_t* map, int32_t width, int32_t line_height,
                          int32_t max_lines) {
  // The buffer is shared by every call, so an expansion lasts only until the next one, and text
  // must not itself lie in the buffer.
  expand_booth_escapes(booth, text, booth->m_TextBuffer, BOOTH_TEXT_BUFFER_SIZE);
  return draw_wrapped_text(canvas, x, y, font, booth->m_TextBuffer, map, width, line_height, max_lines);
}

void draw_typed_text(BOOTH_TERMINAL* booth, const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font,
                     const char* text, const uint8_t* map, int32_t align) {
  // The whole text is measured first, so that it types from a fixed left edge: centred on 320 with
  // a width of 101, it starts at 270. Escape codes are not expanded here.
  const int32_t width = text_width(font, text);
  if (align == ALIGN_CENTRE) x -= width / 2;
  if (align == ALIGN_RIGHT) x -= width;
  for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
    draw_glyph(canvas, x, y, &font->m_Font, *p, map);
    x += font->m_Widths[*p];
    present_booth_frame(booth);
  }
}

void draw_booth_number(BOOTH_TERMINAL* booth, int32_t x, int32_t y, int32_t value) {
  // Without the restore, a shorter number would leave digits of the longer one before it on the
  // screen.
  restore_booth_rect(booth, x, y, x + NUMBER_BOX_LAST_X, y + NUMBER_BOX_LAST_Y);
  draw_number(&screen_canvas, x, y, booth->m_pTextFonts[FONT_FT12], value, booth->m_BoothColourMaps[MAP_PLAIN],
              ALIGN_LEFT);
}

SHAPE_FILE* grab_wrapped_text(BOOTH_TERMINAL* booth, const char* text, int32_t width, int32_t grab_width,
                              int32_t line_height, const char* memory_error, int32_t* height) {
  const CANVAS* work = &booth->m_Scratch.m_Canvas;
  fill_canvas(work, 0);
  const int32_t lines = draw_wrapped_text(work, 0, 0, booth->m_pTextFonts[FONT_FT12], text,
                                          booth->m_BoothColourMaps[MAP_PLAIN], width, line_height, 0);
  // Only the rows the buffer holds are drawn and grabbed: a scroll must stop
  // at their end, not at that of the text's lines.
  *height = std::min(lines * line_height, work->m_Bottom + 1);
  // *height is already written at this point, so a caller can get null together with a height
  // above 0 when one of the later steps fails.
  if (*height <= 0) return nullptr;
  const CANVAS area{work->m_pBitmap, 0, 0, grab_width - 1, *height - 1};
  // This call has no output buffer and only gives the encoded size, from which the allocation is
  // made; grab_shape_set below then encodes the same area.
  const int32_t size = grab_shape(&area, 0, 0, 0, nullptr, 0);
  if (size <= 0) return nullptr;
  const size_t capacity = size_t(size) + ONE_SHAPE_SET_EXTRA;
  auto* bytes = static_cast<uint8_t*>(mem_try_alloc(capacity));
  if (!bytes) fatal_error("%s", memory_error);
  grab_shape_set(&area, 0, 0, 0, bytes, capacity);
  SHAPE_FILE* set = shape_set_at(bytes);
  // When no set results, nobody else holds the memory, so it is freed here.
  if (!set) mem_free(bytes);
  return set;
}

// With height 200 and margin 80 the last step down is taken at scroll 120 and ends at 124. With
// height 30 and margin 50 the limit is -20, so a scroll of 0 never moves.
int32_t step_description_scroll(int32_t scroll, int32_t height, int32_t margin, bool down) {
  if (!down) return scroll >= DESCRIPTION_SCROLL_STEP ? scroll - DESCRIPTION_SCROLL_STEP : scroll;
  return scroll <= height - margin ? scroll + DESCRIPTION_SCROLL_STEP : scroll;
}
