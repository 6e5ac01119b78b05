// The message boxes: the pad opens on its MESS form, the display area opens
// in four frames, the text and the answer buttons are drawn, and the box
// waits for the exit ring or a button, then closes in five frames.
#include "game/pad/pad_message.h"

#include "engine/core/display.h"
#include "engine/core/vblank.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/pad/pad.h"
#include "game/script/mission_script.h"
#include "game/state/missions.h"

namespace {

using ves::make_id;

constexpr IFF_ID ID_MESS = make_id("MESS");
// MESS shapes: 0 the closed display area, 1-4 its opening frames.
constexpr int32_t MESS_OPEN = 4;
constexpr int32_t STEP_VBLANKS = 5;
constexpr int32_t TEXT_WIDTH = 400, TEXT_STEP = 15;
constexpr int32_t GAME_MESSAGE_TEXT = 560, GAME_X = 120, GAME_Y = 120, GAME_LINES = 10;
constexpr int32_t MISSION_X = 120, MISSION_Y = 100, MISSION_LINES = 40;
constexpr int32_t FIRST_RANDOM_SLOT = 2;

// The answer buttons: label, shape and box (pad coordinates, inclusive).
struct ANSWER_BUTTON {
  int32_t text, text_x, shape_x;
  int32_t x0, x1;
};
constexpr ANSWER_BUTTON ANSWER_BUTTONS[2] = {{0, 206, 190, 132, 150}, {1, 406, 390, 332, 350}};
constexpr int32_t ANSWER_TEXT_Y = 290, ANSWER_SHAPE_Y = 293, ANSWER_Y0 = 267, ANSWER_Y1 = 285;

void box_frame(PAD* pad, int32_t shape) {
  poll_pad_input(pad);
  draw_shape(&screen_canvas, pad->m_pFormShapes, shape, PAD_LEFT, PAD_TOP);
  redraw_pad_frame(pad);
  wait_vblanks(STEP_VBLANKS);
}

void open_box(PAD* pad) {
  load_pad(pad);
  pad_enter_form(pad, ID_MESS);
  pad_load_form_shapes(pad);
  pad_sound(pad, PAD_SOUND_OPEN);
  for (int32_t i = 1; i <= MESS_OPEN; ++i) box_frame(pad, i);
}

void close_box(PAD* pad) {
  for (int32_t j = 0; j <= MESS_OPEN; ++j) box_frame(pad, MESS_OPEN - j);
  pad_free_form_shapes(pad);
  pad->m_File.iff_leave_form();
  unload_pad(pad);
}

void draw_box_text(PAD* pad, const char* text, int32_t x, int32_t y, int32_t lines) {
  draw_wrapped_text(&screen_canvas, x, y, pad->m_pFont[1], text, pad->m_ColourMaps[PAD_MAP_NORMAL], TEXT_WIDTH,
                    TEXT_STEP, lines);
}

void draw_answer_buttons(PAD* pad) {
  for (const ANSWER_BUTTON& b : ANSWER_BUTTONS) {
    pad_text(pad, &screen_canvas, b.text_x, ANSWER_TEXT_Y, game_text(b.text), PAD_MAP_DIM);
    draw_shape(&screen_canvas, pad->m_pStandardShapes, STD_PUSH_BUTTON, b.shape_x, ANSWER_SHAPE_Y);
  }
}

// Waits for the exit ring (0) or, with buttons, an answer button (1 or 2).
int32_t wait_for_answer(PAD* pad, int32_t buttons) {
  if (buttons) draw_answer_buttons(pad);
  for (;;) {
    poll_pad_input(pad);
    if (pad->m_ButtonDown) {
      if (pad_exit_hit(pad)) {
        press_pad_exit(pad);
        return 0;
      }
      const int32_t answer = buttons ? pad_answer_button(pad->m_PointerX, pad->m_PointerY) : 0;
      if (answer) return answer;
    }
    redraw_pad_frame(pad);
  }
}

}  // namespace

int32_t pad_answer_button(int32_t x, int32_t y) {
  if (y < ANSWER_Y0 || y > ANSWER_Y1) return 0;
  for (int32_t i = 0; i < 2; ++i)
    if (x >= ANSWER_BUTTONS[i].x0 && x <= ANSWER_BUTTONS[i].x1) return i + 1;
  return 0;
}

int32_t pad_message(PAD* pad, int32_t n, int32_t buttons) {
  open_box(pad);
  draw_box_text(pad, game_text(GAME_MESSAGE_TEXT + n), GAME_X, GAME_Y, GAME_LINES);
  const int32_t answer = wait_for_answer(pad, buttons);
  close_box(pad);
  return answer == 1 ? 1 : 0;
}

void pad_mission_message(PAD* pad, int32_t n, int32_t t, int32_t slot, int32_t buttons) {
  open_box(pad);
  char* text = get_mission_text(n, t, slot >= FIRST_RANDOM_SLOT ? 1 : 0);
  draw_box_text(pad, text, MISSION_X, MISSION_Y, MISSION_LINES);
  mem_free(text);
  const int32_t answer = wait_for_answer(pad, buttons);
  close_box(pad);
  if (!buttons) return;
  // Evaluated once the box has closed: an outcome the evaluation shows opens
  // a box on this same pad, which must not be loaded then.
  mission_slots[slot].m_Answer = answer == 1 ? MISSION_ANSWER_YES : answer == 2 ? MISSION_ANSWER_NO : 0;
  evaluate_mission_slot(slot);
}
