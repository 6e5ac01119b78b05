// The test booth: a tuning panel whose buttons step the landing and mileage
// counters, the credits, the location, the ship type, the current news item
// and the news planet, and show them.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

constexpr int32_t TEST_BOOTH_WAIT = 5;  // vertical blanks after every press

// The step of a hotspot id (0 leaves, 2-15 step a value up or down within
// its limits, any other does nothing).
void test_booth_action(BOOTH_TERMINAL* booth, int32_t id);

// The form, its panel opened; the exit flag cleared.
void open_test_booth(BOOTH_TERMINAL* booth);
// One frame: a press stepped and waited for, the values drawn over the
// saved panel, the buttons and the cursor.
void test_booth_frame(BOOTH_TERMINAL* booth);
// The panel closed, the shapes freed, the form left.
void close_test_booth(BOOTH_TERMINAL* booth);
