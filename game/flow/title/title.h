// The title and load screen shown at the start of every pass: a picture with
// the ten save slots and three buttons, from which the player starts a new
// game, loads a saved one or quits.
//
// From GAMEFLOW.IFF form INIT: MSCR (a shape set, inflated when packed:
// entry 0 the screen's palette, shape 1 the picture, shape 2 the pointer),
// MFN1 (the buttons' font) and MFN2 (the slot rows' font).
#pragma once

#include <cstdint>

constexpr int32_t TITLE_NEW_GAME = 0;
constexpr int32_t TITLE_LOADED = 1;
constexpr int32_t TITLE_QUIT = 2;

// The screen's hot boxes in screen coordinates; a point hits a box only
// strictly inside it (x < px < x + width, y < py < y + height). Slot rows
// overlap: the first box in table order wins.
enum LOAD_BOX_ID : int32_t {
  LOAD_BOX_SLOT_0 = 0,  // boxes 0-9: save slots 0-9
  LOAD_BOX_NEW_GAME = 10,
  LOAD_BOX_LOAD = 11,
  LOAD_BOX_QUIT = 12,
  LOAD_BOX_COUNT = 13,
};
struct LOAD_BOX {
  int16_t m_X, m_Y, m_Width, m_Height;
};
extern const LOAD_BOX load_box_table[LOAD_BOX_COUNT];
// The first box that holds the point, or -1.
int32_t load_box_hit(int32_t x, int32_t y);

// A slot is free when its name is "EMPTY", in any case.
bool save_slot_free(const char* name);

// TITLE_NEW_GAME, TITLE_LOADED (a saved game is in the game state) or
// TITLE_QUIT. Skipped with TITLE_NEW_GAME when no slot holds a saved game and
// the title has not been shown in this run (title_shown_flag 0). A slot the
// load refuses is named in a message box, and the screen starts over.
// Leaves the CD path current.
int32_t do_load_scr();
