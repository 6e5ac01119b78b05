// The pad: the player's hand-held screen (status, ship, cargo, options, save
// and load), also used for the area map and the message boxes.
#pragma once

#include <cstdint>

struct PAD {
  int32_t m_Open = 0;
};

// The one global pad of the area map and the message boxes, built before the
// program's main function.
extern PAD global_pad;

void init_pad(PAD* pad);
// Runs the pad screen until its exit ring is clicked.
void run_pad(PAD* pad);
void destroy_pad(PAD* pad);
