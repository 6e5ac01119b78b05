// Word-wrapped paragraphs.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/gfx/text/text.h"

namespace {

// Draws the characters [from, to) as one line, cut to WRAP_LINE_MAX
// characters, with a "-" after them when hyphen is set.
void draw_line(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, const uint8_t* from,
               const uint8_t* to, bool hyphen, const uint8_t* map) {
  char line[WRAP_LINE_MAX + 1];
  size_t n = std::min<size_t>(size_t(to - from), WRAP_LINE_MAX);
  std::memcpy(line, from, n);
  if (hyphen && n < WRAP_LINE_MAX) line[n++] = '-';
  line[n] = '\0';
  draw_string(canvas, x, y, &font->m_Font, line, map);
}

}  // namespace

int32_t draw_wrapped_text(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, const char* text,
                          const uint8_t* map, int32_t width, int32_t line_step, int32_t line_limit) {
  if (text == nullptr || *text == '\0') return 0;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  int32_t lines = 0;
  int64_t at_y = y;
  for (;;) {
    const int32_t line_y = int32_t(std::clamp<int64_t>(at_y, INT32_MIN, INT32_MAX));
    // Fit: take characters while the remaining width stays above 0.
    const uint8_t* q = s;
    int64_t remaining = width;
    while (*q != '\0' && *q != TEXT_LINE_BREAK && remaining > 0) {
      const int64_t left = remaining - font->m_Widths[*q];
      if (left < 0) break;
      remaining = left;
      ++q;
    }

    const uint8_t* next;
    if (*q == '\0') {
      if (q != s) draw_line(canvas, x, line_y, font, s, q, false, map);
      return lines + 1;
    }
    if (*q == TEXT_LINE_BREAK) {
      if (q != s) draw_line(canvas, x, line_y, font, s, q, false, map);
      next = q + 1;
    } else {
      // The line is full: break at the last space, else after the last
      // hyphen, else inside the word.
      const std::ptrdiff_t fit = q - s;
      std::ptrdiff_t space = fit;
      while (space > 0 && s[space] != ' ') --space;
      std::ptrdiff_t hyphen = -1;
      if (*q == '-') {
        hyphen = fit;
      } else {
        for (std::ptrdiff_t i = fit - 1; i > 0 && hyphen < 0; --i)
          if (s[i] == '-') hyphen = i;
      }
      if (space > 0) {
        draw_line(canvas, x, line_y, font, s, s + space, false, map);
        next = s + space + 1;
      } else if (hyphen >= 0) {
        draw_line(canvas, x, line_y, font, s, s + hyphen + 1, false, map);
        next = s + hyphen + 1;
      } else if (fit >= 2) {
        // The last character that fitted gives way to the hyphen.
        draw_line(canvas, x, line_y, font, s, q - 1, true, map);
        next = q - 1;
      } else {
        // One character fits, or none: draw one all the same, so that every
        // line moves on.
        draw_line(canvas, x, line_y, font, s, s + 1, false, map);
        next = s + 1;
      }
    }
    ++lines;
    if (line_limit > 0 && --line_limit == 0) return lines;
    at_y += line_step;
    s = next;
  }
}
