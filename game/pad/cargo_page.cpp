// The cargo page: the goods in the hold at local prices with their totals,
// the hold's name, rent, empty entries and free room, and the button that
// sells everything and gives the hold back; without a hold the chunk's
// second text list says so.
#include <algorithm>

#include "engine/core/display.h"
#include "engine/core/wrapping.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/booth/exchange/commodity_trade.h"
#include "game/booth/ship_types.h"
#include "game/flow/texts/game_texts.h"
#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"

namespace {

// The page is drawn once into the pad's back buffer and wiped onto the screen, after which a
// polling loop handles clicks until it returns the next page. Drawing and clicking both read the
// hold and its goods straight from player_state, so neither keeps a copy that could go stale.
constexpr int32_t CARGO_BACKGROUND = 0;  // SCRN shape
constexpr int32_t LINES_Y = 124, LINE_STEP = 14;
constexpr int32_t NAME_X = 112, QUANTITY_X = 321, PRICE_X = 435, VALUE_X = 538;
constexpr int32_t TOTALS_Y = 259;
constexpr int32_t HOLD_X = 360, HOLD_NAME_Y = 277, HOLD_PRICE_Y = 291, HOLD_EMPTY_Y = 305, HOLD_FREE_Y = 319;
constexpr int32_t HOLD_NAME_TEXT = 189;
constexpr int32_t SELL_LABEL_TEXT = 556, SELL_LABEL_X = 136, SELL_LABEL_Y = 340;
// Screen coordinates, unlike the sell box below: less PAD_LEFT and PAD_TOP, (120, 343) is pad
// point (60, 320), on the box's top edge.
constexpr int32_t SELL_BUTTON_X = 120, SELL_BUTTON_Y = 343;
// The sell box in pad coordinates, inclusive.
constexpr int32_t SELL_BOX_X0 = 56, SELL_BOX_X1 = 74, SELL_BOX_Y0 = 320, SELL_BOX_Y1 = 338;

// Guards each use of m_HoldType as an index: draw_goods adds it to HOLD_NAME_TEXT and looks up its
// row without a check of its own.
bool has_hold() { return player_state.m_HoldType >= 0 && player_state.m_HoldType < HOLD_TYPE_COUNT; }

// Clamped so that a count out of range in the game state cannot take draw_goods past the cargo
// arrays.
int32_t used_entries() { return std::clamp(player_state.m_CargoSlotsUsed, 0, CARGO_SLOT_COUNT); }

void draw_goods(PAD* pad) {
  const CANVAS* back = &pad->m_BackCanvas;
  int32_t line = 0;
  int64_t quantity = 0, value = 0;
  for (int32_t l = 0; l < used_entries(); ++l) {
    const int32_t c = player_state.m_CargoCommodity[l];
    // An entry with an unknown commodity is left out of the totals too, and since line advances
    // only for drawn goods, it leaves no gap.
    if (c < 0 || c >= COMMODITY_COUNT) continue;
    const int32_t q = player_state.m_CargoQuantity[l], price = market_rows[c].m_Price;
    const int32_t y = LINES_Y + LINE_STEP * line++;
    pad_text(pad, back, NAME_X, y, game_text(commodity_table[c].m_NameText), PAD_MAP_DIM);
    pad_number(pad, back, QUANTITY_X, y, q, PAD_MAP_DIM, ALIGN_RIGHT);
    pad_number(pad, back, PRICE_X, y, price, PAD_MAP_DIM, ALIGN_RIGHT);
    pad_number(pad, back, VALUE_X, y, ves::clamp32(int64_t{q} * price), PAD_MAP_DIM, ALIGN_RIGHT);
    quantity += q;
    // Summed in 64 bits from the full products and narrowed only for printing: 50000 units at
    // 50000 make 2500000000, more than an int32_t holds.
    value += int64_t{q} * price;
  }
  pad_number(pad, back, QUANTITY_X, TOTALS_Y, ves::clamp32(quantity), PAD_MAP_DIM, ALIGN_RIGHT);
  pad_number(pad, back, VALUE_X, TOTALS_Y, ves::clamp32(value), PAD_MAP_DIM, ALIGN_RIGHT);
  const int32_t hold = player_state.m_HoldType;
  pad_text(pad, back, HOLD_X, HOLD_NAME_Y, game_text(HOLD_NAME_TEXT + hold), PAD_MAP_DIM);
  pad_number(pad, back, HOLD_X, HOLD_PRICE_Y, hold_type_row(hold).m_Price, PAD_MAP_DIM);
  pad_number(pad, back, HOLD_X, HOLD_EMPTY_Y, free_hold_slots(player_state), PAD_MAP_DIM);
  pad_number(pad, back, HOLD_X, HOLD_FREE_Y, free_hold_capacity(player_state), PAD_MAP_DIM);
}

}  // namespace

bool in_sell_box(int32_t x, int32_t y) {
  return x >= SELL_BOX_X0 && x <= SELL_BOX_X1 && y >= SELL_BOX_Y0 && y <= SELL_BOX_Y1;
}

void draw_cargo_page(PAD* pad) {
  const CANVAS* back = &pad->m_BackCanvas;
  draw_shape(back, pad->m_pFormShapes, CARGO_BACKGROUND, PAD_LEFT, PAD_TOP);
  draw_pad_text_list(pad, back);
  if (!has_hold()) {
    // The first call read up to and with its end record, so this one draws the list that follows;
    // the file must stand at the first list on entry.
    draw_pad_text_list(pad, back);
    wipe_pad_left(pad);
    return;
  }
  draw_goods(pad);
  pad_text(pad, back, SELL_LABEL_X, SELL_LABEL_Y, game_text(SELL_LABEL_TEXT), PAD_MAP_DIM);
  draw_shape(back, pad->m_pStandardShapes, STD_PUSH_BUTTON, SELL_BUTTON_X, SELL_BUTTON_Y);
  // Comes last because the wipe copies the back buffer to the screen; anything drawn there later
  // would not show.
  wipe_pad_left(pad);
}

int32_t run_cargo_page(PAD* pad) {
  for (;;) {
    poll_pad_input(pad);
    if (pad->m_ButtonDown) {
      const int32_t next = pad_page_click(pad, PAGE_CARGO);
      // Either another tab or -1 for the exit ring; both are tested before the sell box.
      if (next != PAGE_CARGO) return next;
      if (has_hold() && in_sell_box(pad->m_PointerX, pad->m_PointerY)) {
        pad_click_sound(pad);
        return_hold(player_state, market_rows);
        // The screen still shows the sold goods here; they go only when draw_cargo_page runs
        // again.
        return PAGE_CARGO;
      }
    }
    redraw_pad_frame(pad);
  }
}
