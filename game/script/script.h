// The game-flow script interpreter: scene objects, scene intros and films,
// and the choice scenes carry small scripts of 16-bit little-endian tokens,
// which every loader ends with the token 0xEAEC.
#pragma once

#include <cstdint>

// The end token every loader appends to a script.
constexpr uint16_t SCRIPT_END_TOKEN = 0xEAEC;

// Runs one script (its bytes, up to its end token); returns the final
// credits.
int32_t run_script(const uint8_t* script);
