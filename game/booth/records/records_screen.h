// The public records screen's steps (records_screen itself is among the
// booth screens): its opening, one frame, choosing an entry and leaving.
//
// RECD: SHP1 (47-50 the loading frames, 63-212 the animations), TXT1 and
// the three label chunks after it (one per category), HOT1, BUT1, and
// DAT1-DAT4 (Huffman string tables), each followed by its entries' picture
// chunks. Hotspot ids: 0 leave, 1 and 2 the list up and down, 3 and 4 the
// description up and down, 5 the title list.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"
#include "game/booth/records/records_categories.h"

struct RECORDS_ROW {
  int32_t m_Entry;
  char* m_pTitle;  // decoded once when the screen opens
};

struct RECORDS_SCREEN {
  BOOTH_TERMINAL* m_pBooth = nullptr;
  int32_t m_Category = 0;
  RECORDS_ROW* m_pRows = nullptr;  // the listed entries in entry order
  int32_t m_nRows = 0;
  int32_t m_Top = 0;         // 0 to rows - 5
  int32_t m_ListScroll = 0;  // pixels
  int32_t m_Step = 0;        // +2 or -2 while the list moves
  int32_t m_FramesLeft = 0;
  int32_t m_Chosen = -1;  // the chosen row
  SHAPE_FILE* m_pDescription = nullptr;
  int32_t m_DescriptionHeight = 0;
  int32_t m_Scroll = 0;
  SHAPE_FILE* m_pPicture = nullptr;
  int32_t m_Frame = 0;  // the animation's, 0-59
};

// Result 7-10 chooses category 0-3: form RECD entered, the panel opened,
// the listed entries' titles read.
RECORDS_SCREEN open_records_screen(BOOTH_TERMINAL* booth, int32_t result);
void records_screen_frame(RECORDS_SCREEN* s);
// Row r chosen: its fields, description, picture, and its story flags.
void choose_record(RECORDS_SCREEN* s, int32_t row);
void close_records_screen(RECORDS_SCREEN* s);
// The row a click on the title list at mouse y names with the given top
// row (it may lie outside the list).
int32_t records_row_at(int32_t top, int32_t mouse_y);
