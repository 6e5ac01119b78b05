// The options screen's rules: the control method's two forms, the clicks on
// the rows, the hit boxes and the calibration box's arithmetic.
#include <gtest/gtest.h>

#include <cstdio>

#include "space/screens/options_rules.h"

namespace {

TEST(OptionsRules, OpeningAndLeavingKeepsTheControlMethod) {
  struct Case {
    uint8_t stored, orientation, working, back;
  };
  // 1 and 2 come back as 17 and 18; every other stored value in use as it was.
  const Case cases[] = {
      {0, 0, 4, 0},    {5, 0, 17, 5},   {6, 0, 18, 6},   {9, 0, 33, 9},   {10, 0, 34, 10}, {17, 0, 65, 17},
      {18, 0, 66, 18}, {1, 0, 65, 17},  {2, 0, 66, 18},  {0, 1, 12, 0},   {5, 1, 25, 5},   {18, 1, 74, 18},
      {1, 1, 73, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(working_control_method(c.stored, c.orientation), c.working) << int(c.stored);
    GAME_SETTINGS s;
    s.m_ControlMethod = 99;
    s.m_Orientation = 7;
    store_control_method(c.working, &s);
    EXPECT_EQ(s.m_ControlMethod, c.back) << int(c.stored);
    EXPECT_EQ(s.m_Orientation, c.orientation) << int(c.stored);
  }
}

TEST(OptionsRules, ClicksOnTheControlRows) {
  // Rows: 11 joystick (bit 1), 12 throttle (2), 13 layout C (64), 14 layout
  // A (16), 15 layout B (32), 16 mouse (4), 17 inverted (8).
  struct Case {
    uint8_t before;
    int32_t row;
    uint8_t after;
  };
  const Case cases[] = {
      {4, 11, 1 | 64},        // the joystick without a layout takes layout C
      {4 | 8, 12, 2 | 8 | 64},  // the orientation stays
      {1 | 16, 12, 2 | 16},   // a device row keeps layout A
      {2 | 32 | 8, 11, 1 | 32 | 8},
      {1 | 64, 12, 2 | 64},   // layout C is cleared, then taken again
      {1 | 16, 16, 4},        // the mouse clears the layouts
      {2 | 32 | 8, 16, 4 | 8},
      {4, 14, 1 | 16},        // a layout under the mouse chooses the joystick
      {4 | 8, 15, 1 | 32 | 8},
      {2 | 16, 13, 2 | 64},   // one layout at a time, the device kept
      {1 | 64, 17, 1 | 64 | 8}, {1 | 64 | 8, 17, 1 | 64},
  };
  for (const Case& c : cases) {
    GAME_SETTINGS s;
    uint8_t w = c.before;
    click_option_row(&s, &w, c.row);
    EXPECT_EQ(int(w), int(c.after)) << int(c.before) << " row " << c.row;
    EXPECT_EQ(s.m_ControlMethod, 0);
  }
}

TEST(OptionsRules, PlainRowsToggleTheirByte) {
  GAME_SETTINGS s;
  s.m_GlobalSound = 5;  // any value other than 0 counts as on
  uint8_t w = 4;
  EXPECT_TRUE(option_row_on(s, w, 3));
  click_option_row(&s, &w, 3);
  EXPECT_EQ(s.m_GlobalSound, 0);
  EXPECT_FALSE(option_row_on(s, w, 3));
  click_option_row(&s, &w, 3);
  EXPECT_EQ(s.m_GlobalSound, 1);
  click_option_row(&s, &w, 0);
  EXPECT_EQ(s.m_Invulnerability, 1);
  EXPECT_EQ(w, 4);
  EXPECT_TRUE(option_row_on(s, w, 16));
  EXPECT_FALSE(option_row_on(s, w, 11));
}

TEST(OptionsRules, HitBoxesAndTheirEdges) {
  struct Case {
    int32_t x, y;
    OPTIONS_HIT hit;
    int32_t row;
  };
  const Case cases[] = {
      {211, 31, OPTIONS_HIT::ROW, 0},   {237, 44, OPTIONS_HIT::ROW, 0},   {211, 30, OPTIONS_HIT::NONE, -1},
      {211, 45, OPTIONS_HIT::NONE, -1}, {210, 40, OPTIONS_HIT::NONE, -1}, {238, 40, OPTIONS_HIT::NONE, -1},
      {220, 371, OPTIONS_HIT::ROW, 17}, {220, 384, OPTIONS_HIT::ROW, 17}, {220, 390, OPTIONS_HIT::NONE, -1},
      {220, 411, OPTIONS_HIT::JOYSTICK_PAGE, -1}, {220, 424, OPTIONS_HIT::JOYSTICK_PAGE, -1},
      {220, 410, OPTIONS_HIT::NONE, -1},          {220, 431, OPTIONS_HIT::THROTTLE_PAGE, -1},
      {220, 445, OPTIONS_HIT::NONE, -1},          {581, 434, OPTIONS_HIT::LEAVE, -1},
      {607, 447, OPTIONS_HIT::LEAVE, -1},         {580, 440, OPTIONS_HIT::NONE, -1},
      {600, 448, OPTIONS_HIT::NONE, -1},
  };
  for (const Case& c : cases) {
    int32_t row = -1;
    EXPECT_EQ(options_hit(c.x, c.y, &row), c.hit) << c.x << ", " << c.y;
    EXPECT_EQ(row, c.row) << c.x << ", " << c.y;
  }
}

TEST(OptionsRules, TheDeadZoneStopsAtItsEnds) {
  float dead = 0.1f;
  for (int i = 0; i < 100; ++i) dead = step_dead_zone(dead, true);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%f", double(dead));
  EXPECT_STREQ(shown, "0.800000");
  for (int i = 0; i < 100; ++i) dead = step_dead_zone(dead, false);
  std::snprintf(shown, sizeof shown, "%f", double(dead));
  EXPECT_STREQ(shown, "0.000000");
  EXPECT_FLOAT_EQ(step_dead_zone(0.1f, true), 0.1125f);
}

TEST(OptionsRules, TheCalibrationBoxsEdgesAndMarker) {
  // Equal limits: both edges' divisors are 0 (edges -28 and 40, clamped to
  // the box's inside), and the marker sits at the box's top left corner.
  EXPECT_EQ(band_edge_x(500, 500, 500), 73);
  EXPECT_EQ(band_edge_y(500, 500, 500), 141);
  EXPECT_EQ(marker_offset(500, 500, 500), 0);
  // A full sweep 0-1000 with a 10% band around 500: 450 and 550.
  EXPECT_EQ(band_edge_x(0, 1000, 450), 100 * 1000 / 550 - 28);
  EXPECT_EQ(band_edge_x(0, 1000, 550), 100 * 1000 / 450 - 28);
  EXPECT_EQ(band_edge_y(0, 1000, 450), 40 + 100 * 1000 / 550);
  EXPECT_EQ(band_edge_y(0, 1000, 550), 40 + 100 * 1000 / 450);
  // Far out edges are clamped to the box.
  EXPECT_EQ(band_edge_x(0, 1000, 999), 271);
  EXPECT_EQ(band_edge_y(0, 1000, 999), 339);
  EXPECT_EQ(marker_offset(500, 0, 1000), 100);
  EXPECT_EQ(marker_offset(1000, 0, 1000), 199);
  EXPECT_EQ(marker_offset(-5, 0, 1000), 0);
}

}  // namespace
