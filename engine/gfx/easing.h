// The half-cosine easing curve of sliding panels and menus.
#pragma once

#include <cstdint>

// The value at step d of a move from a to b in c steps:
// a + (b - a) x (1 - cos(3.14159 x d / (c - 1))) x 0.5, truncated toward
// zero. The short pi makes the last step of an upward move from a
// non-negative start stop one short (0 to 100 in 10 steps ends at 99).
// With fewer than 2 steps the move is already over: b.
int32_t cosine_ease(int32_t a, int32_t b, int32_t c, int32_t d);
