// keymux's exports. The game links against keymux for DirectInputCreateA
// (declared with the interfaces in platform/dinput/dinput_api.h), which loads
// the dinput library from keymux's own directory and wraps what it makes.
#pragma once

#include <cstdint>

// Test and benchmark use only: sets the pause before each keyboard and mouse
// state read (5 ms unless changed), so that a benchmark can measure the
// pass-through itself.
extern "C" void keymux_set_read_sleep(uint32_t ms);
