// The choreography with which every booth screen opens and closes its panel,
// and the values each screen passes, as one table.
//
// Opening: nine frames of set A's background animation tiled over the
// screen, with a sprite travelling on a half-cosine path from the menu
// button (x1, y1) to its rest point (x2, y2); then set B's panel picture,
// its labels, hotspots and buttons (read here), a copy into the saved panel,
// and eight frames of set A's overlay (with alt, a second sprite animation
// of eight more). Closing plays it backwards. Sprites are drawn 40 pixels up
// and left of the points given (the alt sprite 63 left and 88 up). With
// direct_entry both become fades.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"
#include "game/booth/booth_terminal.h"

struct SHAPE_FILE;

enum class BOOTH_PANEL : int32_t { NEWS, BBS, COMM, BUY, REPR, EQUP, RECD, SPEC };
constexpr int32_t BOOTH_PANEL_COUNT = 8;

struct BOOTH_PANEL_VALUES {
  const char* m_Name;  // the panel's form, as vdata names it
  IFF_ID m_FormA;      // the form of set A, entered from BOOT
  IFF_ID m_FormB;      // the form of set B inside it; 0: set B is set A
  int32_t m_X1, m_Y1;  // the sprite's start
  int32_t m_X2, m_Y2;  // its rest point
  int32_t m_Picture;   // set B's panel picture
  int32_t m_Background, m_Overlay, m_Sprite;  // set A's first frames
  int32_t m_Palette;   // set B's palette entry
  int32_t m_Variant;   // label chunks stepped past TXT1
  int32_t m_Alt;       // the second sprite animation
};

// The values of a screen; the public records pass their category k (0-3)
// as the variant, and their sprite starts at x1 = 80 + 160 k.
BOOTH_PANEL_VALUES booth_panel_values(BOOTH_PANEL panel, int32_t variant = 0);
// The panel of a form name (NEWS, BBS_, COMM, BUY_, REPR, EQUP, RECD, SPEC);
// false when there is none.
bool find_booth_panel(const char* name, BOOTH_PANEL* panel);

// Opening: the choreography above, or show_booth_panel with direct_entry.
// The booth file stands in set B's form.
void open_booth_panel(BOOTH_TERMINAL* booth, const SHAPE_FILE* set_a, const SHAPE_FILE* set_b,
                      const BOOTH_PANEL_VALUES& v);
// The direct panel: a fade to black, the panel drawn and read as above with
// the final sprite, and a fade in to set B's palette.
void show_booth_panel(BOOTH_TERMINAL* booth, const SHAPE_FILE* set_a, const SHAPE_FILE* set_b,
                      const BOOTH_PANEL_VALUES& v);
// Closing: the opening backwards (the overlay frames drawn over the screen
// as it stands), or with direct_entry a fade to black and a black screen.
void close_booth_panel(BOOTH_TERMINAL* booth, const SHAPE_FILE* set_a, const SHAPE_FILE* set_b,
                       const BOOTH_PANEL_VALUES& v);
