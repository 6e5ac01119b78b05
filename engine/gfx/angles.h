// Angles of the 2D library: s32 tenths of a degree, 3600 a full turn, with
// cosines and sines in 16.16 fixed point.
#pragma once

#include <cstdint>

constexpr int32_t FULL_TURN = 3600;
constexpr int COS_TABLE_SIZE = 901;

// Entry i is cos(i / 10 degrees) x 65536 rounded to the nearest integer.
extern const int32_t COS_TABLE[COS_TABLE_SIZE];

struct POINT2D {
  int32_t m_X = 0;
  int32_t m_Y = 0;
};

// Cosine and sine of any angle (reduced modulo 3600), both 16.16.
void sin_cos(int32_t angle, int32_t* cosine, int32_t* sine);

// Scales the point's offset from the pivot by the 16.16 scales (a negative
// scale mirrors), turns it by the angle (clockwise on screen, y pointing
// down) and adds the pivot back.
void rotate_scale_point(const POINT2D* point, POINT2D* out, const POINT2D* pivot, int32_t angle,
                        int32_t x_scale, int32_t y_scale);

// (a x b + 32768) >> 16 on the 64-bit product of two 16.16 values.
int32_t fixed_mul(int32_t a, int32_t b);
