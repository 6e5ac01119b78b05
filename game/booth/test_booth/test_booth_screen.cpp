// The test booth's screen and its steps.
#include "game/booth/test_booth/test_booth_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/display.h"
#include "engine/core/vblank.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_drawing.h"
#include "game/booth/booth_screens.h"
#include "game/booth/panel/booth_panel.h"
#include "game/booth/ship_types.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"

namespace {

constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");
constexpr int32_t SHAPE_TILE = 10;
constexpr int32_t ID_LEAVE = 0;

constexpr int32_t CREDITS_STEP = 1000;
constexpr int32_t LAST_PLANET = 7, LAST_SHIP = 16, LAST_ITEM = 233;
constexpr int32_t LOCATION_NAME_TEXT = 425;

// The values, right-aligned at x 220.
constexpr int32_t VALUE_X = 220;
constexpr int32_t MILE_Y = 100, LAND_Y = 120, CREDITS_Y = 160, LOCATION_Y = 180, SHIP_Y = 200, CURR_Y = 240;
constexpr int32_t NPLA_Y = 260;

// Opening and closing both take their values from here, so the panel is closed with the ones it
// was opened with.
BOOTH_PANEL_VALUES panel() { return booth_panel_values(BOOTH_PANEL::SPEC); }

// Up to at most last, or down to at least 0, summed in 64 bits.
void step(int32_t* value, int32_t by, int32_t last = INT32_MAX) {
  // Only the bound in the direction of the step applies. Credits of 500 less 1000 become 0, and
  // 2147483000 plus 1000 stops at 2147483647, since the 64-bit sum cannot wrap before it is
  // limited.
  const int64_t next = int64_t{*value} + by;
  *value = int32_t(by > 0 ? std::min<int64_t>(next, last) : std::max<int64_t>(next, 0));
}

void text_at(BOOTH_TERMINAL* booth, const char* text, int32_t y) {
  draw_text(&screen_canvas, VALUE_X, y, booth->m_pTextFonts[FONT_FT14], text, booth->m_BoothColourMaps[MAP_PLAIN],
            ALIGN_RIGHT);
}

void value_at(BOOTH_TERMINAL* booth, int32_t value, int32_t y) {
  // Formatted in a local buffer, so the text lasts only until text_at has drawn it.
  char text[NUMBER_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%d", value);
  text_at(booth, text, y);
}

}  // namespace

void test_booth_action(BOOTH_TERMINAL* booth, int32_t id) {
  PLAYER_STATE& p = player_state;
  switch (id) {
    case ID_LEAVE: booth->m_Exit = 1; break;
    case 2: step(&MILE, 1); break;
    case 3: step(&MILE, -1); break;
    case 4: step(&LAND, 1); break;
    case 5: step(&LAND, -1); break;
    case 6: step(&p.m_Credits, CREDITS_STEP); break;  // at most the largest s32, not wrapped
    case 7: step(&p.m_Credits, -CREDITS_STEP); break;
    case 8: step(&p.m_Location, 1, LAST_PLANET); break;
    case 9: step(&p.m_Location, -1); break;
    case 10: step(&p.m_ShipType, 1, LAST_SHIP); break;
    case 11: step(&p.m_ShipType, -1); break;
    case 12: step(&CURR, 1, LAST_ITEM); break;
    case 13: step(&CURR, -1); break;
    case 14: step(&NPLA, 1, LAST_PLANET); break;
    case 15: step(&NPLA, -1); break;
    default: break;
  }
  // Runs after every id, including those without an action, and so limits how fast successive
  // frames can step a value.
  wait_vblanks(TEST_BOOTH_WAIT);
}

void open_test_booth(BOOTH_TERMINAL* booth) {
  const BOOTH_PANEL_VALUES v = panel();
  enter_booth_form(booth, v.m_FormA);
  // Both set pointers share one shape set from a single form, unlike the ship screens with two.
  // Closing therefore frees once and leaves one form.
  booth->m_pSetA = booth->m_pSetB = load_booth_shapes(booth, ID_SHP1);
  tile_booth_shape(booth->m_pSetA, SHAPE_TILE);
  open_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  booth->m_Input.m_CursorFrame = 0;
  booth->m_Exit = 0;
}

void test_booth_frame(BOOTH_TERMINAL* booth) {
  read_booth_input(booth);
  const int32_t id = update_booth_buttons(booth);
  // The action comes before the drawing, so a changed value appears in the same frame.
  if (id != -1 && booth->m_Input.m_Pressed) test_booth_action(booth, id);
  // Clears the last frame's values first; otherwise a shorter number would leave old digits beside
  // it.
  restore_booth_screen(booth);
  const PLAYER_STATE& p = player_state;
  value_at(booth, MILE, MILE_Y);
  value_at(booth, LAND, LAND_Y);
  draw_number(&screen_canvas, VALUE_X, CREDITS_Y, booth->m_pTextFonts[FONT_FT14], p.m_Credits,
              booth->m_BoothColourMaps[MAP_PLAIN], ALIGN_RIGHT);
  // Location names are consecutive game texts: location 3 is text 428.
  text_at(booth, game_text(LOCATION_NAME_TEXT + p.m_Location), LOCATION_Y);
  // Rows from 18 on in ship_type_table are cargo holds, so the upper bound keeps a hold's name off
  // the ship line. Outside the range the line stays blank.
  if (p.m_ShipType >= 0 && p.m_ShipType < SHIP_TYPE_COUNT)
    text_at(booth, game_text(ship_type_table[p.m_ShipType].m_NameText), SHIP_Y);
  value_at(booth, CURR, CURR_Y);
  text_at(booth, game_text(LOCATION_NAME_TEXT + NPLA), NPLA_Y);
  draw_booth_buttons(booth);
  // Comes last so that the cursor lies over the values and buttons.
  draw_booth_cursor(booth);
}

void close_test_booth(BOOTH_TERMINAL* booth) {
  // The panel still takes the shape set as an argument, so it is closed before the set is freed.
  close_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, panel());
  mem_free(booth->m_pSetA);
  booth->m_pSetA = booth->m_pSetB = nullptr;
  booth->m_BoothFile.iff_leave_form();
}

void test_booth_screen(BOOTH_TERMINAL* booth) {
  // Opening clears m_Exit, so a flag left set by an earlier screen does not end the loop before
  // its first frame.
  open_test_booth(booth);
  while (!booth->m_Exit) test_booth_frame(booth);
  close_test_booth(booth);
}
