#include "engine/gfx/angles.h"

void sin_cos(int32_t angle, int32_t* cosine, int32_t* sine) {
  // Any angle is brought into 0-3599; 3600 and 0 agree.
  int32_t a = angle % FULL_TURN;
  if (a < 0) a += FULL_TURN;
  const int32_t* t = COS_TABLE;
  if (a <= 900) {
    *cosine = t[a];
    *sine = t[900 - a];
  } else if (a <= 1800) {
    *cosine = -t[1800 - a];
    *sine = t[a - 900];
  } else if (a < 2700) {
    *cosine = -t[a - 1800];
    *sine = -t[2700 - a];
  } else {
    *cosine = t[3600 - a];
    *sine = -t[a - 2700];
  }
}

namespace {

// (v + 32768) >> 16, rounding a 16.16 product to whole units. The products
// are taken wider than 64 bits so that no operand can overflow them.
int64_t round16(__int128 v) { return int64_t((v + 32768) >> 16); }

}  // namespace

void rotate_scale_point(const POINT2D* point, POINT2D* out, const POINT2D* pivot, int32_t angle,
                        int32_t x_scale, int32_t y_scale) {
  const int64_t dx = int64_t(point->m_X) - pivot->m_X;
  const int64_t dy = int64_t(point->m_Y) - pivot->m_Y;
  // (d x 65536 x scale + 32768) >> 32: the scaled offset, rounded down.
  const int64_t sx = int64_t(((__int128(dx) << 16) * x_scale + 32768) >> 32);
  const int64_t sy = int64_t(((__int128(dy) << 16) * y_scale + 32768) >> 32);
  int32_t c, s;
  sin_cos(angle, &c, &s);
  const int64_t x = round16(__int128(sx) * c) - round16(__int128(sy) * s) + pivot->m_X;
  const int64_t y = round16(__int128(sy) * c) + round16(__int128(sx) * s) + pivot->m_Y;
  out->m_X = int32_t(x);
  out->m_Y = int32_t(y);
}

int32_t fixed_mul(int32_t a, int32_t b) { return int32_t((int64_t(a) * b + 32768) >> 16); }
