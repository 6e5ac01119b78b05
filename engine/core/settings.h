// GLOM.FIX, the settings file: disc and install paths, joystick switches and
// calibration, and 13 option bytes, one item a line.
#pragma once

#include <cstdint>
#include <string>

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
