// The equipment shop while it runs, in steps that tests can drive: its
// opening, one frame and its leaving.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

struct SHAPE_FILE;

constexpr int32_t SHOP_BUYING = 0, SHOP_SELLING = 1;
constexpr int32_t SHOP_INFO_OUT = 300;  // the information panel's position at entry

// Category N, mode O (buying from the stock list, or a fitted mount
// selected), the selected item (-1 none) and mount, the category and item
// whose picture is loaded, the list's scroll (pixels) with its step and
// frames left, the information panel's position (0-300) and step, and the
// turning picture's frame (0-31) with its toggle.
struct SHOP_SCREEN {
  BOOTH_TERMINAL* m_pBooth = nullptr;
  SHAPE_FILE* m_pSetA = nullptr;
  SHAPE_FILE* m_pSetB = nullptr;
  SHAPE_FILE* m_pIcons = nullptr;
  SHAPE_FILE* m_pPicture = nullptr;
  uint8_t* m_pScratch = nullptr;
  int32_t m_Category = 0, m_Mode = SHOP_BUYING;
  int32_t m_Item = 0, m_Mount = 0;
  int32_t m_LoadedCategory = -1, m_LoadedItem = -1;
  int32_t m_Scroll = 0, m_Step = 0, m_ScrollFrames = 0;
  int32_t m_Info = SHOP_INFO_OUT, m_InfoStep = 0;
  int32_t m_Frame = 0, m_Toggle = 0;
};

// Enters SHIP and EQUP, opens the panel with the ship's picture and selects
// the first empty device mount, else mount 0 for selling.
SHOP_SCREEN open_shop_screen(BOOTH_TERMINAL* booth);
// One frame: input and action, the information panel, the stock list, the
// mounts, the buttons, credits and price, the cursor (which presents). The
// booth's exit flag is set once the player leaves.
void shop_screen_frame(SHOP_SCREEN* s);
// Closes the panel, frees the pictures and leaves the forms.
void close_shop_screen(SHOP_SCREEN* s);
