// The title and load screen shown at the start of every pass.
#pragma once

#include <cstdint>

constexpr int32_t TITLE_NEW_GAME = 0;
constexpr int32_t TITLE_LOADED = 1;
constexpr int32_t TITLE_QUIT = 2;

// TITLE_NEW_GAME, TITLE_LOADED (a saved game is in the game state) or
// TITLE_QUIT. Leaves the CD path current.
int32_t do_load_scr();
