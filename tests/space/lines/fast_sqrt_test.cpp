// The fast square root's table and results.
#include "space/lines/fast_sqrt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FastSqrt, TheTableGivesSevenBitRoots) {
  init_fast_sqrt();
  EXPECT_EQ(fast_sqrt(0.0f), 0.0f);
  EXPECT_EQ(fast_sqrt(-0.0f), 0.0f);
  EXPECT_EQ(fast_sqrt(4.0f), 2.0f);
  EXPECT_EQ(fast_sqrt(25.0f), 5.0f);
  EXPECT_EQ(fast_sqrt(2.0f), 1.0f + 53.0f / 128.0f);
  EXPECT_EQ(fast_sqrt(0.25f), 0.5f) << "negative exponents halve too";
  // Everywhere within the truncation of a 7-bit mantissa below the root.
  for (float v = 0.001f; v < 1e6f; v *= 1.37f) {
    const double exact = std::sqrt(double(v)), got = fast_sqrt(v);
    EXPECT_LE(got, exact * (1 + 1e-7)) << v;
    EXPECT_GT(got, exact * (1 - 1.0 / 64)) << v;
  }
}

}  // namespace
