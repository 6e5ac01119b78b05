#include "space/lines/vectors.h"

#include "space/lines/fast_sqrt.h"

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
