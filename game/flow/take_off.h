// Take-off and landing: leaving the planet for one space flight and landing
// again.
#pragma once

#include <cstdint>

struct PAD;
struct SPACE_WORLD;

// Runs the take-off, the flight and the landing; always 0, so that a script
// that called it goes on.
int32_t take_off();

// The locations where a towed hold is neither questioned nor charged: the
// equipment stops 25-28, the repair stops 29-32 and 18.
bool hold_rules_apply(int32_t location);

// Tests only: the flight and the message box the take-off calls instead of
// the real ones (null: the real one).
using TAKE_OFF_FLIGHT = void (*)(SPACE_WORLD* world);
using TAKE_OFF_MESSAGE = int32_t (*)(PAD* pad, int32_t n, int32_t buttons);
void set_take_off_doubles(TAKE_OFF_FLIGHT flight, TAKE_OFF_MESSAGE message);
