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
