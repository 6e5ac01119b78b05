// The flight's vector helpers on plain float triples and pairs, measured
// with the fast square root (a 7-bit mantissa).
#pragma once

#include <cmath>

#include "space/lines/fast_sqrt.h"

// out = in / |in|, or zero when the squared length is not above 0.01; out
// may be in. (Inline: steering and aiming call it per object.)
inline void vec3_normalise(float out[3], const float in[3]) {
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
// fast_sqrt of x² + y² + z².
float vec3_length(const float v[3]);
// out = in / |in|; a zero vector gives zero. out may be in.
void vec2_normalise(float out[2], const float in[2]);
