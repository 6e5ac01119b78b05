// The area map: a pad screen on which the player picks a place to travel to
// on the ground.
#pragma once

#include <cstdint>

struct PAD;

// Shows map number map with the current place marked; returns the place
// chosen.
int32_t run_pad_map(PAD* pad, int32_t map, int32_t place);
