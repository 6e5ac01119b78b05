// The ship dealer while it runs, in steps that tests can drive: its
// opening, one frame and its leaving.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

struct SHAPE_FILE;

// The offered type (-1 while nothing is on sale), the list's scroll offset
// (pixels), step and remaining frames, the turning picture's frame (0-31)
// with the toggle that advances it every second frame, and the picture
// number loaded (-1 none).
struct DEALER_SCREEN {
  BOOTH_TERMINAL* m_pBooth = nullptr;
  SHAPE_FILE* m_pSetA = nullptr;
  SHAPE_FILE* m_pSetB = nullptr;
  SHAPE_FILE* m_pPicture = nullptr;
  uint8_t* m_pScratch = nullptr;
  int32_t m_Offered = -1;
  int32_t m_Loaded = -1;
  int32_t m_Scroll = 0, m_Step = 0, m_ScrollFrames = 0;
  int32_t m_Frame = 0, m_Toggle = 0;
};

// Enters SHIP and BUY_, opens the panel on the first ship on sale.
DEALER_SCREEN open_dealer_screen(BOOTH_TERMINAL* booth);
// One frame: input and action, the list, the buy button, the turning
// picture and the cursor (which presents). The booth's exit flag is set once
// the player leaves.
void dealer_screen_frame(DEALER_SCREEN* s);
// Closes the panel, frees the pictures and leaves the forms.
void close_dealer_screen(DEALER_SCREEN* s);
