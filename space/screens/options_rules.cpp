/*
 * Translates the stored control method into a set of bits that option clicks can change one at a
 * time, and back into a stored number on leaving. Clicks on the on/off rows go straight into the
 * settings, while device, layout and orientation clicks touch only the working bits until
 * store_control_method is called. The rest is arithmetic on its arguments: finding what a click
 * hit, placing the calibration band and marker, and stepping the dead zone.
 */
#include "space/screens/options_rules.h"

#include <algorithm>
#include <cmath>

namespace {

// The control method's two forms, each pair read both ways: opening takes
// the first row of the stored value, leaving the first row of the working
// value without its orientation bit (so 1 and 2 come back as 17 and 18).
struct METHOD_FORM {
  uint8_t m_Stored;
  uint8_t m_Working;
};
// The two columns overlap in value: working 17 (joystick, layout A) is stored as 5, while stored
// 17 is working 65.
constexpr METHOD_FORM METHOD_FORMS[] = {
    {0, WORK_MOUSE},
    {5, WORK_JOYSTICK | WORK_LAYOUT_A},
    {6, WORK_THROTTLE | WORK_LAYOUT_A},
    {9, WORK_JOYSTICK | WORK_LAYOUT_B},
    {10, WORK_THROTTLE | WORK_LAYOUT_B},
    {17, WORK_JOYSTICK | WORK_LAYOUT_C},
    {18, WORK_THROTTLE | WORK_LAYOUT_C},
    {1, WORK_JOYSTICK | WORK_LAYOUT_C},
    {2, WORK_THROTTLE | WORK_LAYOUT_C},
};

// The fixed boxes of the options page, screen coordinates, inclusive.
struct HIT_BOX {
  OPTIONS_HIT m_Hit;
  int32_t m_Left, m_Top, m_Right, m_Bottom;
};
// Row k covers y 31 + 20k to 44 + 20k, so row 17 ends at 384, and the 6 pixels between rows hit
// nothing.
constexpr int32_t ROW_LEFT = 211, ROW_RIGHT = 237, ROW_TOP = 31, ROW_STEP = 20, ROW_HEIGHT = 14;
constexpr HIT_BOX OPTIONS_BOXES[] = {
    {OPTIONS_HIT::JOYSTICK_PAGE, ROW_LEFT, 411, ROW_RIGHT, 424},
    {OPTIONS_HIT::THROTTLE_PAGE, ROW_LEFT, 431, ROW_RIGHT, 444},
    {OPTIONS_HIT::LEAVE, 581, 434, 607, 447},
};

constexpr int32_t BOX_SIZE = 200;

}  // namespace

// An unknown stored value gives no device and no layout. Stored 5 with orientation set gives 17 |
// 8 = 25.
uint8_t working_control_method(uint8_t stored, uint8_t orientation) {
  uint8_t working = 0;
  for (const METHOD_FORM& f : METHOD_FORMS)
    if (f.m_Stored == stored) {
      working = f.m_Working;
      break;
    }
  return orientation ? uint8_t(working | WORK_INVERTED) : working;
}

void store_control_method(uint8_t working, GAME_SETTINGS* settings) {
  const uint8_t form = working & uint8_t(~WORK_INVERTED);
  for (const METHOD_FORM& f : METHOD_FORMS)
    if (f.m_Working == form) {
      settings->m_ControlMethod = f.m_Stored;
      settings->m_Orientation = (working & WORK_INVERTED) ? 1 : 0;
      return;
    }
}

bool option_row_on(const GAME_SETTINGS& settings, uint8_t working, int32_t row) {
  const OPTION_ROW& r = OPTION_ROWS[row];
  if (r.m_Kind == 0) return settings.*(r.m_pOption) != 0;
  // The kind's low bit only marks the row as a method row: kind 129 tests bit 64, layout C.
  return (working & (r.m_Kind >> 1)) != 0;
}

void click_option_row(GAME_SETTINGS* settings, uint8_t* working, int32_t row) {
  const OPTION_ROW& r = OPTION_ROWS[row];
  if (r.m_Kind == 0) {
    uint8_t& option = settings->*(r.m_pOption);
    option = option ? 0 : 1;
    return;
  }
  const uint8_t bit = uint8_t(r.m_Kind >> 1);
  uint8_t w = *working;
  if (bit & WORK_LAYOUTS) {
    // A layout needs a stick, so choosing one under the mouse changes the device: from 4, layout B
    // gives 33.
    if (!(w & (WORK_JOYSTICK | WORK_THROTTLE))) w |= WORK_JOYSTICK;
    w = uint8_t((w & (WORK_JOYSTICK | WORK_THROTTLE | WORK_INVERTED)) | bit);
  } else if (bit == WORK_INVERTED) {
    w ^= WORK_INVERTED;
  } else {
    // A new device keeps the orientation and layout A or B. Layout C is dropped here and put back
    // below when neither is set, and the mouse clears all layouts: 25 becomes 12.
    w = uint8_t((w & (WORK_INVERTED | WORK_LAYOUT_A | WORK_LAYOUT_B)) | bit);
    if (bit == WORK_MOUSE) w &= uint8_t(~WORK_LAYOUTS);
    else if (!(w & (WORK_LAYOUT_A | WORK_LAYOUT_B))) w |= WORK_LAYOUT_C;
  }
  *working = w;
}

OPTIONS_HIT options_hit(int32_t x, int32_t y, int32_t* row) {
  if (x >= ROW_LEFT && x <= ROW_RIGHT)
    for (int32_t k = 0; k < OPTION_ROW_COUNT; ++k)
      if (y >= ROW_TOP + ROW_STEP * k && y <= ROW_TOP + ROW_STEP * k + ROW_HEIGHT - 1) {
        *row = k;
        return OPTIONS_HIT::ROW;
      }
  for (const HIT_BOX& b : OPTIONS_BOXES)
    if (x >= b.m_Left && x <= b.m_Right && y >= b.m_Top && y <= b.m_Bottom) return b.m_Hit;
  return OPTIONS_HIT::NONE;
}

// The scale puts the centre of the range at the middle of the box: limits 0 and 1000 give 172 for
// edge 500 and 153 for edge 450. The clamp keeps the line inside the box's own outline.
int32_t band_edge_x(int32_t low, int32_t high, int32_t edge) {
  const int64_t divisor = int64_t(high) - edge;
  const int64_t x = divisor == 0 ? -28 : 100 * (int64_t(high) - low) / divisor - 28;
  return int32_t(std::clamp<int64_t>(x, 73, 271));
}

int32_t band_edge_y(int32_t low, int32_t high, int32_t edge) {
  const int64_t divisor = int64_t(high) - edge;
  const int64_t y = divisor == 0 ? 40 : 40 + 100 * (int64_t(high) - low) / divisor;
  return int32_t(std::clamp<int64_t>(y, 141, 339));
}

int32_t marker_offset(int32_t raw, int32_t low, int32_t high) {
  const int64_t range = int64_t(high) - low;
  // A calibration's first reading can be both limits at once, which leaves no range to divide by.
  if (range == 0) return 0;
  const double v = std::trunc(double(raw) * double(BOX_SIZE) / double(range));
  // Clamped while still a double, so the conversion to an integer is in range.
  return int32_t(std::clamp(v, 0.0, double(BOX_SIZE - 1)));
}

float step_dead_zone(float dead, bool up) {
  constexpr float STEP = 0.0125f, MOST = 0.8f;
  return up ? std::min(dead + STEP, MOST) : std::max(dead - STEP, 0.0f);
}
