#include "engine/gfx/easing.h"

#include <cmath>

int32_t cosine_ease(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (c < 2) return b;
  double t = (1.0 - std::cos(3.14159 * double(d) / double(c - 1))) * 0.5;
  // t lies in 0..1, so the value lies between a and b.
  return int32_t(double(a) + (double(b) - double(a)) * t);
}
