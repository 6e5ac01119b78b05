// The equipment shop: items of the stock list fitted to the ship's empty
// mounts and fitted items sold back, a category at a time, with the item's
// turning picture and its description sliding in on request.
#include "game/booth/ship/equipment_screen.h"

#include <algorithm>

#include "engine/core/display.h"
#include "engine/core/wrapping.h"
#include "engine/gfx/easing.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_screens.h"
#include "game/booth/booth_text.h"
#include "game/booth/equipment_types.h"
#include "game/booth/panel/booth_panel.h"
#include "game/booth/ship/ship_screens.h"
#include "game/booth/ship/ship_trade.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/texts/game_texts.h"

namespace {

using ves::make_id;

constexpr IFF_ID ID_SHP5 = make_id("SHP5");
// Indexed by category. The picture chunks run the other way round in their names: category 0 takes
// EQ20 and category 2 takes EQ00.
constexpr IFF_ID ICON_CHUNKS[MOUNT_LIST_COUNT] = {make_id("SHP2"), make_id("SHP3"), make_id("SHP4")};
constexpr IFF_ID PICTURE_CHUNKS[MOUNT_LIST_COUNT] = {make_id("EQ20"), make_id("EQ10"), make_id("EQ00")};

// HOT1 ids of the EQUP panel.
constexpr int32_t ID_LEAVE = 0, ID_TRADE = 1, ID_UP = 2, ID_DOWN = 3, ID_INFO = 4, ID_CATEGORY = 5, ID_LIST = 8,
                  ID_SHIP_PICTURE = 9;

// Shapes: the mount markers of set B, the buttons' looks of set A.
constexpr int32_t MARKER_BASE[MOUNT_LIST_COUNT] = {11, 57, 77};
constexpr int32_t SHAPE_INFO_SLIDING = 63, INFO_SHOWN_DROP = 3;
constexpr int32_t SHAPE_UP_AT_TOP = 47, SHAPE_DOWN_AT_BOTTOM = 50;

// The same size serves mem_alloc in open_shop_screen and the limit passed to draw_shape_rotated,
// so the two can't drift apart.
constexpr size_t TURNING_SCRATCH = 34200;
// A full turn is 32 frames drawn from 17 shapes: frames 0-16 use shapes 0-16, and frames 17-31 use
// shapes 15-1 mirrored.
constexpr int32_t TURNING_FRAMES = 32, TURNING_LAST_UNMIRRORED = 16;
// SCROLL_STEP times SCROLL_FRAMES must equal ROW (5 x 7 = 35), so that one scroll moves the list
// by exactly one row. The window's height of 140 holds four rows.
constexpr int32_t ROW = 35, LIST_TOP = 300, VISIBLE_ROWS_HEIGHT = 140, SCROLL_STEP = 5, SCROLL_FRAMES = 7;
constexpr int32_t INFO_STEP = 10;
constexpr int32_t SWALLOW_FRAMES = 10;
constexpr int32_t GAME_TEXT_BUY = 6, GAME_TEXT_SELL = 9, GAME_TEXT_CATEGORY = 80;
constexpr int32_t UNIT_SCALE = 1 << 16;
constexpr int32_t PICTURE_X = 160, PICTURE_Y = 323;

const uint8_t* colour_map(const BOOTH_TERMINAL* booth, int32_t n) { return booth->m_BoothColourMaps[n]; }
const TEXT_FONT* font(const BOOTH_TERMINAL* booth, int32_t slot) { return booth->m_pTextFonts[slot]; }

const EQUIPMENT_LIST& stock(int32_t category) { return equipment_on_sale.m_Lists[category]; }
// The count is clamped to the array's size, so loops and lookups built on it stay inside m_Entry
// whatever m_Count holds.
int32_t stock_count(int32_t category) { return std::clamp(stock(category).m_Count, 0, EQUIPMENT_ON_SALE_MAX); }
// The stock item at row k, or -1 (no item selected) past the list.
int32_t stock_item(int32_t category, int32_t k) {
  return k >= 0 && k < stock_count(category) ? stock(category).m_Entry[k] : -1;
}
// The largest scroll in pixels: six items give 6 x 35 - 140 = 70, and four or fewer give 0.
int32_t scroll_limit(int32_t category) { return std::max(0, stock_count(category) * ROW - VISIBLE_ROWS_HEIGHT); }

// Neither index is checked here. A search result of -1 must be replaced by a real slot before it
// is used.
MOUNT_ENTRY& mount(int32_t category, int32_t slot) { return ship_mounts.m_Lists[category][slot]; }

// Reloads the picture only when the category or item differs from the loaded pair; both are
// compared because item numbers repeat between categories. The pair is recorded even if the item
// has no row, in which case the picture stays null and draw_info_panel skips it.
void show_item(SHOP_SCREEN* s) {
  if (s->m_Category == s->m_LoadedCategory && s->m_Item == s->m_LoadedItem) return;
  if (s->m_pPicture) mem_free(s->m_pPicture);
  s->m_pPicture = nullptr;
  s->m_LoadedCategory = s->m_Category;
  s->m_LoadedItem = s->m_Item;
  if (equipment_row(s->m_Category, s->m_Item))
    s->m_pPicture = load_equipment_picture(s->m_pBooth, s->m_Category, s->m_Item);
}

// Runs ten frames that read input without acting on it. The pressed flag stays set while the
// button is down, so without this pause one click could trade again on the very next frame.
void swallow_frames(BOOTH_TERMINAL* booth) {
  for (int32_t f = 0; f < SWALLOW_FRAMES; ++f) {
    read_booth_input(booth);
    draw_booth_cursor(booth);
  }
}

// A refused purchase changes nothing. After a successful one the selection moves to another empty
// mount with the same item still chosen, so the player can buy it again at once.
void buy(SHOP_SCREEN* s) {
  const int32_t n = s->m_Category;
  if (!buy_equipment(player_state, mount(n, s->m_Mount), n, s->m_Item)) return;
  s->m_Mount = find_mount_slot(ship_mounts, player_state.m_ShipType, s->m_Mount, n, 0);
  // No empty mount is left, so the screen turns to selling mount 0. Slot 0 is named outright
  // because m_Mount still holds -1 at this point.
  if (s->m_Mount == -1) {
    s->m_Item = mount(n, 0).m_Kind;
    show_item(s);
    s->m_Mount = 0;
    s->m_Mode = SHOP_SELLING;
  }
  swallow_frames(s->m_pBooth);
}

// Leaves m_Mount where it is, so the next purchase goes to the mount just sold from. The selected
// item becomes the one in the top visible row: a scroll of 70 gives row 2, and an empty list gives
// -1.
void sell(SHOP_SCREEN* s) {
  const int32_t n = s->m_Category;
  sell_equipment(player_state, mount(n, s->m_Mount), equipment_on_sale.m_Lists[n], n);
  s->m_Item = stock_item(n, s->m_Scroll / ROW);
  show_item(s);
  s->m_Mode = SHOP_BUYING;
  swallow_frames(s->m_pBooth);
}

// Ignored until the previous step has run out. When selling, it only scrolls the list; when
// buying, it moves the selection by a row and scrolls only if the new row would be out of view.
void step_list(SHOP_SCREEN* s, int32_t direction) {
  if (s->m_ScrollFrames != 0) return;
  if (s->m_Mode == SHOP_SELLING) {
    s->m_Step = SCROLL_STEP * direction;
    s->m_ScrollFrames = SCROLL_FRAMES;
    return;
  }
  const int32_t n = s->m_Category;
  const int32_t f = stock_position(stock(n), s->m_Item);
  const int32_t to = f + direction;
  // Stops at both ends of the list. Testing f < 1 rather than f == 0 also stops a negative
  // position from moving up.
  if ((direction < 0 && f < 1) || to >= stock_count(n)) return;
  s->m_Item = stock_item(n, to);
  show_item(s);
  // The frames are set even when the step is 0 and nothing scrolls, which limits a held button to
  // one row every seven frames.
  s->m_ScrollFrames = SCROLL_FRAMES;
  // Upwards, it scrolls if the new row starts above the window. Downwards, (f + 2) * ROW is the
  // new row's bottom edge: from row 3 at scroll 0, 175 - 140 = 35 is greater than 0, so the list
  // moves down one row.
  if (direction < 0) s->m_Step = to * ROW < s->m_Scroll ? -SCROLL_STEP : 0;
  else s->m_Step = (f + 2) * ROW - VISIBLE_ROWS_HEIGHT > s->m_Scroll ? SCROLL_STEP : 0;
}

void switch_category(SHOP_SCREEN* s, int32_t v) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  if (v == s->m_Category) return;
  mem_free(s->m_pIcons);
  s->m_pIcons = load_booth_shapes(booth, ICON_CHUNKS[v]);
  // Looks for a mount that suits the current mode first, so that moving between categories keeps
  // the player buying or selling where possible.
  s->m_Mount = find_mount_slot(ship_mounts, player_state.m_ShipType, -1, v, s->m_Mode);
  if (s->m_Mount == -1) {
    s->m_Mount = 0;
    // Modes are 0 and 1, so this flips to the other one when no mount suits the present mode.
    s->m_Mode = 1 - s->m_Mode;
  }
  s->m_Category = v;
  s->m_Item = s->m_Mode == SHOP_SELLING ? mount(v, s->m_Mount).m_Kind : stock_item(v, 0);
  show_item(s);
  // The category's title is not redrawn each frame, so the old one has to be wiped here before the
  // new one is drawn.
  restore_booth_rect(booth, 40, 150, 190, 190);
  draw_text(&screen_canvas, 45, 165, font(booth, FONT_FT14), game_text(GAME_TEXT_CATEGORY + v),
            colour_map(booth, MAP_HIGHLIGHT), ALIGN_LEFT);
  // The old scroll may lie beyond the new list's limit, and a step still running belongs to the
  // old list.
  s->m_Scroll = 0;
  s->m_ScrollFrames = 0;
}

// The mount nearest the mouse decides the mode: an empty one switches to buying with the top
// visible row selected, a filled one to selling what it holds.
void pick_mount(SHOP_SCREEN* s) {
  const BOOTH_INPUT& in = s->m_pBooth->m_Input;
  const int32_t n = s->m_Category;
  s->m_Mount = nearest_mount(player_state.m_ShipType, n, in.m_MouseX, in.m_MouseY);
  if (mount(n, s->m_Mount).m_Count <= 0) {
    s->m_Mode = SHOP_BUYING;
    s->m_Item = stock_item(n, s->m_Scroll / ROW);
  } else {
    s->m_Mode = SHOP_SELLING;
    s->m_Item = mount(n, s->m_Mount).m_Kind;
  }
  show_item(s);
}

void act(SHOP_SCREEN* s, int32_t id) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  switch (id) {
    case ID_LEAVE:
      booth->m_Exit = 1;
      return;
    case ID_TRADE:
      if (s->m_Mode == SHOP_BUYING) buy(s);
      else sell(s);
      return;
    case ID_UP:
      step_list(s, -1);
      return;
    case ID_DOWN:
      step_list(s, 1);
      return;
    case ID_INFO:
      // Starts a slide only while the panel is at rest, towards whichever end it is not at.
      if (s->m_InfoStep == 0) s->m_InfoStep = s->m_Info != 0 ? -INFO_STEP : INFO_STEP;
      return;
    case ID_LIST: {
      if (s->m_Mode != SHOP_BUYING) return;
      const int32_t offset = booth->m_Input.m_MouseY + s->m_Scroll - LIST_TOP;
      // The sign is tested before dividing because division truncates towards zero: an offset of
      // -10 would otherwise pick row 0. With the mouse at y 350 and a scroll of 35, the offset is
      // 85 and the row is 2.
      const int32_t item = offset < 0 ? -1 : stock_item(s->m_Category, offset / ROW);
      if (item == -1) return;
      s->m_Item = item;
      show_item(s);
      return;
    }
    case ID_SHIP_PICTURE:
      pick_mount(s);
      return;
    default:
      if (id >= ID_CATEGORY && id < ID_CATEGORY + MOUNT_LIST_COUNT) switch_category(s, id - ID_CATEGORY);
      return;
  }
}

// The information panel at its next position; returns that position.
int32_t draw_info_panel(SHOP_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  int32_t r = s->m_Info + s->m_InfoStep;
  // The tests are strict, so the step is cleared one frame after the end is reached: from 300 it
  // takes 30 frames to get to 0, and the next one clamps -10 back to 0 and stops.
  if (r < 0) {
    r = 0;
    s->m_InfoStep = 0;
  } else if (r > SHOP_INFO_OUT) {
    r = SHOP_INFO_OUT;
    s->m_InfoStep = 0;
  }
  // At 0 the description is in view and the picture lies 300 pixels off to the left; at 300 the
  // picture is in view and the description is past the clip's right edge. The name above them
  // doesn't move.
  const int32_t x = cosine_ease(0, SHOP_INFO_OUT, SHOP_INFO_OUT, r);
  restore_booth_rect(booth, 290, 105, 575, 265);
  const CANVAS clip = {&screen_bitmap, 290, 105, 575, 265};
  if (const EQUIPMENT_ROW* row = equipment_row(s->m_Category, s->m_Item)) {
    draw_wrapped_text(&clip, 5, 5, font(booth, FONT_FT14), game_text(row->m_NameText), colour_map(booth, MAP_PLAIN),
                      200, 17, 0);
    expand_booth_text(booth, &clip, x + 5, 45, font(booth, FONT_FT12), booth_text(booth, row->m_Description),
                      colour_map(booth, MAP_PLAIN), 280, 17, 0);
  }
  if (s->m_pPicture) {
    const int32_t i = s->m_Frame;
    // Frame 20, for example, draws shape 32 - 20 = 12 with a negative x scale. Mirroring turns the
    // shape about its origin, so its x is 310 further right than the unmirrored one's.
    if (i <= TURNING_LAST_UNMIRRORED)
      draw_shape_rotated(&clip, s->m_pPicture, i, x - SHOP_INFO_OUT, 45, s->m_pScratch, TURNING_SCRATCH, 0, UNIT_SCALE,
                         UNIT_SCALE, 0);
    else
      draw_shape_rotated(&clip, s->m_pPicture, TURNING_FRAMES - i, x + 10, 45, s->m_pScratch, TURNING_SCRATCH, 0,
                         -UNIT_SCALE, UNIT_SCALE, 0);
  }
  return r;
}

void scroll_list(SHOP_SCREEN* s) {
  step_list_scroll(&s->m_Scroll, &s->m_ScrollFrames, s->m_Step, scroll_limit(s->m_Category));
}

void draw_stock_list(SHOP_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  restore_booth_rect(booth, 290, 300, 595, 440);
  const CANVAS clip = {&screen_bitmap, 290, 300, 595, 440};
  // Set before the rows because draw_shape_tinted takes no table of its own.
  set_remap_table(booth->m_BoothRemaps[REMAP_25]);
  const int32_t n = s->m_Category;
  for (int32_t j = 0; j < stock_count(n); ++j) {
    const int32_t w = stock(n).m_Entry[j];
    const EQUIPMENT_ROW* row = equipment_row(n, w);
    if (!row) continue;
    // Relative to the clip, whose top is the same 300 that act subtracts from a click. With a
    // scroll of 35, row 1 is drawn at 8. Rows outside the window are still drawn, and the clip
    // cuts them off.
    const int32_t y = 8 - s->m_Scroll + ROW * j;
    // Nothing is highlighted while selling, since m_Item then names the fitted item, which may
    // also be in the stock list.
    const uint8_t* map = colour_map(booth, w == s->m_Item && s->m_Mode == SHOP_BUYING ? MAP_SELECTED : MAP_PLAIN);
    draw_wrapped_text(&clip, 12, y - 3, font(booth, FONT_FT12), game_text(row->m_NameText), map, 170, 15, 0);
    draw_number(&clip, 304, y, font(booth, FONT_FT10), row->m_Price, map, ALIGN_RIGHT);
    // The tinted copy, 3 pixels right and down, goes first so that the icon covers it.
    draw_shape_tinted(&clip, s->m_pIcons, w, 203, y + 3);
    draw_shape(&clip, s->m_pIcons, w, 200, y);
  }
}

void draw_figures(SHOP_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  const uint8_t* map = colour_map(booth, MAP_PLAIN);
  restore_booth_rect(booth, 170, 125, 270, 140);
  draw_number(&screen_canvas, 270, 125, font(booth, FONT_FT14), player_state.m_Credits, map, ALIGN_RIGHT);
  restore_booth_rect(booth, 490, 125, 590, 140);
  if (const EQUIPMENT_ROW* row = equipment_row(s->m_Category, s->m_Item))
    draw_number(&screen_canvas, 590, 125, font(booth, FONT_FT14), row->m_Price, map, ALIGN_RIGHT);
}

}  // namespace

void draw_ship_mounts(BOOTH_TERMINAL* booth, int32_t category, int32_t selected) {
  const int32_t type = player_state.m_ShipType;
  if (type < 0 || type >= SHIP_TYPE_COUNT) return;
  const int32_t count = std::clamp(ship_type_table[type].m_Mounts[category], 0, MOUNT_ENTRY_COUNT);
  for (int32_t i = 0; i < count; ++i) {
    const MOUNT_ENTRY& m = ship_mounts.m_Lists[category][i];
    // Markers come in pairs, plain then selected, with the empty mount's pair first and then one
    // pair per item. In category 1, a selected mount holding item 3 gives 57 + 1 + 2 x 3 + 2 = 66.
    int32_t shape = MARKER_BASE[category] + (i == selected ? 1 : 0);
    if (m.m_Count > 0 && equipment_row(category, m.m_Kind)) shape += 2 * m.m_Kind + 2;
    const MOUNT_POINT& p = mount_position_table[type][category][i];
    draw_shape(&screen_canvas, booth->m_pSetB, shape, p.m_X + PICTURE_X, p.m_Y + PICTURE_Y);
  }
}

// The pictures follow the found chunk in item order, so item 3 is reached by skipping three
// chunks. The item must be a valid one, which show_item checks first; the caller frees the result.
SHAPE_FILE* load_equipment_picture(BOOTH_TERMINAL* booth, int32_t category, int32_t item) {
  find_booth_chunk(booth, PICTURE_CHUNKS[category]);
  for (int32_t k = 0; k < item; ++k) booth->m_BoothFile.iff_skip_chunk();
  return ves::load_lz_shape_set(&booth->m_BoothFile);
}

SHOP_SCREEN open_shop_screen(BOOTH_TERMINAL* booth) {
  SHOP_SCREEN s;
  s.m_pBooth = booth;
  const BOOTH_PANEL_VALUES v = booth_panel_values(BOOTH_PANEL::EQUP);
  load_ship_panel_sets(booth, v, &s.m_pSetA, &s.m_pSetB);
  open_booth_panel(booth, s.m_pSetA, s.m_pSetB, v);
  restore_booth_screen(booth);
  const int32_t type = player_state.m_ShipType;
  find_booth_chunk(booth, ID_SHP5);
  for (int32_t k = 0; k < type; ++k) booth->m_BoothFile.iff_skip_chunk();
  SHAPE_FILE* ship = ves::load_lz_shape_set(&booth->m_BoothFile);
  // Drawn before save_booth_screen so that the ship and its name become part of the saved
  // background. Later restores bring them back, and the shape can be freed at once.
  draw_shape(&screen_canvas, ship, 0, 39, 205);
  mem_free(ship);
  if (type >= 0 && type < SHIP_TYPE_COUNT)
    draw_text(&screen_canvas, 270, 110, font(booth, FONT_FT14), game_text(ship_type_table[type].m_NameText),
              colour_map(booth, MAP_PLAIN), ALIGN_RIGHT);
  save_booth_screen(booth);
  s.m_pScratch = static_cast<uint8_t*>(mem_alloc(TURNING_SCRATCH));
  s.m_pIcons = load_booth_shapes(booth, ICON_CHUNKS[0]);
  s.m_Mount = find_mount_slot(ship_mounts, type, -1, 0, 0);
  if (s.m_Mount == -1) {
    s.m_Mode = SHOP_SELLING;
    s.m_Mount = 0;
    s.m_Item = mount(0, 0).m_Kind;
  }
  // The loaded pair starts at -1, -1, so this first call doesn't return early.
  show_item(&s);
  booth->m_Input.m_CursorFrame = 0;
  restore_booth_screen(booth);
  // Drawn after the background was saved, so that switch_category can erase it with a restore.
  draw_text(&screen_canvas, 45, 165, font(booth, FONT_FT14), game_text(GAME_TEXT_CATEGORY), colour_map(booth, MAP_HIGHLIGHT),
            ALIGN_LEFT);
  booth->m_Exit = 0;
  return s;
}

void shop_screen_frame(SHOP_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  read_booth_input(booth);
  const int32_t id = update_booth_buttons(booth);
  // The action runs before any drawing, so the frame already shows its result.
  if (id >= 0 && id <= ID_SHIP_PICTURE && booth->m_Input.m_Pressed) act(s, id);
  BOOTH_BUTTON* buttons = booth->m_Buttons;
  BOOTH_BUTTON& category = buttons[ID_CATEGORY + s->m_Category];
  // Keeps the current category's button in its clicked look. This comes after act, which may have
  // changed the category.
  category.m_Shown = category.m_Click;
  const int32_t r = draw_info_panel(s);
  scroll_list(s);
  draw_stock_list(s);
  draw_ship_mounts(booth, s->m_Category, s->m_Mount);
  if (s->m_InfoStep != 0) buttons[ID_INFO].m_Shown = SHAPE_INFO_SLIDING;
  // The lowered look applies at position 0 and while sliding out, so a slide shows 60 on the way
  // out and 63 on the way in.
  if (r == 0 || s->m_InfoStep > 0) buttons[ID_INFO].m_Shown -= INFO_SHOWN_DROP;
  // A list that fits its window has scroll and limit both 0, so both arrows take their end looks.
  if (s->m_Scroll == 0) buttons[ID_UP].m_Shown = SHAPE_UP_AT_TOP;
  if (s->m_Scroll == scroll_limit(s->m_Category)) buttons[ID_DOWN].m_Shown = SHAPE_DOWN_AT_BOTTOM;
  restore_booth_rect(booth, 200, 195, 280, 225);
  draw_booth_buttons(booth);
  draw_text(&screen_canvas, 230, 200, font(booth, FONT_FT14),
            game_text(s->m_Mode == SHOP_BUYING ? GAME_TEXT_BUY : GAME_TEXT_SELL), colour_map(booth, MAP_HIGHLIGHT),
            ALIGN_CENTRE);
  draw_figures(s);
  s->m_Info = r;
  s->m_Toggle ^= 1;
  // The toggle lets the picture advance on every second frame only, so a full turn takes 64
  // frames.
  if (s->m_Toggle == 0) s->m_Frame = (s->m_Frame + 1) % TURNING_FRAMES;
  draw_booth_cursor(booth);
}

void close_shop_screen(SHOP_SCREEN* s) {
  // The icons are freed here because close_ship_panel isn't given them; the sets, the picture and
  // the scratch buffer go to it below.
  mem_free(s->m_pIcons);
  close_ship_panel(s->m_pBooth, booth_panel_values(BOOTH_PANEL::EQUP), s->m_pSetA, s->m_pSetB, s->m_pPicture,
                   s->m_pScratch);
  *s = SHOP_SCREEN{};
}

void equipment_screen(BOOTH_TERMINAL* booth) {
  SHOP_SCREEN s = open_shop_screen(booth);
  while (!booth->m_Exit) shop_screen_frame(&s);
  close_shop_screen(&s);
}
