#include "space/joystick_calibration.h"

#include <algorithm>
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

namespace {

// One stick axis. The reading is taken relative to the low limit, so that
// it meets the band and the high limit, both prepared relative to low, alike.
// A divisor of 0 (equal limits from a zeroed or hand-edited calibration)
// gives 0.0 instead of an infinity or a NaN.
float normalise_axis(int32_t raw, int32_t low, int32_t band_low, int32_t band_high, int32_t rel_high) {
  const float r = float(int64_t(raw) - low);
  if (r >= float(band_low) && r <= float(band_high)) return 0.0f;
  if (r < float(band_low)) return band_low == 0 ? 0.0f : std::max(-1.0f, -(1.0f - r / float(band_low)));
  const float span = float(band_high) - float(rel_high);
  return span == 0.0f ? 0.0f : std::min(1.0f, -((r - float(band_high)) / span));
}

}  // namespace

void poll_joystick(JOYSTICK_CALIBRATION* w) {
  w->m_JoyPrevButtons = w->m_JoyButtons;
  if (!w->m_JoyMode) return;
  uint32_t x, y, z;
  read_joystick(&x, &y, &z, &w->m_JoyButtons);
  w->m_RawX = int32_t(x);
  w->m_RawY = int32_t(y);
  w->m_RawThrottle = int32_t(z);
}

void normalise_joystick(JOYSTICK_CALIBRATION* w) {
  if (w->m_JoyMode & 1) {
    w->m_JoyX = normalise_axis(w->m_RawX, w->m_LowX, w->m_BandLowX, w->m_BandHighX, w->m_RelHighX);
    w->m_JoyY = normalise_axis(w->m_RawY, w->m_LowY, w->m_BandLowY, w->m_BandHighY, w->m_RelHighY);
  }
  if (w->m_JoyMode & 4) {
    const float span = float(int64_t(w->m_ThrottleHigh) - w->m_ThrottleLow);
    const float r = float(int64_t(w->m_RawThrottle) - w->m_ThrottleLow);
    w->m_Throttle = span == 0.0f ? 0.0f : std::clamp(1.0f - r / span, 0.0f, 1.0f);
  }
}

void refresh_joystick_mode(JOYSTICK_CALIBRATION* w) { w->m_JoyMode = joystick_present(); }
