// Polling and normalising the joystick over a calibration as the settings
// file or the calibration pages leave it.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "platform/os/input_state.h"
#include "space/joystick_calibration.h"

namespace os_input = ves::os::input;

namespace {

// A prepared calibration of both stick axes alike and of the throttle.
JOYSTICK_CALIBRATION calibrated(int32_t low, int32_t centre, int32_t high, int32_t throttle_low = 0,
                                int32_t throttle_high = 0) {
  JOYSTICK_CALIBRATION j;
  j.m_JoyMode = 5;
  j.m_JoyDead = 0.1f;
  j.m_LowX = j.m_LowY = low;
  j.m_CentreX = j.m_CentreY = centre;
  j.m_HighX = j.m_HighY = high;
  j.m_ThrottleLow = throttle_low;
  j.m_ThrottleHigh = throttle_high;
  j.m_ThrottleCentre = (throttle_low + throttle_high) / 2;
  prepare_joystick_bands(&j);
  return j;
}

TEST(JoystickReading, StickDeflectionsOverTheirBands) {
  struct Case {
    int32_t low, centre, high, raw;
    float expected;
  };
  // Band of the first three: 90..110 relative to low.
  const Case cases[] = {
      {0, 100, 200, 90, 0.0f},   {0, 100, 200, 110, 0.0f},  {0, 100, 200, 0, -1.0f},
      {0, 100, 200, 45, -0.5f},  {0, 100, 200, 155, 0.5f},  {0, 100, 200, 200, 1.0f},
      {0, 100, 200, 400, 1.0f},  // past the recorded high: not above 1.0
      // A calibration whose low is not 0: the centred stick reads 0.0 and the
      // ends -1.0 and 1.0 (a raw reading against a band relative to low read
      // 1.0 when centred).
      {2000, 4000, 6000, 4000, 0.0f}, {2000, 4000, 6000, 2000, -1.0f}, {2000, 4000, 6000, 6000, 1.0f},
      // Equal limits, as a zeroed or hand-edited file gives: no infinity.
      {5000, 5000, 5000, 5000, 0.0f}, {5000, 5000, 5000, 9000, 0.0f}, {0, 0, 0, 3000, 0.0f},
  };
  for (const Case& c : cases) {
    JOYSTICK_CALIBRATION j = calibrated(c.low, c.centre, c.high);
    j.m_RawX = c.raw;
    j.m_RawY = c.raw;
    normalise_joystick(&j);
    EXPECT_FLOAT_EQ(j.m_JoyX, c.expected) << c.low << " " << c.high << " raw " << c.raw;
    EXPECT_FLOAT_EQ(j.m_JoyY, c.expected) << c.low << " " << c.high << " raw " << c.raw;
  }
}

TEST(JoystickReading, ThrottleIsFullAtTheLeversLowEnd) {
  struct Case {
    int32_t low, high, raw;
    float expected;
  };
  const Case cases[] = {
      {1000, 3000, 1000, 1.0f}, {1000, 3000, 3000, 0.0f}, {1000, 3000, 2000, 0.5f},
      {1000, 3000, 500, 1.0f},  {1000, 3000, 3500, 0.0f}, {2000, 2000, 2000, 0.0f},
  };
  for (const Case& c : cases) {
    JOYSTICK_CALIBRATION j = calibrated(0, 100, 200, c.low, c.high);
    j.m_RawThrottle = c.raw;
    normalise_joystick(&j);
    EXPECT_FLOAT_EQ(j.m_Throttle, c.expected) << c.low << " " << c.high << " raw " << c.raw;
  }
}

TEST(JoystickReading, AModeWithoutTheAxesLeavesTheirValues) {
  JOYSTICK_CALIBRATION j = calibrated(0, 100, 200, 0, 100);
  j.m_JoyMode = 0;
  j.m_JoyX = 0.25f;
  j.m_Throttle = 0.75f;
  j.m_RawX = 0;
  j.m_RawThrottle = 0;
  normalise_joystick(&j);
  EXPECT_FLOAT_EQ(j.m_JoyX, 0.25f);
  EXPECT_FLOAT_EQ(j.m_Throttle, 0.75f);
}

class JoystickPoll : public ::testing::Test {
 protected:
  void SetUp() override { os_input::reset(); }
  void TearDown() override { os_input::reset(); }
};

TEST_F(JoystickPoll, WithoutAJoystickOnlyThePreviousButtonsChange) {
  JOYSTICK_CALIBRATION j;
  j.m_JoyMode = 0;
  j.m_JoyButtons = 6;
  j.m_JoyPrevButtons = 1;
  j.m_RawX = 11, j.m_RawY = 12, j.m_RawThrottle = 13;
  os_input::set_joy_axis(0, 100);  // a device that the mode does not read
  poll_joystick(&j);
  EXPECT_EQ(j.m_JoyPrevButtons, 6);
  EXPECT_EQ(j.m_JoyButtons, 6);
  EXPECT_EQ(j.m_RawX, 11);
  EXPECT_EQ(j.m_RawY, 12);
  EXPECT_EQ(j.m_RawThrottle, 13);
}

TEST_F(JoystickPoll, ReadsTheAxesAndTheLowEightButtons) {
  JOYSTICK_CALIBRATION j;
  j.m_JoyMode = 5;
  j.m_JoyButtons = 2;
  os_input::set_joy_axis(0, 100);
  os_input::set_joy_axis(1, 65535);
  os_input::set_joy_axis(2, 40000);
  os_input::set_joy_button(0, true);
  os_input::set_joy_button(8, true);  // beyond the eight the flight reads
  poll_joystick(&j);
  EXPECT_EQ(j.m_JoyPrevButtons, 2);
  EXPECT_EQ(j.m_JoyButtons, 1);
  EXPECT_EQ(j.m_RawX, 100);
  EXPECT_EQ(j.m_RawY, 65535);
  EXPECT_EQ(j.m_RawThrottle, 40000);
  // A failed read (the device gone) yields zeros.
  os_input::reset();
  poll_joystick(&j);
  EXPECT_EQ(j.m_JoyPrevButtons, 1);
  EXPECT_EQ(j.m_JoyButtons, 0);
  EXPECT_EQ(j.m_RawX, 0);
  EXPECT_EQ(j.m_RawThrottle, 0);
}

}  // namespace
