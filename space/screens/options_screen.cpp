// The flight's options screen: the options page with its 18 rows, the
// joystick and throttle calibration pages, saving the settings and the
// flight music on leaving.
#include <cstdio>

#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/music.h"
#include "space/flight/flight.h"
#include "game/flow/texts/game_texts.h"
#include "space/cockpit/cockpit.h"
#include "space/joystick_calibration.h"
#include "space/resources/space_resources.h"
#include "space/screens/options.h"
#include "space/screens/options_rules.h"
#include "space/screens/page_pointer.h"
#include "space/screens/screen_frame.h"
#include "space/world/space_world.h"

namespace {

// The keypad's minus and plus do the same as the minus and equals keys of the main block.
constexpr int32_t SCAN_ESCAPE = 1, SCAN_MINUS = 12, SCAN_EQUALS = 13, SCAN_PAD_MINUS = 74, SCAN_PAD_PLUS = 78;
constexpr int32_t LIT = 211, UNLIT = 212, STICK_MARKER = 349;
constexpr int32_t TEXT_OPTIONS_TITLE = 476, TEXT_JOYSTICK_BUTTON = 478, TEXT_THROTTLE_BUTTON = 479,
                  TEXT_LEAVE = 389, TEXT_JOYSTICK_TITLE = 488, TEXT_DEAD_ZONE = 496, TEXT_THROTTLE_TITLE = 497;
// Text 494 is in both lists, so a new wording for it shows on both calibration pages.
constexpr int32_t JOYSTICK_INSTRUCTIONS[] = {491, 492, 493, 494, 495};
constexpr int32_t THROTTLE_INSTRUCTIONS[] = {499, 500, 501, 494};

// Options page layout, screen coordinates.
constexpr int32_t BUTTON_X = 210, BUTTON_Y = 33, LABEL_X = 240, LABEL_Y = 30, ROW_STEP = 20;
// The calibration buttons sit a row's gap below the last option row.
constexpr int32_t JOYSTICK_BUTTON_Y = 413, THROTTLE_BUTTON_Y = 433;
// The leave box in options_rules.cpp starts one pixel right of and below this place, and the two
// must move together.
constexpr int32_t LEAVE_X = 580, LEAVE_Y = 433;
// Calibration pages: the box, the instructions' clip, the dead zone line.
constexpr int32_t BOX_LEFT = 72, BOX_TOP = 140, BOX_RIGHT = 272, BOX_BOTTOM = 340, BOX_COLOUR = 111,
                  BAND_COLOUR = 47, THROTTLE_BAND_LEFT = 122, THROTTLE_BAND_RIGHT = 222, THROTTLE_MARKER_X = 172;
constexpr int32_t INSTRUCTION_LEFT = 320, INSTRUCTION_TOP = 112, INSTRUCTION_RIGHT = 588, INSTRUCTION_BOTTOM = 448,
                  INSTRUCTION_WIDTH = 258, INSTRUCTION_STEP = 12, INSTRUCTION_LINES = 4;
constexpr int32_t DEAD_ZONE_X = 320, DEAD_ZONE_Y = 420;
// The low limit starts here and the high one at 0, so that the first reading between them replaces
// both.
constexpr int32_t NO_LOW = 65536;
// The throttle's dead band is fixed; the dead zone keys work on the joystick page alone.
constexpr float THROTTLE_DEAD = 0.1f;
// "Settings not saved" for 150 frames, and its time-out as long at 60 frames
// a second (in ticks of 100 a second).
constexpr int32_t TEXT_NOT_SAVED = 682, NOT_SAVED_FRAMES = 150, NOT_SAVED_TICKS = NOT_SAVED_FRAMES * 100 / 60;

// Each page function returns the page to show next, and DONE ends the loop in options_screen.
enum class PAGE { OPTIONS, JOYSTICK, THROTTLE, DONE };

// Lives for one call of options_screen. The working method is kept here while the pages run and
// reaches the settings only after the last page has closed.
struct OPTIONS_STATE {
  SPACE_WORLD* m_pWorld;
  uint8_t* m_pPointer;
  uint8_t m_Working;
  uint8_t m_Dim[256];  // half brightness, for options that are off
};

void play_click() { play_cockpit_sound(SOUND_SCREEN); }

bool escape_held() { return key_pressed(SCAN_ESCAPE, 0, 0); }

// One turn: the mouse read, the pointer drawn and the frame presented. The
// answer is whether the left button was clicked, with its place.
bool page_turn(OPTIONS_STATE& s, int16_t* x, int16_t* y) {
  // The position is read before the pointer is drawn and handed back to the caller, so a click is
  // judged at the place where the pointer was shown.
  int16_t left, right;
  mouse_position(x, y);
  mouse_clicks(&left, &right);
  present_with_pointer(s.m_pPointer, *x, *y);
  return left != 0;
}

// Draws the whole page from the settings and the working method, so after a click it only has to
// be called again. The next page_turn brings it to the screen.
void draw_options_page(OPTIONS_STATE& s) {
  SPACE_WORLD* world = s.m_pWorld;
  draw_page_frame(world, TEXT_OPTIONS_TITLE);
  for (int32_t k = 0; k < OPTION_ROW_COUNT; ++k) {
    const bool on = option_row_on(game_settings, s.m_Working, k);
    if (space_shapes) draw_shape(&screen_canvas, space_shapes, on ? LIT : UNLIT, BUTTON_X, BUTTON_Y + ROW_STEP * k);
    draw_screen_text(world, LABEL_X, LABEL_Y + ROW_STEP * k, game_text(OPTION_ROWS[k].m_Text),
                     ALIGN_LEFT, on ? nullptr : s.m_Dim);
  }
  // The throttle button is dimmed by the same test that makes options_page ignore a click on it.
  const bool throttle = (s.m_Working & WORK_THROTTLE) != 0;
  if (space_shapes) {
    draw_shape(&screen_canvas, space_shapes, LIT, BUTTON_X, JOYSTICK_BUTTON_Y);
    draw_shape(&screen_canvas, space_shapes, throttle ? LIT : UNLIT, BUTTON_X, THROTTLE_BUTTON_Y);
  }
  draw_screen_text(world, LABEL_X, JOYSTICK_BUTTON_Y - 3, game_text(TEXT_JOYSTICK_BUTTON), ALIGN_LEFT, nullptr);
  draw_screen_text(world, LABEL_X, THROTTLE_BUTTON_Y - 3, game_text(TEXT_THROTTLE_BUTTON), ALIGN_LEFT,
                   throttle ? nullptr : s.m_Dim);
  draw_screen_button(world, LEAVE_X, LEAVE_Y, game_text(TEXT_LEAVE));
}

// Returns only when the pilot picks another page or leaves; a click on a row changes the option
// and stays here.
PAGE options_page(OPTIONS_STATE& s) {
  draw_options_page(s);
  for (;;) {
    int16_t x, y;
    const bool clicked = page_turn(s, &x, &y);
    if (escape_held()) return PAGE::DONE;
    if (!clicked) continue;
    // options_hit writes the row only when it answers ROW, the one case that reads it.
    int32_t row = -1;
    switch (options_hit(x, y, &row)) {
      case OPTIONS_HIT::ROW:
        // An on/off row changes the live settings at once, before anything is saved. The page is
        // then redrawn whole, since one click on a device can change several rows.
        click_option_row(&game_settings, &s.m_Working, row);
        play_click();
        draw_options_page(s);
        break;
      case OPTIONS_HIT::JOYSTICK_PAGE:
        play_click();
        return PAGE::JOYSTICK;
      case OPTIONS_HIT::THROTTLE_PAGE:
        // Without a throttle chosen the click is dropped, with no sound.
        if (!(s.m_Working & WORK_THROTTLE)) break;
        play_click();
        return PAGE::THROTTLE;
      case OPTIONS_HIT::LEAVE:
        return PAGE::DONE;
      case OPTIONS_HIT::NONE:
        break;
    }
  }
}

// The instruction texts one under the other, a blank line between.
void draw_instructions(SPACE_WORLD* world, const int32_t* texts, size_t count) {
  if (!world->m_pFonts[0]) return;
  // Coordinates passed with this canvas count from its own corner, which is why the text goes to x
  // 0 and to y less INSTRUCTION_TOP.
  CANVAS clip{screen_canvas.m_pBitmap, INSTRUCTION_LEFT, INSTRUCTION_TOP, INSTRUCTION_RIGHT, INSTRUCTION_BOTTOM};
  int32_t y = INSTRUCTION_TOP;
  for (size_t i = 0; i < count; ++i) {
    const int32_t lines = draw_wrapped_text(&clip, 0, y - INSTRUCTION_TOP, world->m_pFonts[0], game_text(texts[i]),
                                            world->m_TextColours, INSTRUCTION_WIDTH, INSTRUCTION_STEP,
                                            INSTRUCTION_LINES);
    // A text of 3 lines moves y on by 4 steps of 12, from 112 to 160, which leaves the blank line.
    y += (lines + 1) * INSTRUCTION_STEP;
  }
}

// Writes straight into the frame buffer with no clipping, so the corners must lie on the screen.
// The calibration box is constant and the band edges arrive clamped to its inside. The far edges
// are drawn too.
void draw_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
  for (int32_t x = x0; x <= x1; ++x) {
    FRAME_BUFFER[size_t(y0) * SCREEN_WIDTH + size_t(x)] = colour;
    FRAME_BUFFER[size_t(y1) * SCREEN_WIDTH + size_t(x)] = colour;
  }
  for (int32_t y = y0; y <= y1; ++y) {
    FRAME_BUFFER[size_t(y) * SCREEN_WIDTH + size_t(x0)] = colour;
    FRAME_BUFFER[size_t(y) * SCREEN_WIDTH + size_t(x1)] = colour;
  }
}

// Called on every turn of a calibration page, because the band and marker of the turn before have
// to be wiped out.
void calibration_frame(SPACE_WORLD* world, int32_t title, const int32_t* texts, size_t count) {
  draw_page_frame(world, title);
  draw_screen_button(world, LEAVE_X, LEAVE_Y, game_text(TEXT_LEAVE));
  draw_instructions(world, texts, count);
  draw_box(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, BOX_COLOUR);
}

// The half width is a share of the centre's value, not of the range between the limits: centre 500
// with a dead zone of 0.1 gives 450 to 550.
void band(int32_t centre, float dead, int32_t* lo, int32_t* hi) {
  const float c = float(centre);
  *lo = int32_t(c - c * dead);
  *hi = int32_t(c + c * dead);
}

bool leave_clicked(bool clicked, int16_t x, int16_t y) {
  // Borrows the options page's hit test, since the leave button has the same place on all pages.
  // Hits on the option rows, which are not drawn here, are ignored.
  int32_t row;
  return clicked && options_hit(x, y, &row) == OPTIONS_HIT::LEAVE;
}

// Each turn polls the stick, widens the limits, works out centre and band from them, then draws
// and presents. Moving the stick to its ends is therefore what calibrates it.
PAGE joystick_page(OPTIONS_STATE& s) {
  SPACE_WORLD* world = s.m_pWorld;
  JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  fill_canvas(&screen_canvas, 0);
  present_whole_frame();
  // Opening the page throws the previous calibration away, so leaving at once keeps only the
  // limits read in that first turn.
  j.m_LowX = j.m_LowY = NO_LOW;
  j.m_HighX = j.m_HighY = 0;
  j.m_CentreX = j.m_CentreY = 0;
  j.m_JoyX = j.m_JoyY = 0.0f;
  j.m_RawX = j.m_RawY = 0;
  j.m_BandLowX = j.m_BandHighX = j.m_BandLowY = j.m_BandHighY = 0;
  for (;;) {
    calibration_frame(world, TEXT_JOYSTICK_TITLE, JOYSTICK_INSTRUCTIONS, std::size(JOYSTICK_INSTRUCTIONS));
    // The limits below are taken from the raw readings, so the poll has to come first.
    poll_joystick(&j);
    // The limits only ever widen while the page is open; a false extreme reading stays until the
    // page is opened again.
    j.m_LowX = std::min(j.m_LowX, j.m_RawX), j.m_LowY = std::min(j.m_LowY, j.m_RawY);
    j.m_HighX = std::max(j.m_HighX, j.m_RawX), j.m_HighY = std::max(j.m_HighY, j.m_RawY);
    char line[96];
    std::snprintf(line, sizeof line, "%s %f\n", game_text(TEXT_DEAD_ZONE), double(j.m_JoyDead));
    draw_screen_text(world, DEAD_ZONE_X, DEAD_ZONE_Y, line, ALIGN_CENTRE, nullptr);
    // Halfway between the limits, not the stick's resting place; added in 64 bits so that the sum
    // cannot overflow.
    j.m_CentreX = int32_t((int64_t(j.m_HighX) + j.m_LowX) / 2);
    j.m_CentreY = int32_t((int64_t(j.m_HighY) + j.m_LowY) / 2);
    band(j.m_CentreX, j.m_JoyDead, &j.m_BandLowX, &j.m_BandHighX);
    band(j.m_CentreY, j.m_JoyDead, &j.m_BandLowY, &j.m_BandHighY);
    // The band's corners come from the same limits as the marker, so both shift as the limits
    // widen.
    draw_box(band_edge_x(j.m_LowX, j.m_HighX, j.m_BandLowX), band_edge_y(j.m_LowY, j.m_HighY, j.m_BandLowY),
             band_edge_x(j.m_LowX, j.m_HighX, j.m_BandHighX), band_edge_y(j.m_LowY, j.m_HighY, j.m_BandHighY),
             BAND_COLOUR);
    if (space_shapes)
      draw_shape(&screen_canvas, space_shapes, STICK_MARKER, BOX_LEFT + marker_offset(j.m_RawX, j.m_LowX, j.m_HighX),
                 BOX_TOP + marker_offset(j.m_RawY, j.m_LowY, j.m_HighY));
    int16_t x, y;
    const bool clicked = page_turn(s, &x, &y);
    // Leaving comes before the keys, so a dead zone key in the last turn has no effect.
    if (leave_clicked(clicked, x, y) || escape_held()) break;
    const int32_t key = first_key_pressed();
    // The new dead zone shows from the next turn, when the text and band are worked out again.
    if (key == SCAN_MINUS || key == SCAN_PAD_MINUS) j.m_JoyDead = step_dead_zone(j.m_JoyDead, false);
    if (key == SCAN_EQUALS || key == SCAN_PAD_PLUS) j.m_JoyDead = step_dead_zone(j.m_JoyDead, true);
  }
  // The recorded limits are absolute: the bands are prepared from them as
  // from the settings file's, so that a fresh calibration steers as a
  // restart does.
  prepare_joystick_bands(&j);
  // Leaving this page, by the button or by Escape, goes back to the options and not to the flight.
  return PAGE::OPTIONS;
}

// The joystick page's loop for a single axis: the band and marker move up and down only, their x
// being fixed, and no key is read but Escape.
PAGE throttle_page(OPTIONS_STATE& s) {
  SPACE_WORLD* world = s.m_pWorld;
  JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  fill_canvas(&screen_canvas, 0);
  present_whole_frame();
  // As with the stick, the old throttle limits are gone as soon as the page opens.
  j.m_ThrottleLow = NO_LOW;
  j.m_Throttle = 0.0f;
  j.m_ThrottleCentre = j.m_ThrottleHigh = j.m_RawThrottle = 0;
  j.m_ThrottleBandLow = j.m_ThrottleBandHigh = 0;
  for (;;) {
    calibration_frame(world, TEXT_THROTTLE_TITLE, THROTTLE_INSTRUCTIONS, std::size(THROTTLE_INSTRUCTIONS));
    poll_joystick(&j);
    j.m_ThrottleLow = std::min(j.m_ThrottleLow, j.m_RawThrottle);
    j.m_ThrottleHigh = std::max(j.m_ThrottleHigh, j.m_RawThrottle);
    j.m_ThrottleCentre = int32_t((int64_t(j.m_ThrottleHigh) + j.m_ThrottleLow) / 2);
    band(j.m_ThrottleCentre, THROTTLE_DEAD, &j.m_ThrottleBandLow, &j.m_ThrottleBandHigh);
    draw_box(THROTTLE_BAND_LEFT, band_edge_y(j.m_ThrottleLow, j.m_ThrottleHigh, j.m_ThrottleBandLow),
             THROTTLE_BAND_RIGHT, band_edge_y(j.m_ThrottleLow, j.m_ThrottleHigh, j.m_ThrottleBandHigh), BAND_COLOUR);
    if (space_shapes)
      draw_shape(&screen_canvas, space_shapes, STICK_MARKER, THROTTLE_MARKER_X,
                 BOX_TOP + marker_offset(j.m_RawThrottle, j.m_ThrottleLow, j.m_ThrottleHigh));
    int16_t x, y;
    const bool clicked = page_turn(s, &x, &y);
    if (leave_clicked(clicked, x, y) || escape_held()) break;
  }
  // The limits have just been replaced, so the bands are prepared again before the throttle is
  // used in flight.
  prepare_joystick_bands(&j);
  return PAGE::OPTIONS;
}

// Acts only when the wish and the playing flag differ, so leaving the screen with the music
// options unchanged does not restart the piece. Both the global sound and the space music must be
// on for music.
void music_step(SPACE_WORLD* world) {
  const bool wanted = game_settings.m_GlobalSound && game_settings.m_SpaceMusic;
  if (wanted && !world->m_fMusic) {
    start_flight_music(world);
  } else if (!wanted && world->m_fMusic) {
    stop_music();
    world->m_fMusic = 0;
  }
}

// Settings that could not be written stay in force for the run; back in
// flight the cockpit's message line says so.
void tell_not_saved(SPACE_WORLD* world) {
  // The text goes through %s so that a percent sign in it is not read as a format, and it is cut
  // to the size of the field.
  std::snprintf(world->m_MessageText, sizeof world->m_MessageText, "%s", game_text(TEXT_NOT_SAVED));
  world->m_MessageFrames = NOT_SAVED_FRAMES;
  // An absolute time, 150 * 100 / 60 = 250 ticks from now.
  world->m_MessageTimeout = timer_ticks + NOT_SAVED_TICKS;
}

}  // namespace

// Runs the pages one after another until one returns DONE, then saves. Flight is left with the
// joystick flags, settings file and music all matching what was chosen.
void options_screen(SPACE_WORLD* world) {
  OPTIONS_STATE s{world, take_pointer_buffer(world, "Option Screen: Cannot Allocate! %d\n"), 0, {}};
  // Nothing has been changed yet, so a failed allocation leaves the settings and the calibration
  // as they were.
  if (!s.m_pPointer) return;
  s.m_Working = working_control_method(game_settings.m_ControlMethod, game_settings.m_Orientation);
  if (space_shapes) {
    const uint8_t* palette = shape_palette(space_shapes, 0);
    build_brightness_table(s.m_Dim, palette, palette, 0, 50, 256);
  }
  const JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  // All six values at 0 mean no calibration has been recorded, and the screen then opens on the
  // joystick page, which leads on to the options.
  const bool uncalibrated =
      j.m_CentreX == 0 && j.m_CentreY == 0 && j.m_LowX == 0 && j.m_LowY == 0 && j.m_HighX == 0 && j.m_HighY == 0;
  PAGE page = uncalibrated ? PAGE::JOYSTICK : PAGE::OPTIONS;
  while (page != PAGE::DONE) {
    switch (page) {
      case PAGE::OPTIONS:
        page = options_page(s);
        // The flags are brought up to date when the options page gives way to the joystick page or
        // to the flight, but not on the way to the throttle page.
        if (page != PAGE::THROTTLE) {
          // A throttle method counts as a joystick too: working 18 sets both flags, 17 only the
          // first, and the mouse neither.
          world->m_pJoystick->m_JoyOn = (s.m_Working & (WORK_JOYSTICK | WORK_THROTTLE)) ? 1 : 0;
          world->m_pJoystick->m_ThrottleOn = (s.m_Working & WORK_THROTTLE) ? 1 : 0;
        }
        break;
      case PAGE::JOYSTICK:
        page = joystick_page(s);
        break;
      case PAGE::THROTTLE:
        page = throttle_page(s);
        break;
      case PAGE::DONE:
        break;
    }
  }
  leave_screen(s.m_pPointer);
  // Must come before write_settings, or the file would get the control method from before the
  // screen was opened.
  store_control_method(s.m_Working, &game_settings);
  // The calibration is written along with the settings. On failure the screen still closes
  // normally and the pilot is told in flight.
  if (!write_settings(*world->m_pJoystick)) tell_not_saved(world);
  music_step(world);
  // Puts the mouse at the middle of a 640 by 480 screen, away from the leave button just clicked.
  mouse_warp(320, 240);
}
