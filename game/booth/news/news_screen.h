// The news booth: the current news item's headline, sub-headline and body,
// composed off screen, revealed behind a shutter and a sliding bar, with a
// second page for a long body; the item marked read.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

constexpr int32_t NEWS_LAST_SHOWN_ITEM = 234;
constexpr int32_t NEWS_BODY_LINES = 11;  // a page's; a body that fills them offers a second page

// The item about to be shown: CURR past the last shown item becomes it with
// NDUR 1; the item's used flag set; a generic item lowers GNEW, however
// often it is shown.
void mark_news_read();

struct NEWS_SCREEN {
  BOOTH_TERMINAL* m_pBooth = nullptr;
  BOOTH_BUFFER m_Page;            // the composed page, off screen
  char* m_pTexts[3] = {};         // headline, sub-headline, body
  int32_t m_Pages = 1;            // 1 or 2
  int32_t m_Shown = 0;            // the page shown, 0 or 1
};

// Marks the item read, loads the form and its texts, opens the panel,
// composes the page and plays the shutter and the reveal.
NEWS_SCREEN open_news_screen(BOOTH_TERMINAL* booth);
// One frame: input, the buttons and a press acted on (leave, or the other
// page with ten frames that swallow the click).
void news_screen_frame(NEWS_SCREEN* s);
// The bar slid back, the shutter closed, the panel closed and all freed.
void close_news_screen(NEWS_SCREEN* s);
