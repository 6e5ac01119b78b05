// The booth terminal's menu: three pages (12 MEN0, 13 MEN1, 14 MEN2 inside
// form MENU of booth.iff, with the menu shapes in MENU SHP1), each a list of
// up to six entry buttons over four page images whose columns glow under
// the pointer; and the dispatch of a chosen entry to its screen and back to
// the menu page it belongs to.
//
// Menu shapes: 0-7 wipe frames, 8 background tile, 9 entry button and
// marker, 10-13 hover frames, 16-24 idle flourish, 25-32 planet pictures of
// locations 0-7 (page 14).
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"
#include "game/booth/panel/panel_records.h"

constexpr int32_t MENU_PAGE_MAIN = 12;
constexpr int32_t MENU_PAGE_SHIPS = 13;
constexpr int32_t MENU_PAGE_RECORDS = 14;
constexpr int32_t MENU_RESULT_LEAVE = 0;
constexpr int32_t MENU_RESULT_COUNT = 12;  // results 0-11 reach booth_main
constexpr int32_t MENU_COLUMN_COUNT = 5;
constexpr int32_t MENU_COLUMN_WIDTH = 128;

// The glow of one 128-pixel column: the level shown and the one it goes
// to, 0-7; image level / 2 is drawn.
struct MENU_COLUMN {
  int16_t m_Shown = 0;
  int16_t m_Target = 0;
};

// The idle flourish: the entry that plays it (-1 none) and its frame 0-35.
struct MENU_FLOURISH {
  int32_t m_Entry = -1;
  int32_t m_Frame = 0;
};
// Once a frame: when no flourish runs, one starts by a chance of 1 in 100
// (the C generator) on an entry chosen at random.
void start_menu_flourish(MENU_FLOURISH* flourish, int32_t entry_count);
// The menu shape entry k shows with its hover frame: the flourish's frame
// / 4 over shape 16 when k plays it at rest (the flourish then steps on and
// ends after 36 frames), else the button 9 + hover.
int32_t menu_entry_shape(MENU_FLOURISH* flourish, int32_t k, int32_t hover);

// The 80x80 box around an entry's centre, with its id and link.
BOOTH_HOTSPOT menu_entry_hotspot(const MENU_ENTRY& entry);
// The entry marked when a page opens: the last whose id is previous, else
// none (-1); none on page 12 after 0, entry 0 on pages 13 and 14 after 12.
int32_t menu_selected_entry(const BOOTH_HOTSPOT* hotspots, int32_t count, int32_t page, int32_t previous);
// Where the marker slides from and to when id changes the page from page.
void menu_slide_ends(int32_t id, int32_t page, int32_t* a, int32_t* b);
// One frame of the columns' glow: each column whose shown level differs
// from its target gets image target / 2 in images[k] (else -1) and shows
// it; targets fall by 1, and the column under the pointer gains 2 (at most
// 7), but not the middle one while the pointer is at y 380 or below.
void step_menu_columns(MENU_COLUMN* columns, int32_t mouse_x, int32_t mouse_y, int32_t* images);

// Draws image j (0-3) of a page (12-14) whose entries are in the hotspot
// table, with the page form entered: on page 12 standard background j + 1
// (j > 0), else the tiled menu shape 8; on page 14 the planet of the
// player's location 0-7; the page's labels and every entry's shadow.
void draw_menu_page_image(BOOTH_TERMINAL* booth, const SHAPE_FILE* shapes, int32_t page, int32_t j);
// Draws a page as it stands once the menu has appeared (image 0 and every
// button at rest), with form MENU entered and its shapes given; the page's
// entries are left in the hotspot table.
void draw_menu_page(BOOTH_TERMINAL* booth, const SHAPE_FILE* shapes, int32_t page);

// Runs the menu from page (12-14), previous being the result that led here
// (0 on entering the booth); returns the chosen result 0-11.
int32_t booth_menu(BOOTH_TERMINAL* booth, int32_t page, int32_t previous);

// What booth_main does with a result 1-11: its screen (which receives the
// result) and the page the menu shows next. Row 0 leaves the booth.
struct BOOTH_DISPATCH_ROW {
  void (*m_Screen)(BOOTH_TERMINAL* booth, int32_t result);
  int32_t m_NextPage;
};
extern const BOOTH_DISPATCH_ROW booth_dispatch_table[MENU_RESULT_COUNT];
