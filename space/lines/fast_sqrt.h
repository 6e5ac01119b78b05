// The flight's fast square root: a 7-bit mantissa from a table of 256
// entries (0-127 for even unbiased exponents, 128-255 for odd ones), built
// once at game start by init_fast_sqrt.
#pragma once

#include <cstdint>

extern uint16_t sqrt_mantissa_table[256];

void init_fast_sqrt();
// The root of a non-negative v: its exponent halved, the top 7 bits of its
// mantissa from the table, the low 16 bits 0. 0 for 0 and -0.
float fast_sqrt(float v);
