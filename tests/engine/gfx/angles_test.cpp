/*
 * Checks the fixed-point trigonometry, where angles are tenths of a degree and 65536 stands for
 * 1.0. The cosine table is compared with the C library first, and later tests build on it for
 * sines, whole turns, point rotation and products.
 */
#include "engine/gfx/angles.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Angles, TableIsTheRoundedCosine) {
  for (int i = 0; i < COS_TABLE_SIZE; ++i) {
    const double c = std::cos(i / 10.0 * 3.14159265358979323846 / 180.0) * 65536.0;
    EXPECT_EQ(COS_TABLE[i], int32_t(std::lround(c))) << i;
  }
  EXPECT_EQ(COS_TABLE[0], 65536);
  EXPECT_EQ(COS_TABLE[900], 0);
}

TEST(Angles, SinCosQuadrantsAndReduction) {
  // The last row needs reduction without overflow: 275.2 degrees has the cosine of 84.8, entry
  // 848, and minus the cosine of 5.2, entry 52, as its sine.
  struct Case {
    int32_t angle, cos, sin;
  } cases[] = {
      {0, 65536, 0},       {900, 0, 65536},     {-900, 0, -65536},  {1800, -65536, 0},
      {2700, 0, -65536},   {3600, 65536, 0},    {450, 46341, 46341}, {1350, -46341, 46341},
      {2250, -46341, -46341}, {3150, 46341, -46341}, {7200 + 900, 0, 65536}, {-3600 * 5 - 1800, -65536, 0},
      // -2147483648 = -596524 x 3600 + 2752.
      {INT32_MIN, COS_TABLE[3600 - 2752], -COS_TABLE[2752 - 2700]},
  };
  int32_t c, s;
  for (const Case& k : cases) {
    sin_cos(k.angle, &c, &s);
    EXPECT_EQ(c, k.cos) << k.angle;
    EXPECT_EQ(s, k.sin) << k.angle;
  }
}

TEST(Angles, RotateScalePoint) {
  struct Case {
    POINT2D p, pivot;
    int32_t angle, xs, ys;
    POINT2D want;
  } cases[] = {
      {{10, 0}, {0, 0}, 900, 65536, 65536, {0, 10}},
      {{10, 0}, {0, 0}, 0, -65536, 65536, {-10, 0}},
      {{105, 57}, {100, 50}, 0, 2 * 65536, 65536, {110, 57}},
      // A half scale of an odd offset rounds down: 5 / 2 = 2, -5 / 2 = -3.
      {{105, 45}, {100, 50}, 0, 32768, 32768, {102, 47}},
      {{110, 50}, {100, 50}, 1800, 65536, 65536, {90, 50}},
      {{110, 50}, {100, 50}, 450, 65536, 65536, {107, 57}},
  };
  for (const Case& k : cases) {
    POINT2D out;
    rotate_scale_point(&k.p, &out, &k.pivot, k.angle, k.xs, k.ys);
    EXPECT_EQ(out.m_X, k.want.m_X) << k.angle;
    EXPECT_EQ(out.m_Y, k.want.m_Y) << k.angle;
  }
}

// Products round halves up, unlike the point scaling above, which rounds down: 5 at half scale
// gives 2 there, so the two roundings are not interchangeable.
TEST(Angles, FixedMulRounds) {
  EXPECT_EQ(fixed_mul(65536, 65536), 65536);
  EXPECT_EQ(fixed_mul(3 * 65536, 32768), 98304);
  EXPECT_EQ(fixed_mul(1, 32768), 1);   // 0.5 rounds up
  EXPECT_EQ(fixed_mul(-1, 32768), 0);  // -0.5 rounds up too
}
