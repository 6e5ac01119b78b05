// The ship dealer: the ships on sale in a scrolling list, the offered type
// turning in its picture with its figures, and the purchase that trades the
// player's ship in.
#include "game/booth/ship/ship_dealer_screen.h"

#include <algorithm>

#include "engine/core/display.h"
#include "engine/core/wrapping.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_screens.h"
#include "game/booth/panel/booth_panel.h"
#include "game/booth/ship/ship_screens.h"
#include "game/booth/ship/ship_trade.h"
#include "game/booth/ship_types.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/texts/game_texts.h"
#include "space/geo/object_types.h"

namespace {

constexpr IFF_ID ID_SHP2 = ves::make_id("SHP2");

// HOT1 ids of the BUY_ panel.
constexpr int32_t ID_LEAVE = 0, ID_BUY = 1, ID_PREVIOUS = 2, ID_NEXT = 3, ID_LIST = 4;

// BUY_ shapes.
constexpr int32_t SHAPE_LIST_PICTURE = 2;  // + the type's picture number
constexpr int32_t SHAPE_BAR = 20;          // + 0-9
constexpr int32_t SHAPE_BUY_OUT_OF_REACH = 37;
constexpr int32_t BAR_STEPS_MAX = 9;

// Size in bytes of the buffer that open_dealer_screen allocates and draw_shape_rotated is given
// with each turning frame; allocation and draw share this constant so the two sizes cannot differ.
constexpr size_t TURNING_SCRATCH = 39475;
// A full turn of 32 frames needs only shapes 0-16: frames 17-31 reuse shapes 15 down to 1,
// mirrored.
constexpr int32_t TURNING_FRAMES = 32, TURNING_LAST_UNMIRRORED = 16;
// The window shows 200 / 40 = 5 rows, and one scroll of 8 frames x 5 pixels moves exactly one row.
// Changing one of these without the others would leave the list standing between rows.
constexpr int32_t ROW = 40, LIST_TOP = 250, VISIBLE_ROWS_HEIGHT = 200, SCROLL_STEP = 5, SCROLL_FRAMES = 8;
constexpr int32_t FIRST_SHIP_OBJECT_TYPE = 19;
constexpr int32_t GAME_TEXT_BUY = 6;
constexpr int32_t UNIT_SCALE = 1 << 16;

const TEXT_FONT* ft14(const BOOTH_TERMINAL* booth) { return booth->m_pTextFonts[FONT_FT14]; }

void text_at(const BOOTH_TERMINAL* booth, const CANVAS* canvas, const char* text, int32_t x, int32_t y, int32_t map,
             int32_t align) {
  draw_text(canvas, x, y, ft14(booth), text, booth->m_BoothColourMaps[map], align);
}

void number_at(const BOOTH_TERMINAL* booth, const CANVAS* canvas, int64_t value, int32_t x, int32_t y, int32_t map) {
  draw_number(canvas, x, y, ft14(booth), ves::clamp32(value), booth->m_BoothColourMaps[map], ALIGN_RIGHT);
}

// The count is clamped so that loops over the stock stay inside m_Type whatever the stored count
// says.
int32_t stock_count() { return std::clamp(ships_on_sale.m_Count, 0, SHIPS_ON_SALE_MAX); }

// The position of the type in the stock list, or -1.
int32_t stock_index(int32_t type) {
  // A type listed twice resolves to its first position.
  for (int32_t i = 0; i < stock_count(); ++i)
    if (ships_on_sale.m_Type[i] == type) return i;
  return -1;
}

// Rejects -1 (nothing on sale, no ship) and the hold rows that follow the ships in
// ship_type_table.
bool valid_type(int32_t type) { return type >= 0 && type < SHIP_TYPE_COUNT; }

// A figure truncated, its range kept within an int.
int32_t truncated(double x) { return static_cast<int32_t>(std::clamp(x, -1e6, 1e6)); }
// The bar of step v: capped at 9, below 0 the first.
int32_t bar_shape(int32_t v) { return SHAPE_BAR + std::clamp(v, 0, BAR_STEPS_MAX); }

// The list scroll's limit; a list shorter than the window does not scroll.
int32_t scroll_limit() { return std::max(0, stock_count() * ROW - VISIBLE_ROWS_HEIGHT); }

// The turning picture of the offered type, loaded when its number changed.
void load_turning_picture(DEALER_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  const int32_t wanted = valid_type(s->m_Offered) ? ship_type_table[s->m_Offered].m_Picture : -1;
  // Offering another type with the same picture number keeps the loaded set and avoids reading the
  // file again.
  if (wanted == s->m_Loaded) return;
  if (s->m_pPicture) mem_free(s->m_pPicture);
  s->m_pPicture = nullptr;
  s->m_Loaded = wanted;
  if (wanted < 0) return;
  find_booth_chunk(booth, ID_SHP2);
  // Pictures are taken by their order in the file: picture number 3 skips three chunks and loads
  // the next one. This needs the booth file to stand in the screen's own form.
  for (int32_t k = 0; k < wanted; ++k) booth->m_BoothFile.iff_skip_chunk();
  s->m_pPicture = ves::load_lz_shape_set(&booth->m_BoothFile);
}

void offer(DEALER_SCREEN* s, int32_t type) {
  // Set first, because load_turning_picture takes the wanted picture from m_Offered.
  s->m_Offered = type;
  load_turning_picture(s);
  draw_ship_offer(s->m_pBooth, type);
}

void act(DEALER_SCREEN* s, int32_t id) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  const int32_t a = s->m_Offered;
  switch (id) {
    case ID_LEAVE:
      // Only raises the flag: the current frame is still drawn to its end, then the loop in
      // ship_dealer_screen stops.
      booth->m_Exit = 1;
      return;
    case ID_BUY:
      // Nothing on sale: nothing to buy.
      if (!valid_type(a)) return;
      if (buy_ship(booth->m_RepairCosts, a)) {
        // The unit costs depend on the price of the player's ship type, which buy_ship has just
        // changed. They must be renewed before draw_ship_offer works out the trade value from
        // them.
        compute_repair_units(booth);
        draw_ship_offer(booth, a);
      }
      return;
    case ID_PREVIOUS: {
      const int32_t i = stock_index(a);
      // A step is ignored while the last one still scrolls, so a new step cannot cut that scroll
      // short between two rows. The first row has no predecessor, and i is -1 when the type is not
      // in stock.
      if (s->m_ScrollFrames > 0 || i <= 0) return;
      s->m_ScrollFrames = SCROLL_FRAMES;
      // Scrolls up only if the new row starts above the window: with the scroll at 80 and i = 2,
      // row 1 starts at 40, so the list moves back 40 pixels. With step 0 the frames still count
      // down, which spaces out the presses.
      s->m_Step = (i - 1) * ROW < s->m_Scroll ? -SCROLL_STEP : 0;
      offer(s, ships_on_sale.m_Type[i - 1]);
      return;
    }
    case ID_NEXT: {
      const int32_t i = stock_index(a);
      if (s->m_ScrollFrames > 0 || i < 0 || i + 1 >= stock_count()) return;
      s->m_ScrollFrames = SCROLL_FRAMES;
      // Scrolls down only if the new row lies below the fifth visible one: at scroll 0, moving to
      // row 4 gives 0 and stays, moving to row 5 gives 40 and scrolls.
      s->m_Step = (i + 1 - 4) * ROW > s->m_Scroll ? SCROLL_STEP : 0;
      offer(s, ships_on_sale.m_Type[i + 1]);
      return;
    }
    case ID_LIST: {
      // Turns the mouse position into a distance from the top of the whole list: y 300 with scroll
      // 40 gives 90, which is row 2.
      const int32_t offset = booth->m_Input.m_MouseY + s->m_Scroll - LIST_TOP;
      const int32_t row = offset / ROW;
      // The offset itself is tested because division truncates towards 0: -10 / 40 would pass as
      // row 0.
      if (offset < 0 || row >= stock_count()) return;
      offer(s, ships_on_sale.m_Type[row]);
      return;
    }
    default:
      return;
  }
}

void scroll_list(DEALER_SCREEN* s) {
  step_list_scroll(&s->m_Scroll, &s->m_ScrollFrames, s->m_Step, scroll_limit());
}

void draw_list(DEALER_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  restore_booth_rect(booth, 40, 230, 360, 445);
  // Row positions below count from this canvas's corner, so y 0 is the screen's 250, the same
  // origin as LIST_TOP in the hit test.
  CANVAS clip = {&screen_bitmap, 40, 250, 360, 442};
  set_remap_table(booth->m_BoothRemaps[REMAP_25]);
  for (int32_t l = 0; l < stock_count(); ++l) {
    const int32_t type = ships_on_sale.m_Type[l];
    if (!valid_type(type)) continue;
    const int32_t e = 10 - s->m_Scroll + ROW * l;
    text_at(booth, &clip, game_text(ship_type_table[type].m_NameText), 5, e, type == s->m_Offered ? MAP_SELECTED : MAP_PLAIN,
            ALIGN_LEFT);
    const int32_t picture = SHAPE_LIST_PICTURE + ship_type_table[type].m_Picture;
    // e - 7 is the row's top plus 3, so the tinted copy lies 3 pixels right of and below the
    // picture. It is drawn first to stay underneath.
    draw_shape_tinted(&clip, s->m_pSetB, picture, 158, e - 7);
    draw_shape(&clip, s->m_pSetB, picture, 155, ROW * l - s->m_Scroll);
    number_at(booth, &clip, ship_type_table[type].m_Price, 317, e, MAP_PLAIN);
  }
}

void draw_turning_picture(DEALER_SCREEN* s) {
  restore_booth_rect(s->m_pBooth, 370, 100, 600, 280);
  if (s->m_pPicture) {
    const int32_t j = s->m_Frame;
    // Frame 16 draws shape 16 as stored; frame 17 draws shape 32 - 17 = 15 with a negative x
    // scale, placed from the right edge at 593 instead of the left at 378.
    if (j <= TURNING_LAST_UNMIRRORED)
      draw_shape_rotated(&screen_canvas, s->m_pPicture, j, 378, 108, s->m_pScratch, TURNING_SCRATCH, 0, UNIT_SCALE,
                         UNIT_SCALE, 0);
    else
      draw_shape_rotated(&screen_canvas, s->m_pPicture, TURNING_FRAMES - j, 593, 108, s->m_pScratch, TURNING_SCRATCH,
                         0, -UNIT_SCALE, UNIT_SCALE, 0);
  }
  s->m_Toggle ^= 1;
  // The toggle returns to 0 on every second call, so a full turn takes 64 calls.
  if (s->m_Toggle == 0) s->m_Frame = (s->m_Frame + 1) % TURNING_FRAMES;
}

}  // namespace

void draw_ship_offer(BOOTH_TERMINAL* booth, int32_t type) {
  restore_booth_rect(booth, 40, 100, 360, 170);
  restore_booth_rect(booth, 375, 290, 595, 440);
  const CANVAS* screen = &screen_canvas;
  // Relies on m_RepairCosts matching the player's present ship, so compute_repair_units has to run
  // before this function.
  const int64_t trade = ship_trade_value(booth->m_RepairCosts);
  if (valid_type(player_state.m_ShipType)) {
    text_at(booth, screen, game_text(ship_type_table[player_state.m_ShipType].m_NameText), 357, 110, MAP_PLAIN,
            ALIGN_RIGHT);
    number_at(booth, screen, trade, 357, 125, MAP_PLAIN);
  } else {
    text_at(booth, screen, "-", 357, 110, MAP_PLAIN, ALIGN_RIGHT);
    text_at(booth, screen, "0", 357, 125, MAP_PLAIN, ALIGN_RIGHT);
  }
  number_at(booth, screen, player_state.m_Credits, 357, 140, MAP_PLAIN);
  number_at(booth, screen, trade + player_state.m_Credits, 357, 155, MAP_PLAIN);
  if (!valid_type(type)) return;
  text_at(booth, screen, game_text(ship_type_table[type].m_NameText), 380, 294, MAP_PLAIN, ALIGN_LEFT);
  // Ship types sit together in object_type_table from row 19: type 3 is row 22.
  const OBJECT_TYPE& row = object_type_table[FIRST_SHIP_OBJECT_TYPE + type];
  const SHAPE_FILE* b = booth->m_pSetB;
  // Example: a maximum speed of 0.75 gives 0.25 x 20 = 5, less 1 is step 4, shape 24.
  draw_shape(screen, b, bar_shape(truncated((double(row.m_MaxSpeed) - 0.5) * 20) - 1), 515, 330);
  draw_shape(screen, b, bar_shape(truncated(double(row.m_RateLimits[1]) * 2) - 1), 515, 345);
  // Each full 100 is one step, less 1: 450 gives step 3. Values under 100 come to -1 and show the
  // same first bar as 100-199.
  draw_shape(screen, b, bar_shape(row.m_Shield / 100 - 1), 515, 360);
  draw_shape(screen, b, bar_shape(row.m_Armour / 100 - 1), 515, 375);
  const int32_t* mounts = ship_type_table[type].m_Mounts;
  // Mount counts are used without the - 1 above, so no mounts show the first bar and one mount the
  // second.
  draw_shape(screen, b, bar_shape(mounts[MOUNT_GUNS]), 515, 390);
  draw_shape(screen, b, bar_shape(mounts[MOUNT_LAUNCHERS]), 515, 405);
  draw_shape(screen, b, bar_shape(mounts[MOUNT_EQUIPMENT]), 515, 420);
}

DEALER_SCREEN open_dealer_screen(BOOTH_TERMINAL* booth) {
  DEALER_SCREEN s;
  s.m_pBooth = booth;
  compute_repair_units(booth);
  const BOOTH_PANEL_VALUES v = booth_panel_values(BOOTH_PANEL::BUY);
  load_ship_panel_sets(booth, v, &s.m_pSetA, &s.m_pSetB);
  s.m_pScratch = static_cast<uint8_t*>(mem_alloc(TURNING_SCRATCH));
  s.m_Offered = stock_count() > 0 ? ships_on_sale.m_Type[0] : -1;
  if (!valid_type(s.m_Offered)) s.m_Offered = -1;
  // Follows load_ship_panel_sets, which leaves the booth file in the form the picture is searched
  // in.
  load_turning_picture(&s);
  open_booth_panel(booth, s.m_pSetA, s.m_pSetB, v);
  restore_booth_screen(booth);
  // Drawn once here; frames leave the block standing, and only a new offer or a purchase redraws
  // it.
  draw_ship_offer(booth, s.m_Offered);
  booth->m_Exit = 0;
  return s;
}

void dealer_screen_frame(DEALER_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  read_booth_input(booth);
  const int32_t id = update_booth_buttons(booth);
  if (id != -1 && booth->m_Input.m_Pressed) act(s, id);
  scroll_list(s);
  draw_list(s);
  const int32_t a = s->m_Offered;
  BOOTH_BUTTON& buy = booth->m_Buttons[ID_BUY];
  // The validity test comes first because the last one indexes ship_type_table. This runs after
  // the action, so a purchase made in this frame already changes the button.
  if (!valid_type(a) || a == player_state.m_ShipType ||
      purchasing_power(booth->m_RepairCosts) < ship_type_table[a].m_Price)
    buy.m_Shown = SHAPE_BUY_OUT_OF_REACH;
  draw_booth_buttons(booth);
  if (buy.m_Shown != SHAPE_BUY_OUT_OF_REACH)
    text_at(booth, &screen_canvas, game_text(GAME_TEXT_BUY), 230, 198, MAP_HIGHLIGHT, ALIGN_CENTRE);
  draw_turning_picture(s);
  draw_booth_cursor(booth);
}

void close_dealer_screen(DEALER_SCREEN* s) {
  // The turning picture and scratch area are handed over to be freed with the two sets; the reset
  // afterwards leaves no pointer to them in the struct.
  close_ship_panel(s->m_pBooth, booth_panel_values(BOOTH_PANEL::BUY), s->m_pSetA, s->m_pSetB, s->m_pPicture,
                   s->m_pScratch);
  *s = DEALER_SCREEN{};
}

void ship_dealer_screen(BOOTH_TERMINAL* booth) {
  DEALER_SCREEN s = open_dealer_screen(booth);
  while (!booth->m_Exit) dealer_screen_frame(&s);
  close_dealer_screen(&s);
}
