// The commodity exchange: the local market's goods by category, bought into
// and sold out of the rented cargo hold, and the hold taken or returned.
#include <cstdio>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/vblank.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/booth/panel/booth_panel.h"
#include "game/booth/booth_screens.h"
#include "game/booth/booth_text.h"
#include "game/booth/exchange/commodity_screen.h"
#include "game/booth/exchange/commodity_trade.h"
#include "game/booth/ship_types.h"
#include "game/flow/texts/game_texts.h"

namespace {

constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");

// HOT1 ids of the COMM panel.
constexpr int32_t ID_LEAVE = 0, ID_BUY = 1, ID_SELL = 2, ID_HOLD = 3;
// From here on the ids are also offsets: id - ID_CATEGORY is the category and id - ID_SLOT the
// hold slot.
constexpr int32_t ID_CATEGORY = 4;  // 4-10
constexpr int32_t ID_SLOT = 11;     // 11-20
constexpr int32_t ID_ITEMS = 21;

// COMM shapes.
constexpr int32_t SHAPE_SLOT_EMPTY = 60, SHAPE_SLOT = 61, SHAPE_SLOT_HOVER = 62, SHAPE_SLOT_CHOSEN = 63;
constexpr int32_t SHAPE_GOODS = 67, SHAPE_HOLD = 102;

constexpr int32_t SLOT_TOP = 220, SLOT_BOTTOM = 252, SLOT_WIDTH = 24, OFF_SCREEN = 999;
constexpr int32_t SWALLOW_FRAMES = 30;

// Texts.
constexpr int32_t BOOTH_TEXT_CREDITS = 64, BOOTH_TEXT_FREE_UNITS = 119, BOOTH_TEXT_FREE_SLOTS = 120;
constexpr int32_t BOOTH_TEXT_HELP_HOLD = 130, BOOTH_TEXT_HELP_NO_HOLD = 131;
constexpr int32_t GAME_TEXT_PRICE = 6, GAME_TEXT_STOCK = 9, GAME_TEXT_RENT = 42, GAME_TEXT_UNITS = 53;
constexpr int32_t GAME_TEXT_CATEGORY = 103;


const uint8_t* colour_map(const BOOTH_TERMINAL* booth, int32_t n) { return booth->m_BoothColourMaps[n]; }
const TEXT_FONT* ft14(const BOOTH_TERMINAL* booth) { return booth->m_pTextFonts[FONT_FT14]; }

void text_at(const BOOTH_TERMINAL* booth, const char* text, int32_t x, int32_t y, int32_t map, int32_t align) {
  draw_text(&screen_canvas, x, y, ft14(booth), text, colour_map(booth, map), align);
}

void number_at(const BOOTH_TERMINAL* booth, int32_t value, int32_t x, int32_t y, int32_t map) {
  draw_number(&screen_canvas, x, y, ft14(booth), value, colour_map(booth, map), ALIGN_RIGHT);
}

// Hold type -1 means that no hold is rented; it must not be used to look up a hold row or shape.
bool has_hold() { return player_state.m_HoldType != -1; }

// Draws name, price, stock, held quantity and profit of one good, 20 pixels per row: row 2 lies at
// y = 380. A good that is not in the hold gets dashes in the last two columns.
void draw_goods_row(BOOTH_TERMINAL* booth, int32_t category, int32_t i, int32_t map) {
  const int32_t c = category * COMMODITY_CATEGORY_ITEMS + i;
  const int32_t y = 340 + 20 * i;
  const MARKET_ROW& row = market_rows[c];
  text_at(booth, game_text(COMMODITY_NAME_TEXT + c), 50, y, map, ALIGN_LEFT);
  number_at(booth, row.m_Price, 350, y, map);
  number_at(booth, row.m_Quantity, 435, y, map);
  const int32_t slot = hold_slot_of(player_state, c);
  if (slot == -1) {
    text_at(booth, "-", 523, y, map, ALIGN_RIGHT);
    text_at(booth, "-", 595, y, map, ALIGN_RIGHT);
    return;
  }
  number_at(booth, player_state.m_CargoQuantity[slot], 523, y, map);
  int64_t percent = 0;
  // A false result means there is no percentage to show, so percent is not used.
  if (!commodity_profit(row.m_Price, player_state.m_CargoPrice[slot], &percent)) {
    text_at(booth, "-", 595, y, map, ALIGN_RIGHT);
    return;
  }
  // The extra byte makes room for the percent sign after the longest number.
  char text[NUMBER_TEXT_SIZE + 1];
  // The sign is dropped and a loss is told by colour alone: -25 is drawn as 25% in MAP_LOSS, even
  // in the highlighted row.
  format_number(text, percent < 0 ? -percent : percent);
  // The size 2 covers one percent sign and the NUL, since the doubled sign in the format prints as
  // one.
  std::snprintf(text + std::strlen(text), 2, "%%");
  text_at(booth, text, 595, y, percent < 0 ? MAP_LOSS : map, ALIGN_RIGHT);
}

}  // namespace

void update_hold_buttons(BOOTH_TERMINAL* booth) {
  // All slots are cleared first, so that a slot no longer in use cannot be hit. The mouse is
  // clamped to the screen and never reaches 999.
  for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) {
    BOOTH_HOTSPOT& h = booth->m_Hotspots[ID_SLOT + l];
    h.m_X0 = h.m_Y0 = h.m_X1 = h.m_Y1 = OFF_SCREEN;
  }
  const int32_t count = player_state.m_CargoSlotsUsed;
  // The count must not exceed CARGO_SLOT_COUNT, or the writes would run beyond the slot entries of
  // both arrays.
  for (int32_t l = 0; l < count; ++l) {
    const int32_t x = hold_slot_x(count, l);
    // Only the bounds are written. The hotspot keeps the id it was loaded with, so the panel must
    // already be open and its hotspot at index 11 + l must have that same id.
    BOOTH_HOTSPOT& h = booth->m_Hotspots[ID_SLOT + l];
    h.m_X0 = x, h.m_Y0 = SLOT_TOP, h.m_X1 = x + SLOT_WIDTH, h.m_Y1 = SLOT_BOTTOM;
    // The button draws from set A. Its shown frame starts at SHAPE_SLOT and not at -1, so it
    // appears at the next button draw.
    booth->m_Buttons[ID_SLOT + l] = {x, SLOT_TOP, 0, SHAPE_SLOT, SHAPE_SLOT_HOVER, SHAPE_SLOT_CHOSEN, SHAPE_SLOT,
                                     SHAPE_SLOT};
  }
  // With 3 slots used the count is 14, which leaves out buttons of slots that have since gone.
  booth->m_nButtons = ID_SLOT + count;
}

void draw_commodity_panel(BOOTH_TERMINAL* booth, int32_t category, int32_t item) {
  // Everything below is drawn over the clean saved panel; without the restore, old numbers and
  // texts would show through the new ones.
  restore_booth_rect(booth, 40, 82, 600, 442);
  const bool hold = has_hold();
  expand_booth_text(booth, &screen_canvas, 290, 99, ft14(booth),
                    booth_text(booth, hold ? BOOTH_TEXT_HELP_HOLD : BOOTH_TEXT_HELP_NO_HOLD), colour_map(booth, MAP_PLAIN),
                    300, 17, 2);
  // The goods shapes follow the commodity numbering, category by category, so the offset is the
  // same number that indexes market_rows.
  draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_GOODS + COMMODITY_CATEGORY_ITEMS * category + item, 57, 110);
  text_at(booth, game_text(GAME_TEXT_CATEGORY + category), 50, 290, MAP_LABEL, ALIGN_LEFT);
  text_at(booth, booth_text(booth, BOOTH_TEXT_CREDITS), 250, 150, MAP_LABEL, ALIGN_LEFT);
  // The hold row is looked up only when there is a hold, since type -1 has no row.
  const int32_t rent = hold ? hold_type_row(player_state.m_HoldType).m_Price : 0;
  // Credits turn to the loss colour when they do not cover the rent: 400 credits against a rent of
  // 500, for example.
  number_at(booth, player_state.m_Credits, 480, 150, hold && player_state.m_Credits < rent ? MAP_LOSS : MAP_PLAIN);
  if (hold) {
    text_at(booth, booth_text(booth, BOOTH_TEXT_FREE_UNITS), 250, 168, MAP_LABEL, ALIGN_LEFT);
    number_at(booth, free_hold_capacity(player_state), 480, 168, MAP_PLAIN);
    text_at(booth, booth_text(booth, BOOTH_TEXT_FREE_SLOTS), 250, 185, MAP_LABEL, ALIGN_LEFT);
    number_at(booth, free_hold_slots(player_state), 480, 185, MAP_PLAIN);
    text_at(booth, game_text(GAME_TEXT_RENT), 250, 202, MAP_LABEL, ALIGN_LEFT);
    number_at(booth, rent, 480, 202, MAP_PLAIN);
  }
  for (int32_t i = 0; i < COMMODITY_CATEGORY_ITEMS; ++i)
    draw_goods_row(booth, category, i, i == item ? MAP_HIGHLIGHT : MAP_PLAIN);
  if (hold) draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_HOLD + player_state.m_HoldType, 505, 150);
}

namespace {

// Acts on a press of hotspot id; returns whether the panel needs a redraw.
bool act(COMMODITY_SCREEN& s, int32_t id, int32_t u, int32_t h) {
  BOOTH_TERMINAL* booth = s.m_pBooth;
  switch (id) {
    case ID_LEAVE:
      // This only raises the flag: the current frame is still drawn to its end before the screen
      // closes.
      booth->m_Exit = 1;
      return false;
    case ID_BUY:
      // The press counter decides first whether this frame of a held button counts as a purchase;
      // the panel is redrawn only if the purchase then went through.
      return count_trade_press(&s.m_PressCounter, s.m_Step) && buy_commodity(player_state, market_rows, u, s.m_Step);
    case ID_SELL:
      // The press is counted before h is tested, so holding the button advances the counter even
      // when there is nothing to sell.
      return count_trade_press(&s.m_PressCounter, s.m_Step) && h != -1 &&
             sell_commodity(player_state, market_rows, u, s.m_Step);
    case ID_HOLD:
      if (has_hold())
        return_hold(player_state, market_rows);
      else
        take_hold(player_state);
      // Taking or returning the hold changes the slot count, so hotspots and buttons are rebuilt
      // before the redraw.
      update_hold_buttons(booth);
      draw_commodity_panel(booth, s.m_Category, s.m_Item);
      // Input is read and ignored for 30 vertical blanks. Without this the same click would toggle
      // the hold again on the next frame; a button held longer than that still does.
      for (int32_t f = 0; f < SWALLOW_FRAMES; ++f) {
        read_booth_input(booth);
        wait_vblanks(1);
      }
      // The panel was already redrawn above, so the caller need not do it.
      return false;
    case ID_ITEMS:
      // One hotspot covers the whole list, so the row is worked out from the mouse height.
      s.m_Item = commodity_item_at(booth->m_Input.m_MouseY);
      return true;
    default:
      break;
  }
  if (id >= ID_CATEGORY && id < ID_CATEGORY + COMMODITY_CATEGORY_COUNT) {
    // Id 6 selects category 2. The item returns to 0, so the choice always starts at the first row
    // of the new category.
    s.m_Category = id - ID_CATEGORY;
    s.m_Item = 0;
    return true;
  }
  if (id >= ID_SLOT && id < ID_SLOT + CARGO_SLOT_COUNT) {
    const int32_t c = player_state.m_CargoCommodity[id - ID_SLOT];
    // An empty slot holds a negative number and selects nothing; dividing it would give a wrong
    // category and item.
    if (c < 0) return false;
    // This undoes category * COMMODITY_CATEGORY_ITEMS + item, so that clicking a slot selects the
    // good stored in it.
    s.m_Category = c / COMMODITY_CATEGORY_ITEMS;
    s.m_Item = c % COMMODITY_CATEGORY_ITEMS;
    return true;
  }
  return false;
}

}  // namespace

COMMODITY_SCREEN open_commodity_screen(BOOTH_TERMINAL* booth) {
  const BOOTH_PANEL_VALUES v = booth_panel_values(BOOTH_PANEL::COMM);
  enter_booth_form(booth, v.m_FormA);
  // Both pointers share one set, so either button set value draws from it and it must be freed
  // only once.
  booth->m_pSetA = booth->m_pSetB = load_booth_shapes(booth, ID_SHP1);
  open_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  // This has to follow open_booth_panel, as it changes the hotspots and buttons the panel set up.
  update_hold_buttons(booth);
  booth->m_Input.m_CursorFrame = 0;
  restore_booth_screen(booth);
  // The selection drawn here has to match the one the returned state starts with, or the first
  // frame would mark another good than the panel shows.
  draw_commodity_panel(booth, 0, 0);
  booth->m_Exit = 0;
  return COMMODITY_SCREEN{booth};
}

void commodity_screen_frame(COMMODITY_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  // The selection is read before the input, so a press acts on the good that was on the screen. A
  // selection changed by act reaches u and h in the next frame.
  const int32_t u = s->m_Category * COMMODITY_CATEGORY_ITEMS + s->m_Item;
  const int32_t h = hold_slot_of(player_state, u);
  read_booth_input(booth);
  const int32_t id = update_booth_buttons(booth);
  if (id == -1 || !booth->m_Input.m_Pressed) {
    // Letting go of the button or leaving every hotspot ends a run of presses, so the next one
    // starts counting from 0.
    s->m_PressCounter = 0;
  } else if (act(*s, id, u, h)) {
    draw_commodity_panel(booth, s->m_Category, s->m_Item);
  }
  // The step follows from how long the button has been held and applies to the trade of the next
  // frame.
  s->m_Step = trade_step(s->m_PressCounter);
  // This frame's looks, after the button step.
  BOOTH_BUTTON* buttons = booth->m_Buttons;
  // These lines overwrite only the shown frame, and must stand between update_booth_buttons, which
  // sets it, and draw_booth_buttons, which uses it.
  buttons[ID_CATEGORY + s->m_Category].m_Shown = buttons[ID_CATEGORY + s->m_Category].m_Click;
  // This changes only the look of the button. A press still reaches act, where buy_commodity
  // decides.
  if (market_rows[u].m_Quantity == 0 || !has_hold()) buttons[ID_BUY].m_Shown = buttons[ID_BUY].m_First;
  if (h == -1) buttons[ID_SELL].m_Shown = buttons[ID_SELL].m_First;
  draw_booth_buttons(booth);
  const int32_t count = player_state.m_CargoSlotsUsed;
  // The count is read after act, which may have taken or returned the hold. The slot marks go over
  // the buttons just drawn, so drawing them earlier would hide them.
  for (int32_t l = 0; l < count; ++l) {
    const int32_t c = player_state.m_CargoCommodity[l];
    if (c == -1) draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SLOT_EMPTY, hold_slot_x(count, l), SLOT_TOP);
    if (c == u) draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SLOT_CHOSEN, hold_slot_x(count, l), SLOT_TOP);
  }
  // These column heads lie inside the rectangle draw_commodity_panel restores, so a redraw wipes
  // them and they are drawn again in every frame.
  text_at(booth, game_text(GAME_TEXT_PRICE), 400, 280, MAP_LABEL, ALIGN_CENTRE);
  text_at(booth, game_text(GAME_TEXT_UNITS), 400, 295, MAP_LABEL, ALIGN_CENTRE);
  text_at(booth, game_text(GAME_TEXT_STOCK), 490, 280, MAP_LABEL, ALIGN_CENTRE);
  text_at(booth, game_text(GAME_TEXT_UNITS), 490, 295, MAP_LABEL, ALIGN_CENTRE);
  // This comes last because it also presents the frame; anything drawn after it would miss this
  // frame.
  draw_booth_cursor(booth);
}

void close_commodity_screen(BOOTH_TERMINAL* booth) {
  const BOOTH_PANEL_VALUES v = booth_panel_values(BOOTH_PANEL::COMM);
  // The panel still needs the shapes to close, so they are freed only afterwards.
  close_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  mem_free(booth->m_pSetA);
  booth->m_pSetA = booth->m_pSetB = nullptr;
  // Leaves the form that open_commodity_screen entered, so the next screen can enter its own from
  // form BOOT.
  booth->m_BoothFile.iff_leave_form();
}

// Opening clears m_Exit, so a value left by an earlier screen cannot end the loop before its first
// frame.
void commodity_screen(BOOTH_TERMINAL* booth) {
  COMMODITY_SCREEN s = open_commodity_screen(booth);
  while (!booth->m_Exit) commodity_screen_frame(&s);
  close_commodity_screen(booth);
}
