// The flight's message screen: a mission message that arrived in flight,
// and the pilot's yes or no when it asks a question.
#include "space/screens/mail_screen.h"

#include "engine/core/display.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/script/mission_script.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "space/screens/screen_frame.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t MAIL_TITLE = 88;
constexpr int32_t YES_TEXT = 0, NO_TEXT = 1;
// wait_for_choice returns 0 for no answer, so neither of these may become 0.
constexpr int32_t ANSWER_YES = 3, ANSWER_NO = 4;
// Messages of mission slots from 2 up ask get_mission_text for the other kind of text, by passing
// 1 instead of 0.
constexpr int32_t FIRST_RANDOM_SLOT = 2;
constexpr int32_t TEXT_X = 40, TEXT_Y = 30, TEXT_WIDTH = 560, TEXT_STEP = 15, TEXT_LINES = 40;
constexpr int32_t MESSAGE_SIZE = 4096;
constexpr int32_t YES_BUTTON_Y = 413;

enum MAIL_BOX_ID : int32_t { BOX_YES, BOX_NO, MAIL_BOX_COUNT };
// Screen coordinates, inclusive. With no question only the lower one acts,
// as the leave button.
constexpr SCREEN_BOX MAIL_BOXES[MAIL_BOX_COUNT] = {{581, 414, 607, 427}, LEAVE_BOX};

// The kind of text follows the message's own slot number, but the parameters come from the slot
// mail_screen settled on: a message with slot -1 is read with kind 0 and filled from slot 0. The
// text fetched is freed here once it is drawn.
void draw_message(const SPACE_WORLD* world, const MAIL_SLOT& mail, int32_t mission) {
  char* text = get_mission_text(mail.m_Script, mail.m_Text, mail.m_MissionSlot >= FIRST_RANDOM_SLOT ? 1 : 0);
  // Static, so the 4096 bytes stay off the stack; each call overwrites the last message.
  static char expanded[MESSAGE_SIZE];
  expand_mission_text(expanded, sizeof expanded, text ? text : "", mission_slots[mission].m_Params);
  if (const TEXT_FONT* f = world->m_pFonts[0])
    draw_wrapped_text(&screen_canvas, TEXT_X, TEXT_Y, f, expanded, world->m_TextColours, TEXT_WIDTH, TEXT_STEP, TEXT_LINES);
  mem_free(text);
}

// The answer given, or 0 when the pilot left without one.
int32_t wait_for_choice(ScreenPointer& pointer, bool question) {
  // With a question, Escape is not looked at, so one of the two buttons has to be clicked. Without
  // one, the lower box and Escape both leave.
  for (;;) {
    int16_t x, y, left, right;
    mouse_position(&x, &y);
    mouse_clicks(&left, &right);
    if (left && question) {
      if (in_box(MAIL_BOXES[BOX_YES], x, y)) {
        screen_click();
        return ANSWER_YES;
      }
      if (in_box(MAIL_BOXES[BOX_NO], x, y)) {
        screen_click();
        return ANSWER_NO;
      }
    }
    if (!question) {
      if (left && in_box(MAIL_BOXES[BOX_NO], x, y)) {
        screen_click();
        return 0;
      }
      if (key_pressed(SCAN_ESCAPE, 0, 0)) return 0;
    }
    pointer.show(x, y);
  }
}

}  // namespace

void mail_screen(SPACE_WORLD* world, int32_t slot) {
  // An invalid slot returns before the pointer is taken or the screen cleared.
  if (slot < 0 || slot >= MAIL_SLOT_COUNT) return;
  ScreenPointer pointer(world);
  if (!pointer.taken()) return;
  const MAIL_SLOT& mail = mail_slots[slot];
  // A message of a slot outside the missions is shown against slot 0.
  const int32_t mission = mail.m_MissionSlot >= 0 && mail.m_MissionSlot < MISSION_SLOT_COUNT ? mail.m_MissionSlot : 0;
  // A non-zero answer field in the message marks it as a question; the pilot's reply goes to the
  // mission slot's field instead.
  const bool question = mail.m_Answer != 0;
  clear_whole_screen();
  draw_screen_frame(world, MAIL_TITLE);
  draw_message(world, mail, mission);
  if (question) {
    draw_screen_button(world, LEAVE_BUTTON_X, YES_BUTTON_Y, game_text(YES_TEXT));
    draw_screen_button(world, LEAVE_BUTTON_X, LEAVE_BUTTON_Y, game_text(NO_TEXT));
  } else {
    draw_screen_button(world, LEAVE_BUTTON_X, LEAVE_BUTTON_Y, game_text(LEAVE_TEXT));
  }
  const int32_t answer = wait_for_choice(pointer, question);
  if (question && answer != 0) {
    mission_slots[mission].m_Answer = answer;
    // The answer is stored first, so that the evaluation finds it in the slot.
    evaluate_mission_slot(mission);
  }
  leave_flight_screen();
}
