// Take-off and landing: leaving the planet for one space flight and landing
// again.
#pragma once

#include <cstdint>

// Runs the take-off, the flight and the landing; always 0, so that a script
// that called it goes on.
int32_t take_off();
