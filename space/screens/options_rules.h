// The options screen's rules apart from its drawing: the 18 option rows,
// the control method's stored and working forms, what a click does, and the
// calibration pages' box arithmetic.
#pragma once

#include <cstdint>

#include "engine/core/settings.h"

// The working control method while the screen is open.
constexpr uint8_t WORK_JOYSTICK = 1, WORK_THROTTLE = 2, WORK_MOUSE = 4, WORK_INVERTED = 8, WORK_LAYOUT_A = 16,
                  WORK_LAYOUT_B = 32, WORK_LAYOUT_C = 64;
constexpr uint8_t WORK_DEVICES = WORK_JOYSTICK | WORK_THROTTLE | WORK_MOUSE;
constexpr uint8_t WORK_LAYOUTS = WORK_LAYOUT_A | WORK_LAYOUT_B | WORK_LAYOUT_C;

// One option row: its byte of the settings, its game text and its kind (0
// an on/off byte; an odd kind k the bit k >> 1 of the working method).
struct OPTION_ROW {
  uint8_t GAME_SETTINGS::*m_pOption;
  int16_t m_Text;
  int16_t m_Kind;
};

constexpr int32_t OPTION_ROW_COUNT = 18;
constexpr OPTION_ROW OPTION_ROWS[OPTION_ROW_COUNT] = {
    {&GAME_SETTINGS::m_Invulnerability, 679, 0}, {&GAME_SETTINGS::m_VidTrans, 504, 0},
    {&GAME_SETTINGS::m_AnimTrans, 505, 0},       {&GAME_SETTINGS::m_GlobalSound, 506, 0},
    {&GAME_SETTINGS::m_PlanetMusic, 507, 0},     {&GAME_SETTINGS::m_SpaceMusic, 508, 0},
    {&GAME_SETTINGS::m_SpaceSfx, 509, 0},        {&GAME_SETTINGS::m_BoothSfx, 510, 0},
    {&GAME_SETTINGS::m_CompSpeech, 511, 0},      {&GAME_SETTINGS::m_EngineNoise, 512, 0},
    {&GAME_SETTINGS::m_GraphicDetail, 513, 0},   {&GAME_SETTINGS::m_ControlMethod, 514, 3},
    {&GAME_SETTINGS::m_ControlMethod, 515, 5},   {&GAME_SETTINGS::m_ControlMethod, 676, 129},
    {&GAME_SETTINGS::m_ControlMethod, 677, 33},  {&GAME_SETTINGS::m_ControlMethod, 678, 65},
    {&GAME_SETTINGS::m_ControlMethod, 516, 9},   {&GAME_SETTINGS::m_ControlMethod, 517, 17},
};

// The working form of the settings' control method and orientation.
uint8_t working_control_method(uint8_t stored, uint8_t orientation);
// Back to the stored form: the control method, and the orientation when a
// device is chosen. A working value of no known form leaves both as they
// were.
void store_control_method(uint8_t working, GAME_SETTINGS* settings);

// Whether row k shows on.
bool option_row_on(const GAME_SETTINGS& settings, uint8_t working, int32_t row);
// A click on row k: an on/off byte toggles; a device, layout or the
// orientation row changes the working method by their rules.
void click_option_row(GAME_SETTINGS* settings, uint8_t* working, int32_t row);

// What a left click on the options page hits (screen coordinates).
enum class OPTIONS_HIT { NONE, ROW, JOYSTICK_PAGE, THROTTLE_PAGE, LEAVE };
OPTIONS_HIT options_hit(int32_t x, int32_t y, int32_t* row);

// The calibration box (72, 140)-(272, 340): the dead band's edges drawn
// from the recorded limits and band edges, and the stick marker's place.
int32_t band_edge_x(int32_t low, int32_t high, int32_t edge);
int32_t band_edge_y(int32_t low, int32_t high, int32_t edge);
// The marker's offset 0-199 into the box for a raw reading.
int32_t marker_offset(int32_t raw, int32_t low, int32_t high);

// The dead zone after a '-' (down) or '=' (up) press: steps of 0.0125
// within 0.0-0.8.
float step_dead_zone(float dead, bool up);
