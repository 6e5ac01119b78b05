// The space debug screen: the object table, 40 slots a page from slot 29 to
// slot 148, one line an object, a key between pages. Nothing in the game
// calls it.
#include <cstdio>

#include "engine/core/display.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "game/flow/texts/game_texts.h"
#include "space/geo/object_types.h"
#include "space/local/flight_events.h"
#include "space/resources/space_resources.h"
#include "space/screens/options.h"
#include "space/world/space_world.h"

namespace {

// These 120 slots make three full pages: 29 to 68, 69 to 108 and 109 to 148.
constexpr int32_t FIRST_SLOT = 29, LAST_SLOT = 148, PAGE_LINES = 40;
constexpr int32_t TITLE_X = 320, TITLE_Y = 5, LINE_X = 20, FIRST_LINE_Y = 30, LINE_STEP = 10;
constexpr const char* DEBUG_TITLE = "FOR YOUR PLEASURE - THE SPACE DEBUG SCREEN";

void draw_object_line(const SPACE_WORLD* world, int32_t slot, int32_t y) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  // The type indexes object_type_table, so a value outside the table, or 0, prints "-" instead of
  // a name.
  const bool typed = o.m_Type > 0 && o.m_Type < OBJECT_TYPE_COUNT;
  char line[160];
  // The precisions cut the name to 14 characters and the ID to 8, which keeps the columns aligned
  // and stops the ID being read past 8 characters. A line too long for the buffer is cut at 159.
  std::snprintf(line, sizeof line,
                "%3d %-14.14s ID %-8.8s LOC %d LIFE %d ST %d/%d/%d CELL %d,%d,%d CLAN %d MIS %d DUR %d TGT %d NAV %d",
                slot, typed ? game_text(object_type_table[o.m_Type].m_NameText) : "-", o.m_Id, o.m_Loc, o.m_Life,
                o.m_Strat, o.m_Stage, o.m_Level, o.m_X, o.m_Y, o.m_Z, o.m_Clan, o.m_Misn.m_Slot, o.m_Duration,
                o.m_Target, o.m_Nav);
  // The second font is preferred, with the first as the fallback. Without either, the line is
  // skipped.
  const TEXT_FONT* font = world->m_pFonts[1] ? world->m_pFonts[1] : world->m_pFonts[0];
  if (font) draw_text(&screen_canvas, LINE_X, y, font, line, world->m_TextColours, ALIGN_LEFT);
}

}  // namespace

void space_debug_screen(SPACE_WORLD* world) {
  for (int32_t first = FIRST_SLOT; first <= LAST_SLOT; first += PAGE_LINES) {
    fill_canvas(&screen_canvas, 0);
    if (world->m_pFonts[0])
      draw_text(&screen_canvas, TITLE_X, TITLE_Y, world->m_pFonts[0], DEBUG_TITLE, world->m_TextColours, ALIGN_CENTRE);
    // The last line of a page is at y 30 + 10 x 39 = 420. The slot test takes effect if the range
    // stops being a multiple of 40.
    for (int32_t i = 0; i < PAGE_LINES && first + i <= LAST_SLOT; ++i)
      draw_object_line(world, first + i, FIRST_LINE_Y + LINE_STEP * i);
    present_whole_frame();
    // The last page waits for a key too, before the screen is cleared.
    wait_key_press();
  }
  fill_canvas(&screen_canvas, 0);
  present_whole_frame();
}
