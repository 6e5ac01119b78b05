// The pad's message boxes: a game text in the pad's frame, with or without
// two answer buttons.
#pragma once

#include <cstdint>

struct PAD;

// Shows game text 560 + n; 1 when the first button was clicked, 0 for the
// second button or the exit ring.
int32_t pad_message(PAD* pad, int32_t n, int32_t buttons);
