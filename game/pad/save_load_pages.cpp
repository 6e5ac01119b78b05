// The save and load pages: the ten slots by number and name, a name typed
// into the selected slot and saved under it, or a slot loaded and the scene
// reloaded when the pad closes. A save or a load that fails is said on the
// pad and changes nothing.
#include <cstring>
#include <strings.h>

#include "engine/core/disc_prompt.h"
#include "engine/core/display.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/input/input.h"
#include "game/flow/game_thread.h"
#include "game/flow/texts/game_texts.h"
#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"
#include "game/state/saved_games.h"

namespace {

constexpr int32_t SLOTS_BACKGROUND = 5;  // SCRN shape
constexpr int32_t TITLE_TEXT[2] = {502, 503}, TITLE_X = 190, TITLE_Y = 68;
constexpr int32_t NUMBER_X = 160, NAME_X = 190, SLOTS_Y = 104, SLOT_STEP = 23;
constexpr int32_t EMPTY_TEXT = 12;
constexpr int32_t BUTTON_TEXT[2] = {62, 61}, BUTTON_TEXT_X = 300, BUTTON_TEXT_Y = 344;
constexpr int32_t BUTTON_SHAPE_X = 280, BUTTON_SHAPE_Y = 347;
constexpr int32_t NOTE_X = 320, NOTE_Y = 345, NOTE_FRAMES = 40;
constexpr int32_t SAVED_TEXT = 629, CANCELLED_TEXT = 630;
constexpr int32_t NOT_SAVED_TEXT = 680, NOT_LOADED_TEXT = 681;
constexpr int32_t PRESSED_X = 479, PRESSED_Y = 284;
constexpr int32_t SELECT_FRAMES = 20;
constexpr int32_t NAME_ROOM = 20;  // characters typed into a name
constexpr int32_t SCAN_ENTER = 28;

// The boxes in pad coordinates, inclusive: the slots of each mode, rows of
// 23 from their top - 1, and the Save or Load button.
struct SLOT_BOX {
  int32_t y0, y1;
};
constexpr int32_t SLOTS_X0 = 101, SLOTS_X1 = 399;
constexpr SLOT_BOX SLOT_BOXES[2] = {{82, 310}, {86, 314}};
constexpr int32_t BUTTON_X0 = 211, BUTTON_X1 = 309, BUTTON_Y0 = 326, BUTTON_Y1 = 347;

bool is_empty_word(const char* name) { return strcasecmp(name, "EMPTY") == 0; }

// A note under the list (first font) for 40 pad frames.
void show_note(PAD* pad, int32_t text, int32_t map) {
  draw_text(&screen_canvas, NOTE_X, NOTE_Y, pad->m_pFont[0], game_text(text), pad->m_ColourMaps[map], ALIGN_CENTRE);
  for (int32_t i = 0; i < NOTE_FRAMES; ++i) pad_frame(pad);
}

bool clicked_slot(const PAD* pad, int32_t mode, int32_t* slot) {
  *slot = save_slot_hit(mode, pad->m_PointerX, pad->m_PointerY);
  return pad->m_ButtonDown && *slot >= 0;
}

bool clicked_button(const PAD* pad) {
  return pad->m_ButtonDown && in_slot_button(pad->m_PointerX, pad->m_PointerY);
}

// Typing into the selected slot *a until it ends: true when the page is
// done (saved or cancelled), false when Escape on an empty name ended the
// typing (*a is then none).
bool edit_slot_name(PAD* pad, int32_t* a) {
  char* backup = pad->m_TextBuffer;
  std::memcpy(backup, pad->m_SaveNames[*a], PAD_SAVE_NAME_SIZE);
  for (;;) {
    char* name = pad->m_SaveNames[*a];
    if (const int32_t scan = first_key_pressed()) {
      if (is_empty_word(name)) std::memset(name, 0, PAD_SAVE_NAME_SIZE);
      const int32_t answer = edit_text_field(name, PAD_SAVE_NAME_SIZE, NAME_ROOM, scan, scan_char_table);
      if (answer == 2) std::memcpy(name, backup, PAD_SAVE_NAME_SIZE);
      draw_save_slots(pad, &screen_canvas, SLOTS_SAVE, *a);
      if (answer == 2) {
        *a = -1;
        draw_save_slots(pad, &screen_canvas, SLOTS_SAVE, -1);
        return false;
      }
      if (answer == 1 && pad->m_SaveAllowed) {
        pad_save_game(pad, *a);
        return true;
      }
    }
    pad_frame(pad);
    int32_t slot;
    if (clicked_slot(pad, SLOTS_SAVE, &slot)) {
      // Another slot (or the same again) drops what was typed.
      std::memcpy(pad->m_SaveNames[*a], backup, PAD_SAVE_NAME_SIZE);
      *a = slot;
      draw_save_slots(pad, &screen_canvas, SLOTS_SAVE, *a);
      std::memcpy(backup, pad->m_SaveNames[*a], PAD_SAVE_NAME_SIZE);
    } else if (pad->m_ButtonDown && pad_exit_hit(pad)) {
      std::memcpy(pad->m_SaveNames[*a], backup, PAD_SAVE_NAME_SIZE);
      pad_save_cancelled(pad);
      return true;
    } else if (clicked_button(pad) && pad->m_SaveAllowed) {
      pad_save_game(pad, *a);
      return true;
    }
  }
}

void load_slot(PAD* pad, int32_t* a) {
  pad_click_sound(pad);
  // A slot the loader refuses leaves the game as it was: no reload, the
  // selection dropped and the pad says so.
  if (load_game(*a)) {
    ++scene_reload_flag;
    return;
  }
  *a = -1;
  draw_save_slots(pad, &screen_canvas, SLOTS_LOAD, -1);
  show_note(pad, NOT_LOADED_TEXT, PAD_MAP_RED);
}

}  // namespace

int32_t save_slot_hit(int32_t mode, int32_t x, int32_t y) {
  const SLOT_BOX& b = SLOT_BOXES[mode == SLOTS_SAVE ? 0 : 1];
  if (x < SLOTS_X0 || x > SLOTS_X1 || y < b.y0 || y > b.y1) return -1;
  return (y - (b.y0 - 1)) / SLOT_STEP;
}

bool in_slot_button(int32_t x, int32_t y) { return x >= BUTTON_X0 && x <= BUTTON_X1 && y >= BUTTON_Y0 && y <= BUTTON_Y1; }

void draw_save_slots(PAD* pad, const CANVAS* canvas, int32_t mode, int32_t selected) {
  const int32_t m = mode == SLOTS_SAVE ? 0 : 1;
  draw_shape(canvas, pad->m_pFormShapes, SLOTS_BACKGROUND, PAD_LEFT, PAD_TOP);
  draw_text(canvas, TITLE_X, TITLE_Y, pad->m_pFont[0], game_text(TITLE_TEXT[m]), pad->m_ColourMaps[PAD_MAP_NORMAL],
            ALIGN_CENTRE);
  for (int32_t i = 0; i < PAD_SAVE_SLOTS; ++i) {
    const int32_t map = i == selected ? PAD_MAP_NORMAL : PAD_MAP_DIM;
    const int32_t y = SLOTS_Y + SLOT_STEP * i;
    const char* name = pad->m_SaveNames[i];
    pad_number(pad, canvas, NUMBER_X, y, i + 1, map);
    pad_text(pad, canvas, NAME_X, y, is_empty_word(name) ? game_text(EMPTY_TEXT) : name, map);
  }
  pad->m_SaveAllowed = 0;
  if (mode == SLOTS_SAVE) {
    const char* name = selected >= 0 && selected < PAD_SAVE_SLOTS ? pad->m_SaveNames[selected] : "";
    if (!name[0] || is_empty_word(name)) return;
    pad->m_SaveAllowed = 1;
  }
  pad_text(pad, canvas, BUTTON_TEXT_X, BUTTON_TEXT_Y, game_text(BUTTON_TEXT[m]), PAD_MAP_NORMAL);
  draw_shape(canvas, pad->m_pStandardShapes, STD_PUSH_BUTTON, BUTTON_SHAPE_X, BUTTON_SHAPE_Y);
}

void pad_save_game(PAD* pad, int32_t slot) {
  draw_save_slots(pad, &screen_canvas, SLOTS_SAVE, -1);
  // Saved first, so that the pad says what happened: a failed write keeps
  // the old slot, and its reason goes to standard error.
  if (save_game(slot, pad->m_SaveNames[slot]))
    show_note(pad, SAVED_TEXT, PAD_MAP_NORMAL);
  else
    show_note(pad, NOT_SAVED_TEXT, PAD_MAP_RED);
}

void pad_save_cancelled(PAD* pad) {
  draw_save_slots(pad, &screen_canvas, SLOTS_SAVE, -1);
  draw_shape(&screen_canvas, pad->m_pStandardShapes, STD_EXIT_PRESSED, PRESSED_X, PRESSED_Y);
  show_note(pad, CANCELLED_TEXT, PAD_MAP_RED);
}

int32_t run_save_page(PAD* pad) {
  int32_t a = -1;
  for (;;) {
    poll_pad_input(pad);
    int32_t slot;
    if (pad->m_ButtonDown && pad_exit_hit(pad)) {
      pad_save_cancelled(pad);
      return -1;
    }
    if (clicked_slot(pad, SLOTS_SAVE, &slot)) {
      a = slot;
      draw_save_slots(pad, &screen_canvas, SLOTS_SAVE, a);
      if (edit_slot_name(pad, &a)) return -1;
      continue;
    }
    if (clicked_button(pad) && pad->m_SaveAllowed && a >= 0) {
      pad_save_game(pad, a);
      return -1;
    }
    redraw_pad_frame(pad);
  }
}

int32_t run_load_page(PAD* pad) {
  int32_t a = -1;
  for (;;) {
    poll_pad_input(pad);
    int32_t slot;
    if (pad->m_ButtonDown && pad_exit_hit(pad)) {
      press_pad_exit(pad);
      return -1;
    }
    if (clicked_slot(pad, SLOTS_LOAD, &slot)) {
      a = slot;
      draw_save_slots(pad, &screen_canvas, SLOTS_LOAD, a);
      for (int32_t i = 0; i < SELECT_FRAMES; ++i) pad_frame(pad);
      continue;
    }
    if (a >= 0 && (clicked_button(pad) || key_pressed(SCAN_ENTER, 0, KEY_EDGE))) {
      load_slot(pad, &a);
      if (a >= 0) return -1;
      continue;
    }
    redraw_pad_frame(pad);
  }
}
