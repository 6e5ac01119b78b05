// op_choice_scene: a question with two answers in bands at the top and the
// bottom of the screen, each spoken when it is selected; the arrow keys and
// the pointer choose, Enter or a click answers, and the answer's script
// runs.
//
// ISETS.IFF holds a member a location (gamevar 16, 0-8); in it FORM TORF
// holds a FORM a choice scene named by its id as "%04u", with its INIT
// script, its SPCH sound bank (entry 0 speaks the first answer, entry 1 the
// second) and FORMs TRUE and FALS, each with TEXT (an index into the label
// texts) and CODE (the answer's script).
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/game_objects.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/scenes/game_fonts.h"
#include "game/scenes/scene_member.h"
#include "game/script/script.h"
#include "game/script/script_interpreter.h"
#include "game/script/script_ops.h"
#include "game/state/game_state.h"

namespace {

constexpr const char* CHOICE_MEMBERS[] = {"HERM_TF.IFF", "CRIUS_TF.IFF", "ANHUR_TF.IFF",
                                          "HADE_TF.IFF", "HEPH_TF.IFF",  "BEX_TF.IFF",
                                          "JANU_TF.IFF", "KARA_TF.IFF",  "KAPP_TF.IFF"};
constexpr int32_t CHOICE_LOCATIONS = int32_t(sizeof CHOICE_MEMBERS / sizeof CHOICE_MEMBERS[0]);

constexpr IFF_ID ID_TORF = ves::make_id("TORF");
constexpr IFF_ID ID_INIT = ves::make_id("INIT");
constexpr IFF_ID ID_SPCH = ves::make_id("SPCH");
constexpr IFF_ID ID_TRUE = ves::make_id("TRUE");
constexpr IFF_ID ID_FALS = ves::make_id("FALS");
constexpr IFF_ID ID_TEXT = ves::make_id("TEXT");
constexpr IFF_ID ID_CODE = ves::make_id("CODE");

constexpr int32_t ANSWER_TEXT_SIZE = 200;  // 199 characters and the NUL

// The bands (screen rows, inclusive) and the rows widened after drawing,
// one more than each band.
constexpr int32_t TOP_BAND = 25, BOTTOM_BAND = 400, BAND_ROWS = 40, WIDENED_ROWS = 41;
// The middle half of each row that the widening doubles across the screen.
constexpr int32_t WIDEN_FROM = 160, WIDEN_WIDTH = 320;
constexpr int32_t TEXT_X = 320;

constexpr uint8_t SELECTED_COLOUR = 254, OTHER_COLOUR = 253;
constexpr uint8_t GREY[3] = {32, 32, 32}, WHITE[3] = {63, 63, 63};

constexpr int16_t POINTER_X = 0, POINTER_Y = 100;
constexpr int32_t POINTER_STEP = 20;  // pixels the pointer moves to change the answer
constexpr int32_t SCAN_ENTER = 28, SCAN_UP = 200, SCAN_DOWN = 208;
constexpr int32_t SPEECH_VOLUME = 127, SPEECH_LOOPS = 1, SPEECH_PAN = 64;

struct ANSWER {
  char m_Text[ANSWER_TEXT_SIZE] = {};
  uint8_t* m_pCode = nullptr;
};

struct CHOICE_SCREEN {
  CANVAS m_Bands[2];
  uint8_t m_Map[256];
  ANSWER m_Answers[2];
  int32_t m_Selected = 0;
  SOUND_BANK m_Speech;
  int32_t m_Voice = -1;
};

// The choice scene whose member is open on the ISETS.IFF reader, -1 none.
int32_t open_choice = -1;

// Holds open_choice while the member is open.
struct OPEN_CHOICE {
  explicit OPEN_CHOICE(int32_t id) { open_choice = id; }
  ~OPEN_CHOICE() { open_choice = -1; }
  OPEN_CHOICE(const OPEN_CHOICE&) = delete;
  OPEN_CHOICE& operator=(const OPEN_CHOICE&) = delete;
};

CANVAS rows(int32_t top, int32_t count) {
  return CANVAS{&screen_bitmap, 0, top, SCREEN_WIDTH - 1, top + count - 1};
}

void clear_bands(CHOICE_SCREEN& s) {
  for (const CANVAS& band : s.m_Bands) fill_canvas(&band, 0);
}

void require_form(IFF_FILE* file, IFF_ID type) {
  if (!file->iff_find_form(type, iff_form_from_start())) fatal_error("ID_%s not found\n", iff_id_text(type).text);
}

void read_answer(IFF_FILE* file, IFF_ID form, ANSWER& answer, uint16_t token) {
  require_form(file, form);
  ves::require_chunk(file, ID_TEXT);
  const uint16_t text = file->iff_read_u16();
  // The index comes from data and names a text of the table.
  if (text >= text_table_count(label_texts))
    fatal_error("Script token 0x%04X: choice text %u past the label texts (%u)", token, text,
                text_table_count(label_texts));
  std::snprintf(answer.m_Text, sizeof answer.m_Text, "%s", label_text(text));
  ves::require_chunk(file, ID_CODE);
  answer.m_pCode = load_script_chunk(file);
  file->iff_leave_form();
}

// Each row's middle 320 pixels doubled across all 640.
void widen_rows(int32_t top, int32_t count) {
  uint8_t middle[WIDEN_WIDTH];
  for (int32_t y = top; y < top + count; ++y) {
    uint8_t* row = FRAME_BUFFER + size_t(y) * SCREEN_WIDTH;
    std::memcpy(middle, row + WIDEN_FROM, sizeof middle);
    for (int32_t i = 0; i < WIDEN_WIDTH; ++i) row[2 * i] = row[2 * i + 1] = middle[i];
  }
}

void draw_answers(CHOICE_SCREEN& s) {
  clear_bands(s);
  for (int32_t k = 0; k < 2; ++k) {
    s.m_Map[1] = k == s.m_Selected ? SELECTED_COLOUR : OTHER_COLOUR;
    draw_text(&s.m_Bands[k], TEXT_X, 0, game_font_2, s.m_Answers[k].m_Text, s.m_Map, ALIGN_CENTRE);
  }
  widen_rows(TOP_BAND, WIDENED_ROWS);
  widen_rows(BOTTOM_BAND, WIDENED_ROWS);
  // A rectangle is presented without its bottom row.
  const CANVAS top = rows(TOP_BAND, WIDENED_ROWS), bottom = rows(BOTTOM_BAND, WIDENED_ROWS);
  present_rect(&top);
  present_rect(&bottom);
}

void speak(CHOICE_SCREEN& s, int32_t answer) {
  s.m_Voice = play_sound(&s.m_Speech, answer, SPEECH_VOLUME, SPEECH_LOOPS, SPEECH_PAN, no_pitch_shift());
}

void end_speech(CHOICE_SCREEN& s) {
  if (s.m_Voice >= 0) stop_voice(s.m_Voice);
}

void select_first(CHOICE_SCREEN& s) {
  s.m_Selected = 0;
  end_speech(s);
  speak(s, 0);
  draw_answers(s);
}

void select_second(CHOICE_SCREEN& s) {
  s.m_Selected = 1;
  speak(s, 1);
  draw_answers(s);
}

// Until Enter or a click; the arrows and the pointer only change the answer.
void choose(CHOICE_SCREEN& s) {
  int32_t remembered_y = POINTER_Y;
  for (;;) {
    wait_vblanks(1);
    int16_t x, y, left, right;
    mouse_position(&x, &y);
    if (key_pressed(SCAN_UP, KEY_PLAIN, 0) && s.m_Selected == 1) select_first(s);
    if (key_pressed(SCAN_DOWN, KEY_PLAIN, 0) && s.m_Selected == 0) select_second(s);
    if (y < remembered_y - POINTER_STEP) {
      remembered_y = y;
      if (s.m_Selected == 1) select_first(s);
    }
    if (y > remembered_y + POINTER_STEP) {
      remembered_y = y;
      if (s.m_Selected == 0) select_second(s);
    }
    mouse_clicks(&left, &right);
    if (key_pressed(SCAN_ENTER, KEY_PLAIN, KEY_EDGE) || left) return;
  }
}

}  // namespace

int32_t op_choice_scene(SCRIPT_CURSOR& c) {
  const uint16_t id = c.next_word();
  // A choice scene from another's INIT would reopen the member on the one
  // reader under the outer scene's forms and end with a false missing form.
  if (open_choice >= 0)
    fatal_error("Script token 0x%04X: choice scene %04u opened by the INIT of choice scene %04d", c.m_Token, id,
                open_choice);
  CHOICE_SCREEN s;
  for (int32_t i = 0; i < 256; ++i) s.m_Map[i] = uint8_t(i);
  s.m_Map[0] = 255;
  s.m_Map[255] = 0;
  s.m_Bands[0] = rows(TOP_BAND, BAND_ROWS);
  s.m_Bands[1] = rows(BOTTOM_BAND, BAND_ROWS);
  clear_bands(s);

  // The location picks the member among the nine there are.
  const int32_t location = gamevars[GAMEVAR_LOCATION];
  if (location < 0 || location >= CHOICE_LOCATIONS) fatal_error("No choice scenes at location %d", location);
  IFF_FILE* file = &isets_reader;
  std::optional<OPEN_CHOICE> member_open(std::in_place, id);
  file->iff_open(CHOICE_MEMBERS[location], "rb", 1);
  if (!file->iff_find_form(ID_TORF, iff_form_from_start())) fatal_error("ID_TORF not found\n");
  if (!file->iff_find_form(iff_number_id(id), iff_form_from_start())) fatal_error("Interactive Movie ID not found");
  ves::require_chunk(file, ID_INIT);
  uint8_t* init = load_script_chunk(file);
  ves::require_chunk(file, ID_SPCH);
  if (file->m_ChunkSize > 0) {
    s.m_Speech.m_pData = static_cast<const uint8_t*>(file->iff_load_chunk());
    s.m_Speech.m_Size = uint32_t(file->m_ChunkSize);
  }

  clear_bands(s);
  run_script(init);
  read_answer(file, ID_TRUE, s.m_Answers[0], c.m_Token);
  read_answer(file, ID_FALS, s.m_Answers[1], c.m_Token);

  make_cd_current();
  s.m_Selected = 0;
  mouse_warp(POINTER_X, POINTER_Y);
  speak(s, 0);
  set_palette_entry(OTHER_COLOUR, GREY);
  set_palette_entry(SELECTED_COLOUR, WHITE);
  present_frame_vsync();
  draw_answers(s);
  choose(s);

  clear_front_surface();
  clear_surface(back_buffer.load());
  clear_bands(s);
  end_speech(s);
  mem_free(const_cast<uint8_t*>(s.m_Speech.m_pData));
  mem_free(init);
  file->iff_close();
  member_open.reset();
  run_script(s.m_Answers[s.m_Selected].m_pCode);
  mem_free(s.m_Answers[0].m_pCode);
  mem_free(s.m_Answers[1].m_pCode);
  ++redraw_request_flag;
  return 0;
}
