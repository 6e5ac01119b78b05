// The game-flow script interpreter: scene objects, scene intros and films,
// and the choice scenes carry small scripts of 16-bit little-endian tokens
// (game/script/script_tokens.h), which every loader ends with the token
// 0xEAEC.
#pragma once

#include <cstdint>

#include "game/script/script_tokens.h"

// The end token every loader appends to a script.
constexpr uint16_t SCRIPT_END_TOKEN = TOKEN_END;

// Runs one script (its bytes, up to its end token) from a copy of it, so
// that the script may free what holds it. Around it gamevar 7 mirrors the
// credits (and gamevar 28 the `vid trans` option): the credits are gamevar
// 7 afterwards. Returns the final credits.
int32_t run_script(const uint8_t* script);
