// The joystick calibration and readings of the flight. The calibration is
// taken over from the settings file at start, replaced by the calibration
// screens and written back whenever the settings are saved.
#pragma once

#include <cstdint>

struct JOYSTICK_CALIBRATION {
  int32_t m_JoyOn = 0;       // the settings file's JoyOn, kept and written back
  int32_t m_ThrottleOn = 0;  // likewise ThrottleOn
  int32_t m_JoyMode = 0;     // bit 0 stick axes read, bit 2 throttle read
  float m_JoyDead = 0.1f;    // dead zone, a fraction of the centre value
  float m_JoyX = 0.0f;       // normalised deflections, -1.0 .. 1.0
  float m_JoyY = 0.0f;

  // Stick calibration as recorded (absolute raw positions). These are what
  // the settings file holds; preparing the bands never changes them.
  int32_t m_CentreX = 0, m_CentreY = 0;
  int32_t m_LowX = 0, m_LowY = 0;
  int32_t m_HighX = 0, m_HighY = 0;

  // Prepared from the calibration: centre and high relative to low, and the
  // dead bands around the centres.
  int32_t m_RelCentreX = 0, m_RelCentreY = 0;
  int32_t m_RelHighX = 0, m_RelHighY = 0;
  int32_t m_BandLowX = 0, m_BandHighX = 0;
  int32_t m_BandLowY = 0, m_BandHighY = 0;

  int32_t m_RawX = 0, m_RawY = 0;
  uint8_t m_JoyButtons = 0;
  uint8_t m_JoyPrevButtons = 0;

  float m_ThrottleDead = 0.1f;
  float m_Throttle = 0.0f;  // 0.0 .. 1.0
  int32_t m_ThrottleCentre = 0, m_ThrottleLow = 0, m_ThrottleHigh = 0;  // as recorded
  int32_t m_RelThrottleCentre = 0, m_RelThrottleHigh = 0;                // prepared
  int32_t m_RawThrottle = 0;
  int32_t m_ThrottleBandLow = 0, m_ThrottleBandHigh = 0;
};

// The program's one calibration record (the flight world's joystick state).
extern JOYSTICK_CALIBRATION joystick_calibration;

// Stores the calibration (argument order as the settings reader passes it),
// sets m_JoyMode from the joystick presence (5 or 0) and m_ThrottleDead 0.1.
void set_joystick_calibration(JOYSTICK_CALIBRATION* world, float dead_zone, int32_t low_x,
                              int32_t low_y, int32_t centre_x, int32_t centre_y, int32_t high_x,
                              int32_t high_y, int32_t throttle_low, int32_t throttle_centre,
                              int32_t throttle_high, int32_t joy_on, int32_t throttle_on);

// Derives the relative centres and highs and the dead bands from the stored
// calibration; clears the readings.
void prepare_joystick_bands(JOYSTICK_CALIBRATION* world);

// Once a frame with a joystick control method: the previous buttons, then
// the device's axes and buttons; and the axes normalised.
void poll_joystick(JOYSTICK_CALIBRATION* world);
void normalise_joystick(JOYSTICK_CALIBRATION* world);
// m_JoyMode anew from the joystick's presence (nothing in the game calls it).
void refresh_joystick_mode(JOYSTICK_CALIBRATION* world);
