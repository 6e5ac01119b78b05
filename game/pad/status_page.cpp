// The status page: the current objective (a running mission's first text or
// the story text of GAMEFLOW.IFF), the count of objectives, the player's
// worth in its four parts and their total, the rank title and the kills.
#include "engine/core/display.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/texts/story_texts.h"
#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"
#include "game/pad/value_sums.h"
#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t STATUS_BACKGROUND = 1;  // SCRN shape
// Sources 0-4 are also indexes into mission_slots.
constexpr int32_t MESSAGE_SOURCES = 5;
constexpr int32_t OBJECTIVE_TEXT = 1;  // a mission's text that names its objective
constexpr int32_t FIRST_RANDOM_SLOT = 2;
constexpr int32_t MESSAGE_X = 110, MESSAGE_Y = 108, MESSAGE_WIDTH = 250, MESSAGE_STEP = 14, MESSAGE_LINES = 20;
constexpr int32_t MESSAGE_BUFFER_SIZE = 4096;
constexpr int32_t OBJECTIVES_TEXT = 631, OBJECTIVES_X = 118, OBJECTIVES_Y = 315;
constexpr int32_t VALUES_X = 539, VALUES_Y = 110, VALUES_STEP = 14;
constexpr int32_t RANK_X = 387, RANK_Y = 227, KILLS_Y = 289;
constexpr int32_t NEXT_LABEL_TEXT = 559, NEXT_LABEL_X = 136, NEXT_LABEL_Y = 335;
constexpr int32_t NEXT_BUTTON_X = 120, NEXT_BUTTON_Y = 338;
// The next-message box in pad coordinates, inclusive.
constexpr int32_t NEXT_BOX_X0 = 56, NEXT_BOX_X1 = 74, NEXT_BOX_Y0 = 315, NEXT_BOX_Y1 = 333;

bool running(int32_t slot) { return mission_slots[slot].m_State == MISSION_RUNNING; }

// The last argument is 0 for slots 0 and 1 and 1 from slot 2 on. The text returned is freed by
// draw_status_page.
char* objective_text(int32_t slot) {
  return get_mission_text(mission_slots[slot].m_ScriptNumber, OBJECTIVE_TEXT, slot >= FIRST_RANDOM_SLOT ? 1 : 0);
}

// Source k's message, or null when it has none.
char* message_of(int32_t k) {
  // A running mission comes first; the story texts only stand in for a slot that has none running.
  if (running(k)) return objective_text(k);
  if (k == 0) return story_text(gamevars[GAMEVAR_STORY_TEXT]);
  // A story objective of -1 means there is none, and the source is passed over.
  if (k == STORY_MISSION_SLOT && gamevars[GAMEVAR_STORY_OBJECTIVE] != -1)
    return story_text(gamevars[GAMEVAR_STORY_OBJECTIVE]);
  return nullptr;
}

}  // namespace

// Takes turns through the sources, starting where the last call stopped. With m_MessageIndex at 3
// and only source 0 holding a message, it tries 3, 4 and 0, then leaves the index at 1. The caller
// frees the text.
char* next_status_message(PAD* pad, int32_t* slot) {
  // Source 0 always has a message, so at most five tries are made.
  for (int32_t tries = 0; tries < MESSAGE_SOURCES; ++tries) {
    const int32_t k = pad->m_MessageIndex;
    pad->m_MessageIndex = (k + 1) % MESSAGE_SOURCES;
    if (char* text = message_of(k)) {
      *slot = k;
      return text;
    }
  }
  *slot = 0;
  return nullptr;
}

bool in_next_message_box(int32_t x, int32_t y) {
  return x >= NEXT_BOX_X0 && x <= NEXT_BOX_X1 && y >= NEXT_BOX_Y0 && y <= NEXT_BOX_Y1;
}

// Builds the page in the back buffer and shows it with the wipe. The file must already stand at
// this page's text chunk, as draw_pad_page leaves it. Every call moves on to the next message.
void draw_status_page(PAD* pad) {
  const CANVAS* back = &pad->m_BackCanvas;
  int32_t slot = 0;
  char* message = next_status_message(pad, &slot);
  draw_shape(back, pad->m_pFormShapes, STATUS_BACKGROUND, PAD_LEFT, PAD_TOP);
  draw_pad_text_list(pad, back);

  char expanded[MESSAGE_BUFFER_SIZE];
  // The slot's parameters go with the message, so slot must be the source it came from; a null
  // message draws as empty text.
  expand_mission_text(expanded, sizeof expanded, message ? message : "", mission_slots[slot].m_Params);
  draw_wrapped_text(back, MESSAGE_X, MESSAGE_Y, pad->m_pFont[1], expanded, pad->m_ColourMaps[PAD_MAP_DIM],
                    MESSAGE_WIDTH, MESSAGE_STEP, MESSAGE_LINES);

  char count[NUMBER_TEXT_SIZE];
  format_number(count, count_active_missions());
  std::snprintf(pad->m_TextBuffer, sizeof pad->m_TextBuffer, "%s%s", game_text(OBJECTIVES_TEXT), count);
  pad_text(pad, back, OBJECTIVES_X, OBJECTIVES_Y, pad->m_TextBuffer, PAD_MAP_NORMAL);

  // In the order of the printed rows, y 110 to 166 in steps of 14, the total last.
  const int32_t values[] = {player_state.m_Credits, cargo_value(), ship_value(), equipment_value(), worth_total()};
  for (int32_t i = 0; i < 5; ++i)
    pad_number(pad, back, VALUES_X, VALUES_Y + i * VALUES_STEP, values[i], PAD_MAP_DIM, ALIGN_RIGHT);
  pad_text(pad, back, RANK_X, RANK_Y, game_text(rank_title_text(player_state.m_Kills)), PAD_MAP_DIM);
  pad_number(pad, back, RANK_X, KILLS_Y, player_state.m_Kills, PAD_MAP_DIM);
  pad_text(pad, back, NEXT_LABEL_X, NEXT_LABEL_Y, game_text(NEXT_LABEL_TEXT), PAD_MAP_DIM);
  draw_shape(back, pad->m_pStandardShapes, STD_PUSH_BUTTON, NEXT_BUTTON_X, NEXT_BUTTON_Y);
  wipe_pad_down(pad);
  // Freed only here, after its expanded copy has been drawn.
  mem_free(message);
}

// Returning PAGE_STATUS makes run_pad draw this page again, and that is how a click in the box
// brings up the next message. A click that changes the page is answered first.
int32_t run_status_page(PAD* pad) {
  for (;;) {
    poll_pad_input(pad);
    if (pad->m_ButtonDown) {
      const int32_t next = pad_page_click(pad, PAGE_STATUS);
      if (next != PAGE_STATUS) return next;
      if (in_next_message_box(pad->m_PointerX, pad->m_PointerY)) {
        pad_click_sound(pad);
        return PAGE_STATUS;
      }
    }
    redraw_pad_frame(pad);
  }
}
