// The public records (menu results 7-10): the titles of one archive's
// listed entries, and for the chosen entry its fields, a scrolling
// description, its picture and a small animation. Reading certain entries
// moves the story (records_categories.h).
#include "game/booth/records/records_screen.h"

#include <algorithm>

#include "engine/core/display.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_screens.h"
#include "game/booth/booth_text.h"
#include "game/booth/panel/booth_panel.h"
#include "game/flow/chunk_loads.h"
#include "game/state/game_state.h"

namespace {

constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");

// The values come from the order, 0 to 5, and are matched against the id update_booth_buttons
// returns, so reordering them would change what a click does.
enum RECORDS_ID : int32_t { ID_LEAVE = 0, ID_LIST_UP, ID_LIST_DOWN, ID_TEXT_UP, ID_TEXT_DOWN, ID_LIST };

constexpr int32_t LOADING_X = 462, LOADING_Y = 153;
// The list (screen): its area, rows and motion.
constexpr int32_t LIST_X0 = 65, LIST_Y0 = 100, LIST_X1 = 335, LIST_Y1 = 180;
// LIST_STEP * LIST_FRAMES must equal ROW_HEIGHT (2 * 8 = 16), so that one click scrolls the list
// by one whole row.
constexpr int32_t ROW_HEIGHT = 16, ROWS_SHOWN = 5, LIST_STEP = 2, LIST_FRAMES = 8;
constexpr int32_t LIST_CLICK_TOP = 65, LIST_CLICK_ROWS_ABOVE = 2;
// The animation's box and frames.
constexpr int32_t ANIMATION_X0 = 350, ANIMATION_Y0 = 105, ANIMATION_X1 = 426, ANIMATION_Y1 = 181;
// 60 ticks at 4 a shape show shapes 0 to 14, the 15 of a set; more ticks would run past the set.
constexpr int32_t ANIMATION_X = 355, ANIMATION_Y = 110, ANIMATION_TICKS = 60, TICKS_A_SHAPE = 4;
// The description: its area, the part it shows and its scroll.
constexpr int32_t TEXT_AREA_X0 = 65, TEXT_AREA_Y0 = 340, TEXT_AREA_X1 = 600, TEXT_AREA_Y1 = 440;
constexpr int32_t TEXT_CLIP_Y0 = 360;
constexpr int32_t TEXT_WIDTH = 520, TEXT_GRAB_WIDTH = 526, TEXT_LINE = 13, TEXT_END_MARGIN = 80;
// Fields and picture.
constexpr int32_t FIELD_X = 65, FIELD_WRAP_WIDTH = 270, FIELD_WRAP_LINE = 15, FIELD_WRAP_LINES = 2;
// One y for each string but the description: category 0 has 5 strings and uses four, category 2
// has 4 and uses three.
constexpr int32_t FIELDS_SHORT_Y[4] = {210, 240, 270, 300};      // categories 0 and 2
constexpr int32_t FIELDS_LONG_Y[5] = {203, 231, 259, 287, 315};  // categories 1 and 3
constexpr int32_t PICTURE_X = 370, PICTURE_Y = 125;

// DAT1-DAT4: the last letter is the low byte.
IFF_ID data_chunk(int32_t k) { return ves::make_id("DAT1") + IFF_ID(k); }

BOOTH_PANEL_VALUES panel(int32_t k) { return booth_panel_values(BOOTH_PANEL::RECD, k); }

const TEXT_FONT* ft12(const BOOTH_TERMINAL* booth) { return booth->m_pTextFonts[FONT_FT12]; }

void loading_frame(BOOTH_TERMINAL* booth, int32_t n) {
  draw_shape(&screen_canvas, booth->m_pSetA, RECORDS_LOADING_SHAPE + n, LOADING_X, LOADING_Y);
  draw_booth_cursor(booth);
}

// Reads string n of entry i from the current chunk, which must be the category's data chunk. In
// category 1, with 6 strings an entry, string 5 of entry 2 is number 17. The caller frees the
// text.
char* entry_string(BOOTH_TERMINAL* booth, const RECORDS_SCREEN* s, int32_t i, int32_t n) {
  const int32_t m = records_categories[s->m_Category].m_Strings;
  return iff_read_huffman_string(&booth->m_BoothFile, uint32_t(m * i + n));
}

void draw_field(BOOTH_TERMINAL* booth, const RECORDS_SCREEN* s, int32_t i, int32_t n, int32_t y, bool wrapped) {
  char* text = entry_string(booth, s, i, n);
  const uint8_t* map = booth->m_BoothColourMaps[MAP_PLAIN];
  if (wrapped)
    draw_wrapped_text(&screen_canvas, FIELD_X, y, ft12(booth), text, map, FIELD_WRAP_WIDTH, FIELD_WRAP_LINE,
                      FIELD_WRAP_LINES);
  else
    draw_text(&screen_canvas, FIELD_X, y, ft12(booth), text, map, ALIGN_LEFT);
  mem_free(text);
}

void draw_description(RECORDS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  restore_booth_rect(booth, TEXT_AREA_X0, TEXT_AREA_Y0, TEXT_AREA_X1, TEXT_AREA_Y1);
  // The area restored above starts 20 pixels higher than this clip, so text scrolled upwards is
  // cut at y 360.
  booth->m_Clip[0] = {&screen_bitmap, TEXT_AREA_X0, TEXT_CLIP_Y0, TEXT_AREA_X1, TEXT_AREA_Y1};
  // A scroll of 26 puts the description's top 26 pixels above the clip.
  if (s->m_pDescription) draw_shape(&booth->m_Clip[0], s->m_pDescription, 0, 0, -s->m_Scroll);
}

}  // namespace

void choose_record(RECORDS_SCREEN* s, int32_t row) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  IFF_FILE* file = &booth->m_BoothFile;
  const int32_t k = s->m_Category, i = s->m_pRows[row].m_Entry;
  const RECORDS_CATEGORY& c = records_categories[k];
  s->m_Chosen = row;
  // Strings and picture are both found from the data chunk, and an earlier choice has moved the
  // file on to a picture, so this search comes first.
  find_booth_chunk(booth, data_chunk(k));
  restore_booth_screen(booth);
  const int32_t fields = c.m_Strings - 1;
  for (int32_t n = 0; n < fields; ++n) {
    const bool short_rows = k == 0 || k == 2;
    draw_field(booth, s, i, n, short_rows ? FIELDS_SHORT_Y[n] : FIELDS_LONG_Y[n], k == 0 && n == 3);
  }
  char* text = entry_string(booth, s, i, fields);
  mem_free(s->m_pDescription);
  s->m_pDescription = grab_wrapped_text(booth, text, TEXT_WIDTH, TEXT_GRAB_WIDTH, TEXT_LINE,
                                        "Public record text buffer - Memory error", &s->m_DescriptionHeight);
  mem_free(text);
  s->m_Scroll = 0;
  draw_description(s);
  mem_free(s->m_pPicture);
  s->m_pPicture = nullptr;
  // The pictures follow the data chunk in entry order, so entry 0 takes one skip. Unlisted entries
  // have pictures too, hence the count by i and not by row.
  for (int32_t step = 0; step <= i; ++step) file->iff_skip_chunk();
  s->m_pPicture = ves::load_lz_shape_set(file);
  draw_shape(&screen_canvas, s->m_pPicture, 0, PICTURE_X, PICTURE_Y);
  read_story_entry(k, i);
}

RECORDS_SCREEN open_records_screen(BOOTH_TERMINAL* booth, int32_t result) {
  RECORDS_SCREEN s;
  s.m_pBooth = booth;
  // Results 7 to 10 give categories 0 to 3; others are pulled to the nearer end, which keeps the
  // table index in range.
  s.m_Category = std::clamp(result - RECORDS_FIRST_RESULT, 0, RECORDS_CATEGORY_COUNT - 1);
  const RECORDS_CATEGORY& c = records_categories[s.m_Category];
  const BOOTH_PANEL_VALUES v = panel(s.m_Category);
  enter_booth_form(booth, v.m_FormA);
  // One allocation serves as both sets, so close_records_screen frees it once.
  booth->m_pSetA = booth->m_pSetB = load_booth_shapes(booth, ID_SHP1);
  open_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  draw_booth_buttons(booth);
  loading_frame(booth, 0);
  find_booth_chunk(booth, data_chunk(s.m_Category));
  loading_frame(booth, 1);
  s.m_pRows = static_cast<RECORDS_ROW*>(mem_alloc(sizeof(RECORDS_ROW) * size_t(c.m_Entries)));
  // A row keeps its entry number because unlisted entries leave gaps: with only flags 365 and 367
  // set, category 0 has rows 0 and 1 for entries 0 and 2.
  for (int32_t i = 0; i < c.m_Entries; ++i)
    if (test_gameflow_flag(c.m_FirstFlag + i)) s.m_pRows[s.m_nRows++] = {i, entry_string(booth, &s, i, 0)};
  loading_frame(booth, 2);
  loading_frame(booth, 3);
  booth->m_Input.m_CursorFrame = 0;
  // An exit still set from before would end the loop in records_screen ahead of its first frame.
  booth->m_Exit = 0;
  return s;
}

void records_screen_frame(RECORDS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  read_booth_input(booth);
  const int32_t id = update_booth_buttons(booth);
  if (id != -1 && booth->m_Input.m_Pressed) {
    switch (id) {
      case ID_LEAVE:
        booth->m_Exit = 1;
        break;
      case ID_LIST_UP:
        // m_Top changes at once while the pixels follow over eight frames. Clicks during that
        // motion are ignored, so the scroll comes to rest at 16 * m_Top.
        if (s->m_FramesLeft == 0 && s->m_Top > 0) s->m_Top -= 1, s->m_Step = -LIST_STEP, s->m_FramesLeft = LIST_FRAMES;
        break;
      case ID_LIST_DOWN:
        // With 7 rows the top goes up to 2; with five or fewer the list does not move.
        if (s->m_FramesLeft == 0 && s->m_Top < s->m_nRows - ROWS_SHOWN)
          s->m_Top += 1, s->m_Step = LIST_STEP, s->m_FramesLeft = LIST_FRAMES;
        break;
      case ID_TEXT_UP:
      case ID_TEXT_DOWN:
        if (s->m_Chosen != -1)
          s->m_Scroll = step_description_scroll(s->m_Scroll, s->m_DescriptionHeight, TEXT_END_MARGIN, id == ID_TEXT_DOWN);
        draw_description(s);
        break;
      case ID_LIST: {
        const int32_t row = records_row_at(s->m_Top, booth->m_Input.m_MouseY);
        // A click on the chosen row is ignored, so it neither reloads the picture nor resets the
        // description's scroll.
        if (row != s->m_Chosen && row >= 0 && row < s->m_nRows) choose_record(s, row);
        break;
      }
      default:
        break;
    }
  }
  if (s->m_FramesLeft > 0) {
    s->m_FramesLeft -= 1;
    s->m_ListScroll = std::max(s->m_ListScroll + s->m_Step, 0);
  }
  restore_booth_rect(booth, LIST_X0, LIST_Y0, LIST_X1, LIST_Y1);
  CANVAS& clip = booth->m_Clip[1];
  clip = {&screen_bitmap, LIST_X0, LIST_Y0, LIST_X1, LIST_Y1};
  // All rows are drawn and the clip drops those outside. At a scroll of 32, row 2 stands at the
  // top.
  for (int32_t j = 0; j < s->m_nRows; ++j)
    draw_text(&clip, 0, ROW_HEIGHT * j - s->m_ListScroll, ft12(booth), s->m_pRows[j].m_pTitle,
              booth->m_BoothColourMaps[j == s->m_Chosen ? MAP_HIGHLIGHT : MAP_PLAIN], ALIGN_LEFT);
  restore_booth_rect(booth, ANIMATION_X0, ANIMATION_Y0, ANIMATION_X1, ANIMATION_Y1);
  if (s->m_Chosen != -1) {
    const int32_t base = records_animation_base(s->m_Category, s->m_pRows[s->m_Chosen].m_Entry);
    draw_shape(&screen_canvas, booth->m_pSetA, base + s->m_Frame / TICKS_A_SHAPE, ANIMATION_X, ANIMATION_Y);
    s->m_Frame = (s->m_Frame + 1) % ANIMATION_TICKS;
  }
  draw_booth_buttons(booth);
  draw_booth_cursor(booth);
}

void close_records_screen(RECORDS_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  // The closing animation still draws from the shape sets, so it runs before they are freed.
  close_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, panel(s->m_Category));
  mem_free(s->m_pDescription);
  mem_free(s->m_pPicture);
  for (int32_t j = 0; j < s->m_nRows; ++j) mem_free(s->m_pRows[j].m_pTitle);
  mem_free(s->m_pRows);
  *s = RECORDS_SCREEN{};
  mem_free(booth->m_pSetA);
  booth->m_pSetA = booth->m_pSetB = nullptr;
  booth->m_BoothFile.iff_leave_form();
}

// With top 3 and the mouse at y 120, 55 / 16 gives 3, and 3 + 3 - 2 is row 4. The result can be
// negative or past the last row, so the caller checks it.
int32_t records_row_at(int32_t top, int32_t mouse_y) {
  return top + (mouse_y - LIST_CLICK_TOP) / ROW_HEIGHT - LIST_CLICK_ROWS_ABOVE;
}

void records_screen(BOOTH_TERMINAL* booth, int32_t result) {
  RECORDS_SCREEN s = open_records_screen(booth, result);
  while (!booth->m_Exit) records_screen_frame(&s);
  close_records_screen(&s);
}
