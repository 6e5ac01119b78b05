// The bulletin board's screen: its opening, the frame with its hotspots,
// the card's flight to the header and the page unrolled, the page rolled up
// and the card's flight home, and its leaving.
#include "game/booth/bbs/bbs_screen.h"

#include "engine/core/display.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/easing.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/booth/bbs/bbs_rules.h"
#include "game/booth/booth_screens.h"
#include "game/booth/booth_text.h"
#include "game/booth/panel/booth_panel.h"
#include "game/booth/panel/panel_records.h"
#include "game/universe/universe.h"

namespace {

constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");
constexpr IFF_ID ID_DAT1 = ves::make_id("DAT1");

// The ids index the booth's hotspots and buttons alike, and posting k has id ID_CARD + k. The
// detail page's ids must stay together from ID_ACCEPT to LAST_DETAIL_ID, because they are filtered
// and hidden as a range.
enum BBS_ID : int32_t { ID_LEAVE = 0, ID_ACCEPT = 1, ID_BACK = 2, ID_SCROLL_UP = 3, ID_SCROLL_DOWN = 4, ID_CARD = 5 };
constexpr int32_t LAST_DETAIL_ID = ID_SCROLL_DOWN;

// BBS_ shapes.
constexpr int32_t SHAPE_BAR = 31, SHAPE_ROLL = 32, SHAPE_RING = 34, SHAPE_CHOSEN = 36, SHAPE_HEADER = 46;
// SHAPE_LAMPS and SHAPE_GLOW are bases to which a frame number is added: frame 5 gives 113 + 5 =
// 118, frame 45 gives 82 + 45 = 127.
constexpr int32_t SHAPE_LAMPS = 113, SHAPE_LIT = 126, SHAPE_GLOW = 82;

// The card's flights (screen) and the frames of each leg.
constexpr int32_t CENTRE_X = 260, CENTRE_Y = 200, HEADER_Y = 50;
constexpr int32_t CARD_FRAMES = 32, HEADER_FRAMES = 64;
constexpr int32_t UNDER_CARD_X = 0, UNDER_CARD_Y = 300;  // in the board buffer
// The header's place and the area restored under it while the card rises.
constexpr int32_t HEADER_X = 220, HEADER_TOP = 96;
constexpr int32_t HEADER_AREA_X0 = 200, HEADER_AREA_Y0 = 0, HEADER_AREA_X1 = 400, HEADER_AREA_Y1 = 120;
// The page: where its detail buffer lies on the screen, its size, the bar's
// opening and the unroll.
constexpr int32_t PAGE_X = 85, PAGE_Y = 140, PAGE_LAST_X = 555, PAGE_LAST_Y = 467;
constexpr int32_t BAR_FRAMES = 8, BAR_STEP = 18, BAR_LEFT = 220, BAR_RIGHT = 420, BAR_BOTTOM = 160;
constexpr int32_t BAR_SHAPE_X = -135, ROLL_Y = 12, HEADER_ABOVE_BAR = -44;
constexpr int32_t UNROLL_FRAMES = 31, UNROLL_STEP = 10, UNROLL_FIRST_ROWS = 13, UNROLL_BOTTOM = 159;
constexpr int32_t HEADER_IN_PAGE_X = 135;
// Rolling up: strips from the bottom, then the bar closed from its ends.
constexpr int32_t ROLLUP_FRAMES = 32, STRIP_X = 84, STRIP_BOTTOM = 469, STRIP_W = 472, STRIP_H = 11;
constexpr int32_t ROLL_EDGE_Y = 461, CLOSE_LEFT = 80, CLOSE_RIGHT = 540, CLOSE_SQUARE = 21;
// The description's scroll (detail buffer to screen).
constexpr int32_t SCROLL_END_MARGIN = 50;
constexpr int32_t SCROLL_AREA_X0 = 10, SCROLL_AREA_Y0 = 60, SCROLL_AREA_X1 = 460, SCROLL_AREA_Y1 = 312;
constexpr int32_t SCROLL_TO_X = 95, SCROLL_TO_Y = 200;
constexpr int32_t OFF_SCREEN = 999;

BOOTH_PANEL_VALUES panel() { return booth_panel_values(BOOTH_PANEL::BBS); }

void alloc_buffer(BOOTH_BUFFER* b) {
  b->m_Bitmap = {static_cast<uint8_t*>(mem_alloc(size_t(FRAME_PIXELS))), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  b->m_Canvas = {&b->m_Bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
}

void free_buffer(BOOTH_BUFFER* b) {
  mem_free(b->m_Bitmap.m_pPixels);
  *b = {};
}

int32_t board_x(int32_t k) { return bbs_postings[k].m_Card[CARD_BOARD_X]; }
int32_t board_y(int32_t k) { return bbs_postings[k].m_Card[CARD_BOARD_Y]; }
int32_t screen_x(int32_t k) { return bbs_postings[k].m_Card[CARD_SCREEN_X]; }
int32_t screen_y(int32_t k) { return bbs_postings[k].m_Card[CARD_SCREEN_Y]; }

// A 122 x 122 card of the board buffer copied to the screen at (x, y).
void card_to_screen(BBS_SCREEN* s, int32_t k, int32_t x, int32_t y) {
  copy_bitmap_rect(&s->m_Board.m_Bitmap, &screen_bitmap, board_x(k), board_y(k), x, y, CARD_SIZE - 1, CARD_SIZE - 1);
}

// The animation shape over the header in frame j of the card's rise (the
// fall counts down), or -1.
int32_t header_shape(int32_t j) {
  if (j >= 5 && j <= 12) return SHAPE_LAMPS + j;
  if (j >= 13 && j <= 44) return SHAPE_LIT;
  if (j >= 45 && j <= 53) return SHAPE_GLOW + j;
  return -1;
}

void draw_header(const BBS_SCREEN* s, int32_t j) {
  restore_booth_rect(s->m_pBooth, HEADER_AREA_X0, HEADER_AREA_Y0, HEADER_AREA_X1, HEADER_AREA_Y1);
  draw_shape(&screen_canvas, s->m_pBooth->m_pSetA, SHAPE_HEADER, HEADER_X, HEADER_TOP);
  const int32_t shape = header_shape(j);
  if (shape >= 0) draw_shape(&screen_canvas, s->m_pBooth->m_pSetA, shape, HEADER_X, HEADER_TOP);
}

// One frame of the card at (x, y): what lies under it kept, the card drawn,
// the frame shown, and the screen put back.
void card_frame(BBS_SCREEN* s, int32_t k, int32_t x, int32_t y) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  // The board buffer doubles as the store, so no card cell may reach into the 122 x 122 pixels
  // from (0, 300). Keeping must precede drawing, or the card itself would be put back and leave a
  // trail.
  copy_bitmap_rect(&screen_bitmap, &s->m_Board.m_Bitmap, x, y, UNDER_CARD_X, UNDER_CARD_Y, CARD_SIZE - 1,
                   CARD_SIZE - 1);
  card_to_screen(s, k, x, y);
  read_booth_input(booth);
  draw_booth_cursor(booth);
  copy_bitmap_rect(&s->m_Board.m_Bitmap, &screen_bitmap, UNDER_CARD_X, UNDER_CARD_Y, x, y, CARD_SIZE - 1,
                   CARD_SIZE - 1);
}

// The card's flight between two points in the given frames; with the header
// each frame j (counting down when falling) animates it.
void fly(BBS_SCREEN* s, int32_t k, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames, int32_t header) {
  for (int32_t f = 0; f < frames; ++f) {
    if (header > 0) draw_header(s, f);
    // In a fall of 64 frames, f = 10 is animation frame 53, the last of the glow, and f = 19 is
    // frame 44, the last of the lit header.
    if (header < 0) draw_header(s, frames - 1 - f);
    card_frame(s, k, cosine_ease(x0, x1, frames, f), cosine_ease(y0, y1, frames, f));
  }
}

void draw_description(BOOTH_TERMINAL* booth, int32_t scroll) {
  if (booth->m_pDescription) draw_shape(&booth->m_Clip[1], booth->m_pDescription, 0, 0, -scroll);
}

void open_page(BBS_SCREEN* s, int32_t k) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  const SHAPE_FILE* set = booth->m_pSetA;
  // The resting card is taken off the screen first, so that card_frame keeps the background and
  // not a second copy of the card.
  restore_booth_rect(booth, screen_x(k) - 1, screen_y(k) - 1, screen_x(k) + CARD_SIZE - 1, screen_y(k) + CARD_SIZE - 1);
  // The ring goes into the board buffer because each frame of the flight copies the card from
  // there.
  draw_shape(&s->m_Board.m_Canvas, set, SHAPE_CHOSEN, board_x(k), board_y(k));
  fly(s, k, screen_x(k), screen_y(k), CENTRE_X, CENTRE_Y, CARD_FRAMES, 0);
  fly(s, k, CENTRE_X, CENTRE_Y, CENTRE_X, HEADER_Y, HEADER_FRAMES, 1);
  // The page starts as a copy of the screen behind it, so what lies there shows through in
  // remapped colours. It is taken after the flights, when card_frame has put the screen back and
  // the card is not in it.
  copy_bitmap_rect(&screen_bitmap, &s->m_Detail.m_Bitmap, PAGE_X, PAGE_Y, 0, 0, PAGE_LAST_X - PAGE_X,
                   PAGE_LAST_Y - PAGE_Y);
  const CANVAS* detail = &s->m_Detail.m_Canvas;
  remap_rect(detail, 0, 0, PAGE_LAST_X - PAGE_X, PAGE_LAST_Y - PAGE_Y);
  draw_bbs_detail(booth, detail, k);
  CANVAS& clip = booth->m_Clip[0];
  // The clip widens by 18 pixels at each end per frame while the shapes' offsets grow by the same
  // 18, which holds them still on the screen: the bar lies at 220 - 135 = 85 in frame 0 and at 94
  // - 9 = 85 in frame 7.
  for (int32_t b = 0; b < BAR_FRAMES; ++b) {
    clip = {&screen_bitmap, BAR_LEFT - BAR_STEP * b, PAGE_Y, BAR_RIGHT + BAR_STEP * b, BAR_BOTTOM};
    draw_shape(&clip, set, SHAPE_BAR, BAR_SHAPE_X + BAR_STEP * b, 0);
    draw_shape(&clip, set, SHAPE_ROLL, BAR_SHAPE_X + BAR_STEP * b, ROLL_Y);
    draw_shape(&clip, set, SHAPE_HEADER, BAR_STEP * b, HEADER_ABOVE_BAR);
    draw_booth_cursor(booth);
  }
  // Each frame copies the page again from its top, 10 rows further, which also wipes the roll of
  // the frame before. Frame 0 shows 13 rows with the roll at row 12, frame 30 shows 313 with it at
  // row 312.
  for (int32_t m = 0; m < UNROLL_FRAMES; ++m) {
    clip = {&screen_bitmap, PAGE_X, PAGE_Y, PAGE_LAST_X, UNROLL_BOTTOM + UNROLL_STEP * m};
    copy_bitmap_rect(&s->m_Detail.m_Bitmap, &screen_bitmap, 0, 0, PAGE_X, PAGE_Y, PAGE_LAST_X - PAGE_X,
                     UNROLL_FIRST_ROWS + UNROLL_STEP * m - 1);
    draw_shape(&clip, set, SHAPE_BAR, 0, 0);
    draw_shape(&clip, set, SHAPE_ROLL, 0, ROLL_Y + UNROLL_STEP * m);
    draw_shape(&clip, set, SHAPE_HEADER, HEADER_IN_PAGE_X, HEADER_ABOVE_BAR);
    draw_booth_cursor(booth);
  }
  // The description goes straight to the screen and not into the detail buffer, so scroll can
  // restore the page without it from there. It waits for the unroll, whose copies would cover it.
  if (bbs_postings[k].m_Type == POSTING_WINGMAN) draw_description(booth, 0);
  s->m_Scroll = 0;
  s->m_Selected = k;
  s->m_Mode = 1;
}

// Refusals are ignored: the record and the posting are then unchanged, and the page closes as it
// does after ID_BACK.
void accept(int32_t k) {
  BBS_POSTING& p = bbs_postings[k];
  switch (p.m_Type) {
    case POSTING_HOLD:
      accept_hold(player_state, p.m_Value);
      break;
    case POSTING_WINGMAN:
      accept_wingman(player_state, p.m_Value);
      break;
    case POSTING_MISSION:
      accept_mission(p);
      break;
    default:
      break;
  }
}

void close_page(BBS_SCREEN* s, int32_t id) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  const SHAPE_FILE* set = booth->m_pSetA;
  const int32_t k = s->m_Selected;
  // The board as it will be, in the scratch buffer.
  blit_canvas(&booth->m_SavedPanel.m_Canvas, 0, 0, &booth->m_Scratch.m_Canvas, 0, 0, -1);
  // Card k is left out, as it has yet to fly home once the page has rolled up. The others still
  // show their statuses from before an acceptance; the last loop of close_page brings them up to
  // date.
  for (int32_t j = 0; j < BBS_POSTING_COUNT; ++j)
    if (j != k)
      copy_bitmap_rect(&s->m_Board.m_Bitmap, &booth->m_Scratch.m_Bitmap, board_x(j) - 1, board_y(j) - 1,
                       screen_x(j) - 1, screen_y(j) - 1, CARD_SIZE, CARD_SIZE);
  // Accepted before the board is redrawn, because draw_bbs_board updates the statuses from the
  // player's record and the mission slots. The card flying home is thus already the new one.
  if (id == ID_ACCEPT) accept(k);
  draw_bbs_board(booth, &s->m_Board.m_Canvas);
  for (int32_t t = 0; t < ROLLUP_FRAMES; ++t) {
    // Strips are 11 rows high at steps of 10, so neighbours share a row and leave no gap; y runs
    // from 469 up to 159. The next strip begins 2 rows above the roll drawn in this frame.
    const int32_t y = STRIP_BOTTOM - UNROLL_STEP * t;
    copy_bitmap_rect(&booth->m_Scratch.m_Bitmap, &screen_bitmap, STRIP_X, y, STRIP_X, y, STRIP_W - 1, STRIP_H - 1);
    draw_shape(&screen_canvas, set, SHAPE_ROLL, PAGE_X, ROLL_EDGE_Y - UNROLL_STEP * t);
    draw_shape(&screen_canvas, set, SHAPE_HEADER, HEADER_X, HEADER_TOP);
    read_booth_input(booth);
    draw_booth_cursor(booth);
  }
  for (int32_t b = 0; b < BAR_FRAMES; ++b) {
    const int32_t left = CLOSE_LEFT + BAR_STEP * b, right = CLOSE_RIGHT - BAR_STEP * b;
    copy_bitmap_rect(&booth->m_Scratch.m_Bitmap, &screen_bitmap, left, PAGE_Y, left, PAGE_Y, CLOSE_SQUARE - 1,
                     CLOSE_SQUARE - 1);
    copy_bitmap_rect(&booth->m_Scratch.m_Bitmap, &screen_bitmap, right, PAGE_Y, right, PAGE_Y, CLOSE_SQUARE - 1,
                     CLOSE_SQUARE - 1);
    draw_shape(&screen_canvas, set, SHAPE_HEADER, HEADER_X, HEADER_TOP);
    draw_booth_cursor(booth);
  }
  fly(s, k, CENTRE_X, HEADER_Y, CENTRE_X, CENTRE_Y, HEADER_FRAMES, -1);
  fly(s, k, CENTRE_X, CENTRE_Y, screen_x(k), screen_y(k), CARD_FRAMES, 0);
  draw_shape(&s->m_Board.m_Canvas, set, SHAPE_RING, board_x(k), board_y(k));
  // The last card_frame took the card off the screen again, so it is set down here in its cell,
  // with the resting ring.
  card_to_screen(s, k, screen_x(k), screen_y(k));
  // Moved off the screen so that the hit test cannot find them on the board; draw_bbs_detail
  // places accept and back again for the next page.
  for (int32_t i = ID_ACCEPT; i <= LAST_DETAIL_ID; ++i) {
    BOOTH_HOTSPOT& h = booth->m_Hotspots[i];
    h.m_X0 = h.m_Y0 = h.m_X1 = h.m_Y1 = OFF_SCREEN;
    booth->m_Buttons[i].m_X = booth->m_Buttons[i].m_Y = OFF_SCREEN;
  }
  // All cards are copied, since one acceptance can change others: the former hold becomes
  // available again, and filling the last mission slot makes the remaining mission offers
  // unavailable.
  for (int32_t j = 0; j < BBS_POSTING_COUNT; ++j) card_to_screen(s, j, screen_x(j), screen_y(j));
  s->m_Mode = 0;
}

void scroll(BBS_SCREEN* s, int32_t id) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  s->m_Scroll = step_description_scroll(s->m_Scroll, booth->m_DescriptionHeight, SCROLL_END_MARGIN, id == ID_SCROLL_DOWN);
  // Puts the page's own pixels back over the old text before it is drawn at the new offset. Source
  // and target are the same spot, as the page lies at (85, 140): 10 + 85 = 95 and 60 + 140 = 200.
  copy_bitmap_rect(&s->m_Detail.m_Bitmap, &screen_bitmap, SCROLL_AREA_X0, SCROLL_AREA_Y0, SCROLL_TO_X, SCROLL_TO_Y,
                   SCROLL_AREA_X1 - SCROLL_AREA_X0, SCROLL_AREA_Y1 - SCROLL_AREA_Y0);
  draw_description(booth, s->m_Scroll);
}

}  // namespace

BBS_SCREEN open_bbs_screen(BOOTH_TERMINAL* booth) {
  BBS_SCREEN s;
  s.m_pBooth = booth;
  alloc_buffer(&s.m_Board);
  alloc_buffer(&s.m_Detail);
  const BOOTH_PANEL_VALUES v = panel();
  enter_booth_form(booth, v.m_FormA);
  // One set serves both pointers, so close_bbs_screen frees it once.
  booth->m_pSetA = booth->m_pSetB = load_booth_shapes(booth, ID_SHP1);
  find_booth_chunk(booth, ID_DAT1);
  BBS_CELL cells[BBS_CELL_COUNT];
  read_bbs_cells(booth, cells);
  // The cells must be in the postings before the board is drawn or copied, since board_x, screen_x
  // and their companions read the positions from there.
  for (int32_t k = 0; k < BBS_POSTING_COUNT; ++k) {
    int32_t* card = bbs_postings[k].m_Card;
    card[CARD_BOARD_X] = cells[k].m_BoardX, card[CARD_BOARD_Y] = cells[k].m_BoardY;
    card[CARD_SCREEN_X] = cells[k].m_ScreenX, card[CARD_SCREEN_Y] = cells[k].m_ScreenY;
  }
  open_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  set_remap_table(booth->m_BoothRemaps[REMAP_25]);
  draw_bbs_board(booth, &s.m_Board.m_Canvas);
  for (int32_t k = 0; k < BBS_POSTING_COUNT; ++k) card_to_screen(&s, k, screen_x(k), screen_y(k));
  booth->m_pDescription = nullptr;
  // Cleared here, or an exit flag still set from before would end the loop of bbs_screen ahead of
  // its first frame.
  booth->m_Exit = 0;
  return s;
}

void bbs_screen_frame(BBS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  read_booth_input(booth);
  int32_t id = update_booth_buttons(booth);
  // Ids that do not belong to the current mode count as no hit. ID_LEAVE passes in both, so the
  // player can leave from an open page without the roll-up.
  if (s->m_Mode == 1 && id > LAST_DETAIL_ID) id = -1;
  if (s->m_Mode == 0 && id >= ID_ACCEPT && id <= LAST_DETAIL_ID) id = -1;
  if (id != -1 && booth->m_Input.m_Pressed) {
    if (id == ID_LEAVE)
      booth->m_Exit = 1;
    else if (s->m_Mode == 0 && id >= ID_CARD && id < ID_CARD + BBS_POSTING_COUNT)
      open_page(s, id - ID_CARD);
    else if (id == ID_ACCEPT || id == ID_BACK)
      close_page(s, id);
    else if (id == ID_SCROLL_UP || id == ID_SCROLL_DOWN)
      scroll(s, id);
  }
  // Runs after the press is handled, so the buttons drawn fit the mode that open_page or
  // close_page has just set.
  for (int32_t i = 0; i < booth->m_nButtons; ++i) {
    const bool detail_button = i >= ID_ACCEPT && i <= LAST_DETAIL_ID;
    if (s->m_Mode == 0 ? detail_button : i >= ID_CARD) booth->m_Buttons[i].m_Shown = -1;
  }
  draw_booth_buttons(booth);
  draw_booth_cursor(booth);
}

void close_bbs_screen(BBS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  mem_free(booth->m_pDescription);
  booth->m_pDescription = nullptr;
  free_buffer(&s->m_Board);
  free_buffer(&s->m_Detail);
  const BOOTH_PANEL_VALUES v = panel();
  // The panel is closed before the shapes are freed, because it is still handed them.
  close_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  mem_free(booth->m_pSetA);
  booth->m_pSetA = booth->m_pSetB = nullptr;
  booth->m_BoothFile.iff_leave_form();
}

void bbs_screen(BOOTH_TERMINAL* booth) {
  BBS_SCREEN s = open_bbs_screen(booth);
  while (!booth->m_Exit) bbs_screen_frame(&s);
  close_bbs_screen(&s);
}
