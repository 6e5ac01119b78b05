// The bulletin board's pictures: the board of nine cards, one card, and a
// posting's detail page with the wingman's description grabbed as a shape.
#include <cstdio>
#include <cstring>

#include "engine/core/display.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/booth/bbs/bbs_rules.h"
#include "game/booth/bbs/bbs_screen.h"
#include "game/booth/bbs/bbs_texts.h"
#include "game/booth/booth_text.h"
#include "game/booth/ship_types.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/mission_offers.h"
#include "game/state/pilot_records.h"
#include "game/universe/universe.h"

namespace {

// The booth file chunk with the wingmen's strings: string 2n is wingman n's note and 2n + 1 the
// long description.
constexpr IFF_ID ID_TXT2 = ves::make_id("TXT2");

// BBS_ shapes.
constexpr int32_t SHAPE_CARD = 33;
// Each is the shape for value 0. The posting's value, or a mission row's m_Picture, is added to
// it, so hold card 2 is shape 87; the shapes of one kind must stay consecutive.
constexpr int32_t SHAPE_MISSION = 47, SHAPE_WINGMAN_CARD = 59, SHAPE_HOLD_CARD = 85;
constexpr int32_t SHAPE_PORTRAIT = 91, SHAPE_HOLD_PICTURE = 136;

// Game texts.
constexpr int32_t TEXT_ACCEPT = 17, TEXT_BACK = 18, TEXT_NAME = 19, TEXT_CURRENT = 24, TEXT_CREDITS = 41;
constexpr int32_t TEXT_FEE = 42, TEXT_REWARD = 46, TEXT_UNITS = 53, TEXT_SHIP = 55, TEXT_WINGMAN = 56;
constexpr int32_t TEXT_HOLD = 57, TEXT_MISSION = 66, TEXT_RATING = 119, TEXT_FEE_NOTE = 129, TEXT_RECORD = 130;
constexpr int32_t TEXT_HOLD_NAME = 189, TEXT_RATING_NAME = 279, TEXT_NO_SLOT = 596;
// Booth texts.
constexpr int32_t BOOTH_TEXT_HOLD_LABELS[7] = {113, 68, 114, 115, 116, 117, 118};
constexpr int32_t BOOTH_TEXT_CANNOT_PAY = 127, BOOTH_TEXT_NO_ROOM = 128, BOOTH_TEXT_NO_SLOTS = 129;

// Card layout, from the card's board position.
constexpr int32_t CARD_PICTURE_X = 3, CARD_PICTURE_Y = 32;
// The area remapped on a card that is not available. It starts one pixel above and to the left of
// the picture's corner.
constexpr int32_t CARD_DIM_X0 = 2, CARD_DIM_Y0 = 31, CARD_DIM_X1 = 92, CARD_DIM_Y1 = 79;
// CARD_TEXT_X is a right edge: card_line aligns to the right, so longer text grows leftwards.
constexpr int32_t CARD_TEXT_X = 118, CARD_TITLE_Y = 10, CARD_LINE_Y = 86, CARD_VALUE_Y = 97;
constexpr int32_t CARD_MARK_X = 48, CARD_MARK_Y = 50;

// The detail page, in the detail canvas.
constexpr int32_t LABEL_ACCEPT_X = 95, LABEL_BACK_X = 370, LABEL_Y = 35;
constexpr int32_t PAGE_CENTRE_X = 235, TITLE_Y = 70;
constexpr int32_t HOLD_NAME_Y = 100, HOLD_WARNING_Y = 120, HOLD_NO_SLOTS_Y = 270, HOLD_NO_ROOM_Y = 295;
constexpr int32_t HOLD_PICTURE_X = 250, HOLD_PICTURE_Y = 150;
constexpr int32_t HOLD_LINES_Y = 140, HOLD_LINE_STEP = 17, HOLD_LABEL_X = 20, HOLD_VALUE_X = 195;
constexpr int32_t WINGMAN_CENTRE_X = 160, WINGMAN_WARNING_Y = 95, PORTRAIT_X = 340, PORTRAIT_Y = 80;
constexpr int32_t WINGMAN_LABEL_X = 15, WINGMAN_VALUE_X = 100;
// A table rather than a step, because the first gap is 14 and the others are 16. The last row has
// a label but no value.
constexpr int32_t WINGMAN_LINES_Y[5] = {114, 128, 144, 160, 176};
constexpr int32_t WINGMAN_NOTE_Y = 190, WINGMAN_RECORD_Y = 210;
constexpr int32_t DESCRIPTION_WIDTH = 370, DESCRIPTION_GRAB_WIDTH = 380, DESCRIPTION_LINE = 13;
constexpr int32_t MISSION_TEXT_X = 20, MISSION_TEXT_Y = 100, MISSION_TEXT_WIDTH = 435, MISSION_TEXT_LINES = 20;

// Hotspots and buttons the detail page places (screen).
struct PLACED {
  // Indexes both m_Hotspots and m_Buttons, so a hotspot and its button share one number.
  int32_t id;
  BOOTH_HOTSPOT hotspot;
  int32_t x, y;
};
constexpr PLACED ACCEPT_BACK[2] = {{1, {185, 155, 235, 205, 1, -1}, 210, 180},
                                   {2, {405, 155, 455, 205, 2, -1}, 430, 180}};
// Placed by the wingman page only. The two areas adjoin at y 410, the first above the second.
constexpr PLACED SCROLLS[2] = {{3, {108, 385, 158, 410, 3, -1}, 108, 385}, {4, {108, 410, 158, 435, 4, -1}, 108, 385}};

const uint8_t* map(const BOOTH_TERMINAL* booth, int32_t n) { return booth->m_BoothColourMaps[n]; }
const TEXT_FONT* font(const BOOTH_TERMINAL* booth, int32_t slot) { return booth->m_pTextFonts[slot]; }

// "1,234 suffix".
void number_with(char* out, size_t size, int64_t value, const char* suffix) {
  char number[NUMBER_TEXT_SIZE + 1];
  format_number(number, value);
  std::snprintf(out, size, "%s %s", number, suffix);
}

void card_line(const BOOTH_TERMINAL* booth, const CANVAS* c, int32_t x, int32_t y, const char* text, int32_t colours) {
  draw_text(c, x + CARD_TEXT_X, y, font(booth, FONT_FT12), text, map(booth, colours), ALIGN_RIGHT);
}

// Replaces what the slot held, so a page takes a button over by placing its id again. The id must
// be a valid index of both tables.
void place(BOOTH_TERMINAL* booth, const PLACED& p) {
  booth->m_Hotspots[p.id] = p.hotspot;
  booth->m_Buttons[p.id].m_X = p.x;
  booth->m_Buttons[p.id].m_Y = p.y;
}

// The first label ends at x 95 and the second begins at 370. Callers pass the same text twice when
// there is no choice to make: TEXT_BACK when the offer cannot be taken, TEXT_CURRENT when the
// pilot already has it.
void labels(const BOOTH_TERMINAL* booth, const CANVAS* c, int32_t accept, int32_t back) {
  draw_text(c, LABEL_ACCEPT_X, LABEL_Y, font(booth, FONT_FT14), game_text(accept), map(booth, MAP_CARD_TITLE),
            ALIGN_RIGHT);
  draw_text(c, LABEL_BACK_X, LABEL_Y, font(booth, FONT_FT14), game_text(back), map(booth, MAP_CARD_TITLE), ALIGN_LEFT);
}

void title(const BOOTH_TERMINAL* booth, const CANVAS* c, int32_t x, int32_t text) {
  draw_text(c, x, TITLE_Y, font(booth, FONT_FT30), game_text(text), map(booth, MAP_SELECTED), ALIGN_CENTRE);
}

// Draws the page of hold type h. Slots and room decide the label pair and each has its own
// warning, so both can show at once; a price above the pilot's credits adds a third warning and
// leaves the labels as they are.
void hold_detail(BOOTH_TERMINAL* booth, const CANVAS* c, int32_t h) {
  const SHIP_TYPE_ROW& row = hold_type_row(h);
  const bool slots = hold_has_slots(player_state, row.m_HoldSlots);
  const bool room = hold_has_room(player_state, row.m_HoldCapacity);
  const TEXT_FONT* ft12 = font(booth, FONT_FT12);
  if (!slots)
    draw_text(c, PAGE_CENTRE_X, HOLD_NO_SLOTS_Y, ft12, booth_text(booth, BOOTH_TEXT_NO_SLOTS), map(booth, MAP_WARNING),
              ALIGN_CENTRE);
  if (!room)
    draw_text(c, PAGE_CENTRE_X, HOLD_NO_ROOM_Y, ft12, booth_text(booth, BOOTH_TEXT_NO_ROOM), map(booth, MAP_WARNING),
              ALIGN_CENTRE);
  const bool current = h == player_state.m_HoldType;
  if (slots && room)
    labels(booth, c, current ? TEXT_CURRENT : TEXT_ACCEPT, current ? TEXT_CURRENT : TEXT_BACK);
  else
    labels(booth, c, TEXT_BACK, TEXT_BACK);
  title(booth, c, PAGE_CENTRE_X, TEXT_HOLD);
  draw_text(c, PAGE_CENTRE_X, HOLD_NAME_Y, font(booth, FONT_FT14), game_text(TEXT_HOLD_NAME + h), map(booth, MAP_PLAIN),
            ALIGN_CENTRE);
  if (player_state.m_Credits < row.m_Price)
    draw_text(c, PAGE_CENTRE_X, HOLD_WARNING_Y, ft12, booth_text(booth, BOOTH_TEXT_CANNOT_PAY), map(booth, MAP_WARNING),
              ALIGN_CENTRE);
  draw_shape(c, booth->m_pSetA, SHAPE_HOLD_PICTURE + h, HOLD_PICTURE_X, HOLD_PICTURE_Y);
  // In the order of BOOTH_TEXT_HOLD_LABELS, which the loop walks with the same index; moving a
  // value means moving its label.
  const int32_t values[7] = {row.m_Price, row.m_F2, row.m_F10, row.m_F7, row.m_F8, row.m_HoldCapacity, row.m_HoldSlots};
  for (int32_t i = 0; i < 7; ++i) {
    const int32_t y = HOLD_LINES_Y + HOLD_LINE_STEP * i;
    draw_text(c, HOLD_LABEL_X, y, ft12, booth_text(booth, BOOTH_TEXT_HOLD_LABELS[i]), map(booth, MAP_CARD_TITLE),
              ALIGN_LEFT);
    draw_number(c, HOLD_VALUE_X, y, ft12, values[i], map(booth, MAP_PLAIN), ALIGN_RIGHT);
  }
}

// Draws wingman n's page and prepares its scrolling part. Most of it goes straight to the canvas,
// but the long description becomes a separate shape in booth->m_pDescription, with its height, a
// clip area on the screen and two scroll buttons.
void wingman_detail(BOOTH_TERMINAL* booth, const CANVAS* c, int32_t n) {
  IFF_FILE* file = &booth->m_BoothFile;
  // Finds the chunk that both iff_read_huffman_string calls below read from, so it must come
  // before them.
  find_booth_chunk(booth, ID_TXT2);
  const WINGMAN_ROW row = wingman_table(n);
  const TEXT_FONT* ft12 = font(booth, FONT_FT12);
  // The fee is tested first, so a hired wingman whose fee is now out of reach is shown with
  // TEXT_BACK and the warning, not as current.
  if (pilot_purchase_power(player_state) < row.m_Fee) {
    labels(booth, c, TEXT_BACK, TEXT_BACK);
    draw_text(c, WINGMAN_CENTRE_X, WINGMAN_WARNING_Y, ft12, booth_text(booth, BOOTH_TEXT_CANNOT_PAY),
              map(booth, MAP_WARNING), ALIGN_CENTRE);
  } else {
    const bool hired = n == player_state.m_Wingman;
    labels(booth, c, hired ? TEXT_CURRENT : TEXT_ACCEPT, hired ? TEXT_CURRENT : TEXT_BACK);
  }
  title(booth, c, WINGMAN_CENTRE_X, TEXT_WINGMAN);
  draw_shape(c, booth->m_pSetA, SHAPE_PORTRAIT + n, PORTRAIT_X, PORTRAIT_Y);
  const int32_t label_texts[5] = {TEXT_NAME, TEXT_RATING, TEXT_SHIP, TEXT_FEE, TEXT_FEE_NOTE};
  for (int32_t i = 0; i < 5; ++i)
    draw_text(c, WINGMAN_LABEL_X, WINGMAN_LINES_Y[i], ft12, game_text(label_texts[i]), map(booth, MAP_CARD_TITLE),
              ALIGN_LEFT);
  // The rating is a quarter of the summed skills, rounded down: skills adding up to 14 give 3,
  // which is text 282.
  int32_t skills = 0;
  for (int16_t s : row.m_Skills) skills += s;
  // A ship type outside the table falls back to row 0, so the lookup below stays in bounds.
  const int32_t ship = row.m_ShipType >= 0 && row.m_ShipType < SHIP_TYPE_COUNT ? row.m_ShipType : 0;
  const char* values[3] = {game_text(WINGMAN_NAME_TEXT + n), game_text(TEXT_RATING_NAME + skills / 4),
                           game_text(ship_type_table[ship].m_NameText)};
  for (int32_t i = 0; i < 3; ++i)
    draw_text(c, WINGMAN_VALUE_X, WINGMAN_LINES_Y[i], ft12, values[i], map(booth, MAP_PLAIN), ALIGN_LEFT);
  draw_number(c, WINGMAN_VALUE_X, WINGMAN_LINES_Y[3], ft12, row.m_Fee, map(booth, MAP_PLAIN), ALIGN_LEFT);
  // The string belongs to this function, which frees it once it is drawn.
  char* note = iff_read_huffman_string(file, uint32_t(2 * n));
  draw_text(c, WINGMAN_LABEL_X, WINGMAN_NOTE_Y, ft12, note, map(booth, MAP_PLAIN), ALIGN_LEFT);
  mem_free(note);
  draw_text(c, WINGMAN_LABEL_X, WINGMAN_RECORD_Y, ft12, game_text(TEXT_RECORD), map(booth, MAP_PLAIN), ALIGN_LEFT);
  // Laid out in the scratch buffer: the detail buffer holds the page.
  char* description = iff_read_huffman_string(file, uint32_t(2 * n + 1));
  // The booth keeps one description shape at a time; the earlier one is freed before its pointer
  // is overwritten, or it would leak.
  mem_free(booth->m_pDescription);
  booth->m_pDescription =
      grab_wrapped_text(booth, description, DESCRIPTION_WIDTH, DESCRIPTION_GRAB_WIDTH, DESCRIPTION_LINE,
                        "BBS description buffer - Memory error", &booth->m_DescriptionHeight);
  mem_free(description);
  // Clips to the screen bitmap, not to the canvas that the rest of the page is drawn on.
  booth->m_Clip[1] = {&screen_bitmap, DESCRIPTION_CLIP_X0, DESCRIPTION_CLIP_Y0, DESCRIPTION_CLIP_X1,
                      DESCRIPTION_CLIP_Y1};
  for (const PLACED& p : SCROLLS) place(booth, p);
}

// Relies on the posting's m_Status, so update_posting_statuses must have run since the pilot's
// state last changed; the hold and wingman pages test player_state themselves.
void mission_detail(BOOTH_TERMINAL* booth, const CANVAS* c, const BBS_POSTING& p) {
  find_booth_chunk(booth, ID_TXT2);
  title(booth, c, PAGE_CENTRE_X, TEXT_MISSION);
  const TEXT_FONT* ft12 = font(booth, FONT_FT12);
  // An unavailable mission gets a fixed text instead of its offer, and returns before an accept
  // label could be chosen.
  if (p.m_Status == POSTING_UNAVAILABLE) {
    labels(booth, c, TEXT_BACK, TEXT_BACK);
    draw_wrapped_text(c, MISSION_TEXT_X, MISSION_TEXT_Y, ft12, game_text(TEXT_NO_SLOT), map(booth, MAP_PLAIN),
                      MISSION_TEXT_WIDTH, DESCRIPTION_LINE, MISSION_TEXT_LINES);
    return;
  }
  const bool taken = p.m_Status == POSTING_TAKEN;
  labels(booth, c, taken ? TEXT_CURRENT : TEXT_ACCEPT, taken ? TEXT_CURRENT : TEXT_BACK);
  draw_mission_offer_text(c, MISSION_TEXT_X, MISSION_TEXT_Y, ft12, map(booth, MAP_PLAIN), p, MISSION_TEXT_WIDTH,
                          DESCRIPTION_LINE, MISSION_TEXT_LINES);
}

}  // namespace

// Draws posting k's card at its own board position and shows nothing of its status, which
// draw_bbs_board adds on top. The empty card goes first, because the picture and the text lie over
// it.
void draw_bbs_card(BOOTH_TERMINAL* booth, const CANVAS* board, int32_t k) {
  const BBS_POSTING& p = bbs_postings[k];
  const int32_t x = p.m_Card[CARD_BOARD_X], y = p.m_Card[CARD_BOARD_Y];
  draw_shape(board, booth->m_pSetA, SHAPE_CARD, x, y);
  char text[64];
  switch (p.m_Type) {
    case POSTING_HOLD: {
      const SHIP_TYPE_ROW& row = hold_type_row(p.m_Value);
      draw_shape(board, booth->m_pSetA, SHAPE_HOLD_CARD + p.m_Value, x + CARD_PICTURE_X, y + CARD_PICTURE_Y);
      card_line(booth, board, x, y + CARD_TITLE_Y, game_text(TEXT_HOLD), MAP_CARD_TITLE);
      number_with(text, sizeof text, row.m_HoldCapacity, game_text(TEXT_UNITS));
      card_line(booth, board, x, y + CARD_LINE_Y, text, MAP_PLAIN);
      number_with(text, sizeof text, row.m_Price, game_text(TEXT_CREDITS));
      card_line(booth, board, x, y + CARD_VALUE_Y, text, MAP_PLAIN);
      break;
    }
    case POSTING_WINGMAN:
      draw_shape(board, booth->m_pSetA, SHAPE_WINGMAN_CARD + p.m_Value, x + CARD_PICTURE_X, y + CARD_PICTURE_Y);
      card_line(booth, board, x, y + CARD_TITLE_Y, game_text(TEXT_WINGMAN), MAP_CARD_TITLE);
      card_line(booth, board, x, y + CARD_LINE_Y, game_text(TEXT_FEE), MAP_PLAIN);
      number_with(text, sizeof text, wingman_table(p.m_Value).m_Fee, game_text(TEXT_CREDITS));
      card_line(booth, board, x, y + CARD_VALUE_Y, text, MAP_PLAIN);
      break;
    case POSTING_MISSION: {
      // Two steps: the posting's value gives a row number, and that row gives the picture and the
      // reward.
      const MISSION_OFFER_ROW& row = mission_offer_table[mission_offer_row(p.m_Value)];
      draw_shape(board, booth->m_pSetA, SHAPE_MISSION + row.m_Picture, x + CARD_PICTURE_X, y + CARD_PICTURE_Y);
      card_line(booth, board, x, y + CARD_TITLE_Y, game_text(TEXT_MISSION), MAP_CARD_TITLE);
      card_line(booth, board, x, y + CARD_LINE_Y, game_text(TEXT_REWARD), MAP_PLAIN);
      number_with(text, sizeof text, row.m_Reward, game_text(TEXT_CREDITS));
      card_line(booth, board, x, y + CARD_VALUE_Y, text, MAP_PLAIN);
      break;
    }
    default:
      break;  // another type shows the empty card
  }
}

void draw_bbs_board(BOOTH_TERMINAL* booth, const CANVAS* board) {
  fill_canvas(board, 0);
  // Refreshed before the loop because the statuses decide how each card is finished. Redrawing the
  // board thus also brings them up to date for a mission's detail page.
  update_posting_statuses(bbs_postings, player_state);
  for (int32_t k = 0; k < BBS_POSTING_COUNT; ++k) {
    draw_bbs_card(booth, board, k);
    const BBS_POSTING& p = bbs_postings[k];
    if (p.m_Status == POSTING_AVAILABLE) continue;
    const int32_t x = p.m_Card[CARD_BOARD_X], y = p.m_Card[CARD_BOARD_Y];
    // Covers the picture only, so the title and amounts stay as drawn: a card at (100, 50) is
    // remapped from (102, 81) to (192, 129). The mark lies inside this area and is drawn
    // afterwards, or it would be remapped too.
    remap_rect(board, x + CARD_DIM_X0, y + CARD_DIM_Y0, x + CARD_DIM_X1, y + CARD_DIM_Y1);
    if (p.m_Status == POSTING_TAKEN)
      draw_text(board, x + CARD_MARK_X, y + CARD_MARK_Y, font(booth, FONT_FT12), game_text(TEXT_CURRENT),
                map(booth, MAP_LOSS), ALIGN_CENTRE);
  }
}

// Draws posting k's page; k must be from 0 to BBS_POSTING_COUNT - 1. The page functions choose the
// labels but leave placing the accept and back buttons to this function.
void draw_bbs_detail(BOOTH_TERMINAL* booth, const CANVAS* detail, int32_t k) {
  const BBS_POSTING& p = bbs_postings[k];
  switch (p.m_Type) {
    case POSTING_HOLD:
      hold_detail(booth, detail, p.m_Value);
      break;
    case POSTING_WINGMAN:
      wingman_detail(booth, detail, p.m_Value);
      break;
    case POSTING_MISSION:
      mission_detail(booth, detail, p);
      break;
    default:
      break;  // another type's page is empty
  }
  // Placed for every type, even where both labels say back, so a placed button does not mean that
  // the offer can be accepted.
  for (const PLACED& placed : ACCEPT_BACK) place(booth, placed);
}
