// The flight's status screen (Alt+D): the objectives page by page, the
// player's finances and rank.
#include "space/screens/flight_status.h"

#include <cstdio>

#include "engine/core/display.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/texts/story_texts.h"
#include "game/pad/value_sums.h"
#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/resources/space_resources.h"
#include "space/screens/screen_frame.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t STATUS_TITLE = 89;
constexpr int32_t PAGE_COUNT = 5;
constexpr int32_t OBJECTIVE_TEXT = 1;  // a mission's text that names its objective
constexpr int32_t FIRST_RANDOM_SLOT = 2;
constexpr int32_t TEXT_X = 40, TEXT_Y = 30, TEXT_WIDTH = 560, TEXT_STEP = 15, TEXT_LINES = 60;
constexpr int32_t MESSAGE_SIZE = 4096;
constexpr int32_t NEXT_TEXT = 559, NEXT_LABEL_X = 78, NEXT_LABEL_Y = 300, NEXT_BUTTON_X = 40, NEXT_BUTTON_Y = 303;
constexpr int32_t OBJECTIVES_TEXT = 631, OBJECTIVES_X = 78, OBJECTIVES_Y = 315;
// The two columns share their rows: with ROWS_Y 344 and a step of 14 the rows are at 344, 358,
// 372, 386 and 400, so the rating label and its value line up with the last two rows on the left.
constexpr int32_t LEFT_X = 40, RIGHT_X = 320, VALUES_X = 239;
constexpr int32_t HEADING_Y = 330, ROWS_Y = 344, ROW_STEP = 14;
constexpr int32_t FINANCES_TEXT = 38, RANK_TEXT = 117, RATING_TEXT = 118, RATING_Y = 386, RATING_VALUE_Y = 400;
// In the order of the values array in draw_finances_and_rank. The two are read with one index, so
// they must change together.
constexpr int32_t VALUE_LABELS[] = {40, 115, 55, 116, 44};
constexpr int32_t TINT_RED = 100, TINT_GREEN = 100, TINT_BLUE = -250;

enum STATUS_BOX_ID : int32_t { BOX_NEXT, BOX_LEAVE, STATUS_BOX_COUNT };
// Screen coordinates, inclusive.
constexpr SCREEN_BOX STATUS_BOXES[STATUS_BOX_COUNT] = {{41, 301, 67, 314}, LEAVE_BOX};

bool running(int32_t slot) { return mission_slots[slot].m_State == MISSION_RUNNING; }

// The page's text, null when it has none.
char* page_text(int32_t page) {
  if (running(page))
    return get_mission_text(mission_slots[page].m_ScriptNumber, OBJECTIVE_TEXT, page >= FIRST_RANDOM_SLOT ? 1 : 0);
  if (page == 0) return story_text(gamevars[GAMEVAR_STORY_TEXT]);
  if (page == STORY_MISSION_SLOT && gamevars[GAMEVAR_STORY_OBJECTIVE] != -1)
    return story_text(gamevars[GAMEVAR_STORY_OBJECTIVE]);
  return nullptr;
}

bool page_has_text(int32_t page) {
  // Repeats the conditions of page_text without fetching a text. The two must agree, or a page
  // could be chosen that has nothing to show.
  return running(page) || page == 0 || (page == STORY_MISSION_SLOT && gamevars[GAMEVAR_STORY_OBJECTIVE] != -1);
}

void draw_objective(const SPACE_WORLD* world, int32_t* page) {
  // This also moves page on, so the next call shows the following page. The text drawn belongs to
  // shown, not to the new value of page.
  const int32_t shown = next_status_page(page);
  char* text = page_text(shown);
  // Static, so the 4096 bytes stay off the stack. The contents last until the next call.
  static char expanded[MESSAGE_SIZE];
  expand_mission_text(expanded, sizeof expanded, text ? text : "", mission_slots[shown].m_Params);
  if (const TEXT_FONT* f = world->m_pFonts[0])
    draw_wrapped_text(&screen_canvas, TEXT_X, TEXT_Y, f, expanded, world->m_TextColours, TEXT_WIDTH, TEXT_STEP, TEXT_LINES);
  mem_free(text);
}

void draw_value(const SPACE_WORLD* world, int32_t x, int32_t y, int32_t value, int32_t align) {
  char text[NUMBER_TEXT_SIZE];
  format_number(text, value);
  draw_screen_text(world, x, y, text, align);
}

void draw_finances_and_rank(const SPACE_WORLD* world, const uint8_t* tint) {
  char line[128];
  char count[NUMBER_TEXT_SIZE];
  format_number(count, count_active_missions());
  std::snprintf(line, sizeof line, "%s%s", game_text(OBJECTIVES_TEXT), count);
  draw_screen_text(world, OBJECTIVES_X, OBJECTIVES_Y, line, ALIGN_LEFT);
  draw_screen_text(world, LEFT_X, HEADING_Y, game_text(FINANCES_TEXT), ALIGN_LEFT, tint);
  draw_screen_text(world, RIGHT_X, HEADING_Y, game_text(RANK_TEXT), ALIGN_LEFT, tint);
  draw_screen_text(world, RIGHT_X, RATING_Y, game_text(RATING_TEXT), ALIGN_LEFT, tint);
  // Credits, cargo, ship, equipment and the total, worked out afresh each time a page is drawn.
  const int32_t values[] = {player_state.m_Credits, cargo_value(), ship_value(), equipment_value(), worth_total()};
  for (int32_t i = 0; i < 5; ++i) {
    draw_screen_text(world, LEFT_X, ROWS_Y + i * ROW_STEP, game_text(VALUE_LABELS[i]), ALIGN_LEFT);
    draw_value(world, VALUES_X, ROWS_Y + i * ROW_STEP, values[i], ALIGN_RIGHT);
  }
  draw_screen_text(world, RIGHT_X, ROWS_Y, game_text(rank_title_text(player_state.m_Kills)), ALIGN_LEFT);
  draw_value(world, RIGHT_X, RATING_VALUE_Y, player_state.m_Kills, ALIGN_LEFT);
}

// True when the pilot asked for the next page, false when leaving.
bool wait_on_page(ScreenPointer& pointer) {
  for (;;) {
    int16_t x, y, left, right;
    mouse_position(&x, &y);
    mouse_clicks(&left, &right);
    if (left && in_box(STATUS_BOXES[BOX_NEXT], x, y)) {
      screen_click();
      return true;
    }
    if (left && in_box(STATUS_BOXES[BOX_LEAVE], x, y)) {
      screen_click();
      return false;
    }
    if (key_pressed(SCAN_ESCAPE, 0, 0)) return false;
    pointer.show(x, y);
  }
}

}  // namespace

// Returns the first page with a text from *page onwards and leaves *page one past it, wrapping
// from 4 to 0. If only pages 0 and 3 have texts and *page is 1, it returns 3 and leaves 4; the
// next call tries 4, returns 0 and leaves 1. On entry *page must be 0 to 4.
int32_t next_status_page(int32_t* page) {
  // Page 0 always has a text, so at most five are tried.
  for (int32_t tries = 0; tries < PAGE_COUNT; ++tries) {
    const int32_t k = *page;
    *page = (k + 1) % PAGE_COUNT;
    if (page_has_text(k)) return k;
  }
  return 0;
}

// Runs as a loop of drawing a page and waiting on it. It needs the space shapes loaded, since
// their entry 0 supplies the palette and the set also supplies the button.
void flight_status_screen(SPACE_WORLD* world) {
  ScreenPointer pointer(world);
  // Without the pointer nothing has been drawn yet, so the screen is left without any clean-up.
  if (!pointer.taken()) return;
  uint8_t tint[256];
  const uint8_t* palette = shape_data(space_shapes, 0);
  build_tint_table(tint, palette, palette, 0, TINT_RED, TINT_GREEN, TINT_BLUE, 256);
  // Set after the table is built, because the build covers all 256 entries. Entry 0 is the glyph
  // background and must stay transparent in the tinted headings.
  tint[0] = TEXT_TRANSPARENT;
  int32_t page = 0;
  // The whole screen is redrawn for each page, which removes the longer text a previous page may
  // have left. draw_objective advances page, so the loop has no step of its own.
  do {
    clear_whole_screen();
    draw_screen_frame(world, STATUS_TITLE);
    draw_screen_button(world, LEAVE_BUTTON_X, LEAVE_BUTTON_Y, game_text(LEAVE_TEXT));
    draw_shape(&screen_canvas, space_shapes, SCREEN_BUTTON_SHAPE, NEXT_BUTTON_X, NEXT_BUTTON_Y);
    draw_screen_text(world, NEXT_LABEL_X, NEXT_LABEL_Y, game_text(NEXT_TEXT), ALIGN_LEFT);
    draw_objective(world, &page);
    draw_finances_and_rank(world, tint);
  } while (wait_on_page(pointer));
  leave_flight_screen();
}
