// The bulletin board (menu result 5): nine postings as cards on a board.
// A click on a card flies it to the header and unrolls its detail page,
// where the player accepts the offer (a cargo hold, a wingman or a mission)
// or goes back; the page rolls up and the card flies home.
//
// BBS_ shapes: 31 and 32 the page's top bar and rolled edge, 33 the card,
// 34 and 36 its resting and chosen rings, 46 the header, 47 + picture the
// missions, 59 + n the wingmen's cards, 85 + h the holds' cards, 91 + n the
// wingmen's portraits, 118-135 the header animation, 136 + h the holds'
// pictures. Hotspot ids: 0 leave, 1 accept, 2 back, 3 and 4 the
// description's scroll (detail page), 5-13 the cards (board).
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

// A posting's card cell as the board keeps it in the posting's card words.
constexpr int32_t CARD_BOARD_X = 0, CARD_BOARD_Y = 1, CARD_SCREEN_X = 2, CARD_SCREEN_Y = 3;
constexpr int32_t CARD_SIZE = 122;
// The wingman's description is shown in this screen rectangle (inclusive).
constexpr int32_t DESCRIPTION_CLIP_X0 = 160, DESCRIPTION_CLIP_Y0 = 370;
constexpr int32_t DESCRIPTION_CLIP_X1 = 540, DESCRIPTION_CLIP_Y1 = 448;
// Wingman n's name is game text 564 + n.
constexpr int32_t WINGMAN_NAME_TEXT = 564;

struct BBS_SCREEN {
  BOOTH_TERMINAL* m_pBooth = nullptr;
  BOOTH_BUFFER
  m_Board;  // the cards; (0, 300) keeps what lies under a flying card
  BOOTH_BUFFER
  m_Detail;            // the detail page; its (0, 0) is the screen's (85, 140)
  int32_t m_Mode = 0;  // 0 board, 1 detail
  int32_t m_Selected = -1;
  int32_t m_Scroll = 0;  // the description's, in pixels
};

// The board canvas filled with colour 0, the statuses brought up to date
// and all nine cards drawn; cards of a status other than 0 dimmed, the
// player's hold and wingman and taken missions marked with game text 24.
void draw_bbs_board(BOOTH_TERMINAL* booth, const CANVAS* board);
// Posting k's card at its board position.
void draw_bbs_card(BOOTH_TERMINAL* booth, const CANVAS* board, int32_t k);
// Posting k's detail page in the detail canvas, the accept and back
// hotspots and buttons placed, and for a wingman his description grabbed
// as the booth's description shape.
void draw_bbs_detail(BOOTH_TERMINAL* booth, const CANVAS* detail, int32_t k);

// Opening: the buffers, form BBS_, the cards' cells, the panel and the
// board.
BBS_SCREEN open_bbs_screen(BOOTH_TERMINAL* booth);
// One frame: input, the hit test, a press acted on (with its animations),
// the buttons and the cursor. The booth's exit flag is set once the player
// leaves.
void bbs_screen_frame(BBS_SCREEN* s);
void close_bbs_screen(BBS_SCREEN* s);
