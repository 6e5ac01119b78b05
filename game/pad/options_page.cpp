// The options page: the buttons that open the save and load pages and nine
// switches over the option bytes of GLOM.FIX, which is written when the page
// is left.
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/sound/sound.h"
#include "game/flow/texts/game_texts.h"
#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"
#include "game/state/saved_games.h"
#include "space/joystick_calibration.h"

namespace {

constexpr int32_t OPTIONS_BACKGROUND = 3;  // SCRN shape
constexpr int32_t TITLE_TEXT = 124, TITLE_X = 190, TITLE_Y = 68;
constexpr int32_t ROW_SHAPE_X = 190, ROW_LABEL_X = 210;
constexpr int32_t ROW_FRAMES = 20;  // pad frames after a click on the rows

// The rows in file order of the table: buttons 0 and 1, then the switches.
enum OPTION_ROW : int32_t {
  ROW_SAVE, ROW_LOAD, ROW_VID_TRANS, ROW_ANIM_TRANS, ROW_GLOBAL_SOUND, ROW_PLANET_MUSIC, ROW_SPACE_MUSIC,
  ROW_SPACE_SFX, ROW_BOOTH_SFX, ROW_COMP_SPEECH, ROW_ENGINE_NOISE, OPTION_ROW_COUNT
};

// Each row's shape and label y (screen), its label and its option byte
// (none for the two buttons).
struct ROW {
  int32_t shape_y, label_y, text;
  uint8_t GAME_SETTINGS::*option;
};
constexpr ROW ROWS[OPTION_ROW_COUNT] = {
    {124, 120, 502, nullptr},
    {142, 139, 503, nullptr},
    {160, 157, 504, &GAME_SETTINGS::m_VidTrans},
    {178, 175, 505, &GAME_SETTINGS::m_AnimTrans},
    {196, 193, 506, &GAME_SETTINGS::m_GlobalSound},
    {214, 211, 507, &GAME_SETTINGS::m_PlanetMusic},
    {232, 229, 508, &GAME_SETTINGS::m_SpaceMusic},
    {250, 247, 509, &GAME_SETTINGS::m_SpaceSfx},
    {268, 265, 510, &GAME_SETTINGS::m_BoothSfx},
    {286, 283, 511, &GAME_SETTINGS::m_CompSpeech},
    {304, 301, 512, &GAME_SETTINGS::m_EngineNoise},
};

// The rows box in pad coordinates, inclusive; rows of 18 from y 101.
constexpr int32_t ROWS_X0 = 131, ROWS_X1 = 379, ROWS_Y0 = 102, ROWS_Y1 = 316;
constexpr int32_t ROWS_TOP = 101, ROW_HEIGHT = 18;

void open_slot_page(PAD* pad, int32_t mode) {
  read_save_names(pad->m_SaveNames);
  draw_save_slots(pad, &pad->m_BackCanvas, mode, -1);
  wipe_pad_up(pad);
  if (mode == SLOTS_SAVE)
    run_save_page(pad);
  else
    run_load_page(pad);
  draw_options_page(pad, &pad->m_BackCanvas);
  wipe_pad_up(pad);
}

void flip(PAD* pad, int32_t row) {
  uint8_t& option = game_settings.*(ROWS[row].option);
  option = option ? 0 : 1;
  if (row != ROW_GLOBAL_SOUND && row != ROW_BOOTH_SFX) return;
  if (game_settings.m_GlobalSound && game_settings.m_BoothSfx)
    play_pad_chime(pad);  // and once more three seconds later
  else
    stop_all_voices();
}

void act(PAD* pad, int32_t row) {
  pad_click_sound(pad);
  if (row == ROW_SAVE)
    open_slot_page(pad, SLOTS_SAVE);
  else if (row == ROW_LOAD)
    open_slot_page(pad, SLOTS_LOAD);
  else
    flip(pad, row);
}

}  // namespace

int32_t options_row_hit(int32_t x, int32_t y) {
  if (x < ROWS_X0 || x > ROWS_X1 || y < ROWS_Y0 || y > ROWS_Y1) return -1;
  return (y - ROWS_TOP) / ROW_HEIGHT;
}

void draw_options_page(PAD* pad, const CANVAS* canvas) {
  draw_shape(canvas, pad->m_pFormShapes, OPTIONS_BACKGROUND, PAD_LEFT, PAD_TOP);
  draw_text(canvas, TITLE_X, TITLE_Y, pad->m_pFont[0], game_text(TITLE_TEXT), pad->m_ColourMaps[PAD_MAP_NORMAL],
            ALIGN_CENTRE);
  for (const ROW& r : ROWS) {
    const bool on = !r.option || game_settings.*(r.option);
    draw_shape(canvas, pad->m_pStandardShapes, on ? STD_SWITCH_ON : STD_SWITCH_OFF, ROW_SHAPE_X, r.shape_y);
    pad_text(pad, canvas, ROW_LABEL_X, r.label_y, game_text(r.text), on ? PAD_MAP_NORMAL : PAD_MAP_DIM);
  }
}

void show_options_page(PAD* pad) {
  draw_options_page(pad, &pad->m_BackCanvas);
  wipe_pad_up(pad);
}

int32_t run_options_page(PAD* pad) {
  for (;;) {
    poll_pad_input(pad);
    if (pad->m_ButtonDown) {
      const int32_t next = pad_page_click(pad, PAGE_OPTIONS);
      if (next != PAGE_OPTIONS) {
        // The only write of the settings: the page is left. A failure is
        // said by write_settings; the options stay in force for this run.
        write_settings(joystick_calibration);
        return next;
      }
      const int32_t row = options_row_hit(pad->m_PointerX, pad->m_PointerY);
      if (row >= 0) {
        if (row < OPTION_ROW_COUNT) act(pad, row);
        draw_options_page(pad, &screen_canvas);
        for (int32_t i = 0; i < ROW_FRAMES; ++i) pad_frame(pad);
        continue;
      }
    }
    redraw_pad_frame(pad);
  }
}
