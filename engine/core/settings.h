// GLOM.FIX, the settings file: disc and install paths, joystick switches and
// calibration, and 13 option bytes, one item a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JOYSTICK_CALIBRATION;

struct GAME_SETTINGS {
  std::string cd_path;       // root directory of the game disc
  std::string install_path;  // installation directory
  // The 13 option bytes, in file order (lines 17 to 29).
  uint8_t m_VidTrans = 0;         // "vid trans": video transitions
  uint8_t m_AnimTrans = 0;        // "anim trans": animated transitions
  uint8_t m_GlobalSound = 0;      // "global sound": sound as a whole
  uint8_t m_PlanetMusic = 0;      // "planet music"
  uint8_t m_SpaceMusic = 0;       // "space music"
  uint8_t m_SpaceSfx = 0;         // "space sfx"
  uint8_t m_BoothSfx = 0;         // "booth sfx": booths and the pad
  uint8_t m_CompSpeech = 0;       // "comp speech": ship computer speech
  uint8_t m_EngineNoise = 0;      // "engine noise"
  uint8_t m_GraphicDetail = 0;    // "graphic detail"
  uint8_t m_ControlMethod = 0;    // "control method"
  uint8_t m_Orientation = 0;      // "orientation"
  uint8_t m_Invulnerability = 0;  // "invulnerability"
};

extern GAME_SETTINGS game_settings;

// The option lines 17 to 29: their format ("key %d\n") and their byte.
struct SETTINGS_OPTION_LINE {
  const char* format;
  uint8_t GAME_SETTINGS::*value;
};
constexpr int32_t SETTINGS_OPTION_COUNT = 13;
extern const SETTINGS_OPTION_LINE SETTINGS_OPTION_LINES[SETTINGS_OPTION_COUNT];

// What the reader takes from a settings file's text: the settings (those
// whose lines are missing or do not read kept as they were), the joystick
// switches and calibration as the file holds them, and the numbers of the
// lines that are there but did not read (a file that ends early is an older
// one, not a damaged one).
struct SETTINGS_READING {
  GAME_SETTINGS m_Settings;
  int32_t m_JoyOn = 0, m_ThrottleOn = 0, m_Joy1 = 0, m_Joy2 = 0;
  float m_Dead = 0.1f;
  int32_t m_CentreX = 0, m_CentreY = 0, m_LowX = 0, m_LowY = 0, m_HighX = 0, m_HighY = 0;
  int32_t m_ThrottleCentre = 0, m_ThrottleLow = 0, m_ThrottleHigh = 0;
  std::vector<int32_t> m_BadLines;
};
SETTINGS_READING parse_settings(const std::string& text, const GAME_SETTINGS& before);

// The lines of GLOM.FIX that did not read at start; the first write keeps
// the old file as GLOM.FIX.bak and clears them.
extern std::vector<int32_t> settings_bad_lines;

// Reads GLOM.FIX from the current directory into game_settings and the
// joystick calibration. 1 when the file was read, 0 when it does not exist.
int read_settings();

// Makes install_path current and rewrites GLOM.FIX there from game_settings
// and the calibration record (safely: a temporary file renamed over the old
// one). 1 on success; 0 when the file could not be written, the old file
// then kept whole and one line on standard error naming it and the reason.
int write_settings(const JOYSTICK_CALIBRATION& calibration);

// The settings file's text for the given settings and calibration.
std::string format_settings(const GAME_SETTINGS& settings, const JOYSTICK_CALIBRATION& calibration);
