#include "space/joystick_calibration.h"

#include <cmath>

#include "engine/input/input.h"

JOYSTICK_CALIBRATION joystick_calibration;

namespace {

// trunc() of a float into an s32, saturating where the float is out of range.
int32_t trunc_s32(float v) {
  if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
  if (v >= 2147483648.0f) return INT32_MAX;
  return int32_t(v);
}

// The band trunc(c - c x dead) .. trunc(c + c x dead), in 32-bit float.
void band(int32_t centre, float dead, int32_t* lo, int32_t* hi) {
  float c = float(centre);
  *lo = trunc_s32(c - c * dead);
  *hi = trunc_s32(c + c * dead);
}

}  // namespace

void set_joystick_calibration(JOYSTICK_CALIBRATION* w, float dead_zone, int32_t low_x,
                              int32_t low_y, int32_t centre_x, int32_t centre_y, int32_t high_x,
                              int32_t high_y, int32_t throttle_low, int32_t throttle_centre,
                              int32_t throttle_high, int32_t joy_on, int32_t throttle_on) {
  w->m_JoyDead = dead_zone;
  w->m_LowX = low_x;
  w->m_LowY = low_y;
  w->m_CentreX = centre_x;
  w->m_CentreY = centre_y;
  w->m_HighX = high_x;
  w->m_HighY = high_y;
  w->m_ThrottleLow = throttle_low;
  w->m_ThrottleCentre = throttle_centre;
  w->m_ThrottleHigh = throttle_high;
  w->m_JoyOn = joy_on;
  w->m_ThrottleOn = throttle_on;
  w->m_JoyMode = joystick_present();
  w->m_ThrottleDead = 0.1f;
}

void prepare_joystick_bands(JOYSTICK_CALIBRATION* w) {
  w->m_JoyX = w->m_JoyY = 0.0f;
  w->m_RawX = w->m_RawY = 0;
  w->m_BandLowX = w->m_BandHighX = w->m_BandLowY = w->m_BandHighY = 0;
  w->m_Throttle = 0.0f;
  w->m_RawThrottle = 0;
  w->m_ThrottleBandLow = w->m_ThrottleBandHigh = 0;
  // Differences are computed wide and stored truncated, as the 32-bit
  // original wraps.
  if (w->m_JoyMode & 1) {
    w->m_RelCentreX = int32_t(int64_t(w->m_CentreX) - w->m_LowX);
    w->m_RelCentreY = int32_t(int64_t(w->m_CentreY) - w->m_LowY);
    w->m_RelHighX = int32_t(int64_t(w->m_HighX) - w->m_LowX);
    w->m_RelHighY = int32_t(int64_t(w->m_HighY) - w->m_LowY);
    band(w->m_RelCentreX, w->m_JoyDead, &w->m_BandLowX, &w->m_BandHighX);
    band(w->m_RelCentreY, w->m_JoyDead, &w->m_BandLowY, &w->m_BandHighY);
  }
  if (w->m_JoyMode & 4) {
    w->m_RelThrottleCentre = int32_t(int64_t(w->m_ThrottleCentre) - w->m_ThrottleLow);
    w->m_RelThrottleHigh = int32_t(int64_t(w->m_ThrottleHigh) - w->m_ThrottleLow);
    band(w->m_RelThrottleCentre, w->m_ThrottleDead, &w->m_ThrottleBandLow, &w->m_ThrottleBandHigh);
  }
}
