// The news booth's screen.
#include "game/booth/news/news_screen.h"

#include "engine/core/display.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_drawing.h"
#include "game/booth/booth_screens.h"
#include "game/booth/booth_text.h"
#include "game/booth/panel/booth_panel.h"
#include "game/universe/universe.h"

namespace {

constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");
constexpr IFF_ID ID_TXT2 = ves::make_id("TXT2");

// The numbers update_booth_buttons returns; ID_PAGE also indexes m_Buttons, so both must follow
// the order of the form's buttons.
enum NEWS_ID : int32_t { ID_LEAVE = 0, ID_PAGE = 1 };

// NEWS shapes.
constexpr int32_t SHAPE_TILE = 10, SHAPE_SHUTTER_TOP = 31, SHAPE_SHUTTER_GAP = 32, SHAPE_SHUTTER_BOTTOM = 33;
constexpr int32_t SHAPE_PAGE = 34, SHAPE_BAR = 35, SHAPE_PAGE_BUTTON_IDLE = 36;

// Item 7 starts at string 28; the opening reads 28 to 30 and leaves the fourth string alone.
constexpr int32_t STRINGS_PER_ITEM = 4;
constexpr int32_t FIRST_GENERIC_ITEM = 10, LAST_GENERIC_ITEM = 84;

// The page: its picture, the three texts and their fonts' line heights.
constexpr int32_t PAGE_X = 124, PAGE_Y = 140;
constexpr int32_t TEXT_X = 140, TEXT_WIDTH = 410, HEADLINE_Y = 160, SUB_Y = 210, BODY_Y = 249;
constexpr int32_t HEADLINE_STEP = 17, TEXT_STEP = 14, ALL_LINES = 99;
// The second page: the body again, clipped below the headline and raised
// so that its twelfth line comes first.
constexpr int32_t PAGE2_X0 = 140, PAGE2_Y0 = 210, PAGE2_X1 = 550, PAGE2_Y1 = 480, PAGE2_RAISE = -155;
constexpr int32_t PAGE_SWITCH_FRAMES = 10;

// The shutter (x, the closed blades' rows) and the bar that reveals the
// page strip by strip.
constexpr int32_t SHUTTER_X = 495, SHUTTER_FRAMES = 30, SHUTTER_STEP = 5;
constexpr int32_t TOP_CLOSED_Y = 246, BOTTOM_CLOSED_Y = 285, GAP_BELOW_Y = 280;
// Where the opening's last frame leaves the blades: 246 - 5 * 29 = 101 and 285 + 5 * 29 = 430. A
// change to the step or frame count must be carried over here.
constexpr int32_t TOP_OPEN_Y = 101, BOTTOM_OPEN_Y = 430;
constexpr int32_t RESTORE_X = 494, RESTORE_TOP_Y = 95, RESTORE_BOTTOM_Y = 433, RESTORE_W = 80, RESTORE_H = 41;
// 46 frames of 10 pixels take the bar from 495 to exactly 45, as 495 - 10 * 45 = 45.
constexpr int32_t BAR_RIGHT = 495, BAR_LEFT = 45, BAR_STEP = 10, BAR_FRAMES = 46, BAR_Y = 100;
constexpr int32_t STRIP_Y = 99, STRIP_W = 53, STRIP_H = 371, REVEAL_OFFSET = 40, HIDE_OFFSET = -12;

BOOTH_PANEL_VALUES panel() { return booth_panel_values(BOOTH_PANEL::NEWS); }

const uint8_t* plain(const BOOTH_TERMINAL* booth) { return booth->m_BoothColourMaps[MAP_PLAIN]; }

// Source and target share the same position, so the source bitmap has to be laid out like the
// screen.
void copy_strip(GFX_BITMAP* from, int32_t x, int32_t y, int32_t w, int32_t h) {
  copy_bitmap_rect(from, &screen_bitmap, x, y, x, y, w - 1, h - 1);
}

// The page's picture, headline and first page (sub-headline and body) on a
// canvas; the body's lines.
int32_t draw_first_page(NEWS_SCREEN* s, const CANVAS* canvas) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  draw_shape(canvas, booth->m_pSetA, SHAPE_PAGE, PAGE_X, PAGE_Y);
  expand_booth_text(booth, canvas, TEXT_X, HEADLINE_Y, booth->m_pTextFonts[FONT_FT14], s->m_pTexts[0], plain(booth),
                    TEXT_WIDTH, HEADLINE_STEP, ALL_LINES);
  expand_booth_text(booth, canvas, TEXT_X, SUB_Y, booth->m_pTextFonts[FONT_FT12], s->m_pTexts[1], plain(booth),
                    TEXT_WIDTH, TEXT_STEP, ALL_LINES);
  // The line cap also limits the count returned, so a result equal to NEWS_BODY_LINES tells the
  // opening that the body fills the page.
  return expand_booth_text(booth, canvas, TEXT_X, BODY_Y, booth->m_pTextFonts[FONT_FT12], s->m_pTexts[2], plain(booth),
                           TEXT_WIDTH, TEXT_STEP, NEWS_BODY_LINES);
}

void draw_second_page(NEWS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_PAGE, PAGE_X, PAGE_Y);
  expand_booth_text(booth, &screen_canvas, TEXT_X, HEADLINE_Y, booth->m_pTextFonts[FONT_FT14], s->m_pTexts[0],
                    plain(booth), TEXT_WIDTH, HEADLINE_STEP, ALL_LINES);
  // Coordinates on the clip canvas count from its corner.
  booth->m_Clip[0] = {&screen_bitmap, PAGE2_X0, PAGE2_Y0, PAGE2_X1, PAGE2_Y1};
  // Line twelve lies at -155 + 11 * 14 = -1, the top edge of the clip canvas; the eleven lines
  // before it fall above the edge and are cut off.
  expand_booth_text(booth, &booth->m_Clip[0], 0, PAGE2_RAISE, booth->m_pTextFonts[FONT_FT12], s->m_pTexts[2], plain(booth),
                    TEXT_WIDTH, TEXT_STEP, ALL_LINES);
}

void switch_page(NEWS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  s->m_Shown = 1 - s->m_Shown;
  if (s->m_Shown == 0)
    draw_first_page(s, &screen_canvas);
  else
    draw_second_page(s);
  // The bar goes back to the place where the reveal left it, on top of the page just drawn.
  draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_BAR, BAR_LEFT, BAR_Y);
  // Input is read here but not acted on, so the click that turned the page cannot turn it straight
  // back.
  for (int32_t f = 0; f < PAGE_SWITCH_FRAMES; ++f) {
    read_booth_input(booth);
    draw_booth_cursor(booth);
  }
}

}  // namespace

void mark_news_read() {
  // CURR has to be 0 or more on entry, since only its upper end is brought into range before it
  // indexes m_Used.
  if (CURR > NEWS_LAST_SHOWN_ITEM) {
    NDUR = 1;
    CURR = NEWS_LAST_SHOWN_ITEM;
  }
  news_state.m_Used[CURR] = 1;
  // Both ends count: items 10 and 84 lower GNEW, items 9 and 85 do not.
  if (CURR >= FIRST_GENERIC_ITEM && CURR <= LAST_GENERIC_ITEM) --GNEW;
}

NEWS_SCREEN open_news_screen(BOOTH_TERMINAL* booth) {
  NEWS_SCREEN s;
  s.m_pBooth = booth;
  // Comes before the texts are read, because it may lower CURR, which picks the strings.
  mark_news_read();
  // The screen owns these pixels until close_news_screen frees them. The bitmap is given its last
  // column and row, not its width and height.
  s.m_Page.m_Bitmap = {static_cast<uint8_t*>(mem_alloc(size_t(FRAME_PIXELS))), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  s.m_Page.m_Canvas = {&s.m_Page.m_Bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  const BOOTH_PANEL_VALUES v = panel();
  enter_booth_form(booth, v.m_FormA);
  // One shape file serves as both sets, so it is freed once on closing.
  booth->m_pSetA = booth->m_pSetB = load_booth_shapes(booth, ID_SHP1);
  find_booth_chunk(booth, ID_TXT2);
  const uint32_t first = uint32_t(STRINGS_PER_ITEM * CURR);
  for (uint32_t k = 0; k < 3; ++k) s.m_pTexts[k] = iff_read_huffman_string(&booth->m_BoothFile, first + k);

  tile_booth_shape(booth->m_pSetA, SHAPE_TILE);
  open_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  draw_booth_buttons(booth);

  // The page is composed over a copy of the panel that open_booth_panel saved, so the revealed
  // strips also carry the panel around the page.
  blit_canvas(&booth->m_SavedPanel.m_Canvas, 0, 0, &s.m_Page.m_Canvas, 0, 0, -1);
  s.m_Pages = draw_first_page(&s, &s.m_Page.m_Canvas) == NEWS_BODY_LINES ? 2 : 1;

  // The blades part by 5 pixels each a frame. The gap shapes start with the second frame, as the
  // blades are still closed in the first.
  for (int32_t f = 0; f < SHUTTER_FRAMES; ++f) {
    const int32_t o = SHUTTER_STEP * f;
    draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SHUTTER_TOP, SHUTTER_X, TOP_CLOSED_Y - o);
    draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SHUTTER_BOTTOM, SHUTTER_X, BOTTOM_CLOSED_Y + o);
    if (f > 0) {
      draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SHUTTER_GAP, SHUTTER_X, BOTTOM_CLOSED_Y - o);
      draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SHUTTER_GAP, SHUTTER_X, GAP_BELOW_Y + o);
    }
    present_booth_frame(booth);
  }
  for (int32_t f = 0; f < BAR_FRAMES; ++f) {
    const int32_t n = BAR_RIGHT - BAR_STEP * f;
    // The strip covers columns n + 40 to n + 92, to the right of the bar. It is wider than the
    // bar's 10-pixel step, so neighbouring strips overlap and leave no seam.
    copy_strip(&s.m_Page.m_Bitmap, n + REVEAL_OFFSET, STRIP_Y, STRIP_W, STRIP_H);
    draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_BAR, n, BAR_Y);
    present_booth_frame(booth);
  }
  // Cleared last, so a flag left set earlier cannot end the loop in news_screen before its first
  // frame.
  booth->m_Exit = 0;
  return s;
}

void news_screen_frame(NEWS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  read_booth_input(booth);
  const int32_t id = update_booth_buttons(booth);
  if (id != -1 && booth->m_Input.m_Pressed) {
    if (id == ID_LEAVE) booth->m_Exit = 1;
    if (id == ID_PAGE && s->m_Pages == 2) switch_page(s);
  }
  // Must stand between update_booth_buttons, which sets the looks, and the drawing: with a single
  // page the button then stays idle even under the pointer.
  if (s->m_Pages == 1) booth->m_Buttons[ID_PAGE].m_Shown = SHAPE_PAGE_BUTTON_IDLE;
  draw_booth_buttons(booth);
  draw_booth_cursor(booth);
}

void close_news_screen(NEWS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  for (int32_t f = 0; f < BAR_FRAMES; ++f) {
    // The bar runs back from 45 to 495 while strips of the saved panel, columns n - 12 to n + 40,
    // wipe the page away behind it.
    const int32_t n = BAR_LEFT + BAR_STEP * f;
    copy_strip(&booth->m_SavedPanel.m_Bitmap, n + HIDE_OFFSET, STRIP_Y, STRIP_W, STRIP_H);
    draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_BAR, n, BAR_Y);
    present_booth_frame(booth);
  }
  for (int32_t k = 0; k < SHUTTER_FRAMES; ++k) {
    // The saved panel is put back around each blade before the blade is drawn further in, so its
    // previous position does not stay visible. The blades end at 246 and 285, where the opening
    // started.
    copy_strip(&booth->m_SavedPanel.m_Bitmap, RESTORE_X, RESTORE_TOP_Y + SHUTTER_STEP * k, RESTORE_W, RESTORE_H);
    copy_strip(&booth->m_SavedPanel.m_Bitmap, RESTORE_X, RESTORE_BOTTOM_Y - SHUTTER_STEP * k, RESTORE_W, RESTORE_H);
    draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SHUTTER_TOP, SHUTTER_X, TOP_OPEN_Y + SHUTTER_STEP * k);
    draw_shape(&screen_canvas, booth->m_pSetA, SHAPE_SHUTTER_BOTTOM, SHUTTER_X, BOTTOM_OPEN_Y - SHUTTER_STEP * k);
    present_booth_frame(booth);
  }
  for (char*& text : s->m_pTexts) {
    mem_free(text);
    text = nullptr;
  }
  // Still draws with the shapes, so it has to run before they are freed.
  close_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, panel());
  mem_free(s->m_Page.m_Bitmap.m_pPixels);
  s->m_Page = {};
  mem_free(booth->m_pSetA);
  // Both pointers named the block just freed.
  booth->m_pSetA = booth->m_pSetB = nullptr;
  // Pairs with enter_booth_form in the opening.
  booth->m_BoothFile.iff_leave_form();
}

// Runs the whole visit and returns once the player has left and everything the opening took is
// freed.
void news_screen(BOOTH_TERMINAL* booth) {
  NEWS_SCREEN s = open_news_screen(booth);
  while (!booth->m_Exit) news_screen_frame(&s);
  close_news_screen(&s);
}
