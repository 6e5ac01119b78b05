#include "space/lines/fast_sqrt.h"

#include <bit>
#include <cmath>

uint16_t sqrt_mantissa_table[256];

namespace {

// Bits 16-22 of a float: the top 7 bits of its mantissa.
uint16_t top_mantissa(float f) { return uint16_t((std::bit_cast<uint32_t>(f) >> 16) & 0x7F); }

}  // namespace

void init_fast_sqrt() {
  for (int i = 0; i < 128; ++i) {
    const float even = 1.0f + float(i) / 128.0f, odd = 2.0f + float(i) / 64.0f;
    sqrt_mantissa_table[i] = top_mantissa(float(std::sqrt(double(even))));
    sqrt_mantissa_table[128 + i] = top_mantissa(float(std::sqrt(double(odd))));
  }
}

float fast_sqrt(float v) {
  const uint32_t bits = std::bit_cast<uint32_t>(v);
  if ((bits & 0x7FFFFFFFu) == 0) return 0.0f;
  const int32_t e = int32_t(bits >> 23) - 127;
  const uint32_t index = ((bits >> 16) & 0x7F) + ((e & 1) ? 128 : 0);
  const uint32_t root = (uint32_t((e >> 1) + 127) << 23) | (uint32_t(sqrt_mantissa_table[index]) << 16);
  return std::bit_cast<float>(root);
}
