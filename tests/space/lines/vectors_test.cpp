// The vector helpers on the fast square root.
#include "space/lines/vectors.h"

#include <gtest/gtest.h>

#include "space/lines/fast_sqrt.h"

namespace {

TEST(Vectors, NormaliseAndLength) {
  init_fast_sqrt();
  struct CASE {
    float in[3], out[3];
  };
  const CASE cases[] = {
      {{0.0f, 3.0f, 4.0f}, {0.0f, 0.6f, 0.8f}},  // fast_sqrt(25) is exactly 5
      {{0.05f, 0.05f, 0.05f}, {0.0f, 0.0f, 0.0f}},  // squared length 0.0075: zero
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{-2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
  };
  for (const CASE& c : cases) {
    float v[3] = {c.in[0], c.in[1], c.in[2]};
    vec3_normalise(v, v);  // in place
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(v[i], c.out[i]) << c.in[0] << "," << c.in[1] << "," << c.in[2];
  }
  const float v[3] = {0.0f, 3.0f, 4.0f}, w[3] = {1.0f, 1.0f, 0.0f};
  EXPECT_EQ(vec3_length(v), 5.0f);
  EXPECT_EQ(vec3_length(w), 1.0f + 53.0f / 128.0f) << "the table's truncated root of 2";
}

TEST(Vectors, NormaliseInThePlane) {
  init_fast_sqrt();
  float v[2] = {3.0f, -4.0f};
  vec2_normalise(v, v);
  EXPECT_FLOAT_EQ(v[0], 0.6f);
  EXPECT_FLOAT_EQ(v[1], -0.8f);
  // No threshold: a short vector still has its direction.
  float s[2] = {0.0f, 0.01f};
  vec2_normalise(s, s);
  EXPECT_GT(s[1], 0.99f);
  // A zero vector gives zero instead of a division by 0; its callers then
  // draw no arrow.
  float z[2] = {0.0f, 0.0f};
  vec2_normalise(z, z);
  EXPECT_EQ(z[0], 0.0f);
  EXPECT_EQ(z[1], 0.0f);
}

}  // namespace
