#include "engine/gfx/easing.h"

#include <gtest/gtest.h>

namespace {

TEST(CosineEase, Values) {
  struct CASE {
    int32_t a, b, c, d, want;
  };
  const CASE cases[] = {
      {0, 100, 10, 0, 0},
      {0, 100, 10, 9, 99},     // the short pi stops one short
      {0, 100, 11, 5, 49},     // half way: the short pi leaves cos just above 0
      {100, 0, 10, 9, 0},      // downward: the shortfall truncates to the end
      {0, -100, 10, 9, -99},   // truncation is toward zero
      {0, 100, 1, 0, 100},     // fewer than 2 steps: the end value
      {0, 100, 0, 5, 100},
      {0, 100, -3, 5, 100},
      {5, 5, 10, 4, 5},
      {INT32_MIN, INT32_MAX, 2, 0, INT32_MIN},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(cosine_ease(c.a, c.b, c.c, c.d), c.want) << c.a << " " << c.b << " " << c.c << " " << c.d;
}

}  // namespace
