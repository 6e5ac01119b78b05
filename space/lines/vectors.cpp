#include "space/lines/vectors.h"

#include <cmath>

#include "space/lines/fast_sqrt.h"

void vec3_normalise(float out[3], const float in[3]) {
  const float x = in[0], y = in[1], z = in[2];
  const float s = x * x + y * y + z * z;
  if (std::fabs(s) > 0.01f) {
    const float r = 1.0f / fast_sqrt(s);
    out[0] = x * r;
    out[1] = y * r;
    out[2] = z * r;
  } else {
    out[0] = out[1] = out[2] = 0.0f;
  }
}

float vec3_length(const float v[3]) { return fast_sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void vec2_normalise(float out[2], const float in[2]) {
  const float x = in[0], y = in[1];
  const float l = fast_sqrt(x * x + y * y);
  // A zero vector has no direction: zero, not a division by 0.
  if (l == 0.0f) {
    out[0] = out[1] = 0.0f;
    return;
  }
  const float r = 1.0f / l;
  out[0] = x * r;
  out[1] = y * r;
}
