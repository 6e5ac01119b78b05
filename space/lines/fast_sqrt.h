// The flight's fast square root: a 7-bit mantissa from a table of 256
// entries (0-127 for even unbiased exponents, 128-255 for odd ones), built
// once at game start by init_fast_sqrt.
#pragma once

#include <bit>
#include <cstdint>

extern uint16_t sqrt_mantissa_table[256];

void init_fast_sqrt();
// The root of a non-negative v: its exponent halved, the top 7 bits of its
// mantissa from the table, the low 16 bits 0. 0 for 0 and -0.
// (Inline: the flight calls it for every distance of every frame.)
inline float fast_sqrt(float v) {
  const uint32_t bits = std::bit_cast<uint32_t>(v);
  if ((bits & 0x7FFFFFFFu) == 0) return 0.0f;
  const int32_t e = int32_t(bits >> 23) - 127;
  const uint32_t index = ((bits >> 16) & 0x7F) + ((e & 1) ? 128 : 0);
  const uint32_t root = (uint32_t((e >> 1) + 127) << 23) | (uint32_t(sqrt_mantissa_table[index]) << 16);
  return std::bit_cast<float>(root);
}
