// The game's random numbers: the classic C library linear congruence
// (multiply by 214013, add 2531011, bits 16-30), values 0-32767. Seeded from
// the time at the first call unless VESSARION_SEED gives the seed.
#pragma once

#include <cstdint>

int32_t rand15();
void srand15(uint32_t seed);
