// The strategy scheduler: every object's strategy program, once a frame.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Strategies with a role the flight's set-up gives.
constexpr int16_t STRAT_PLAYER_CONTROL = 2;
constexpr int16_t STRAT_WINGMAN = 60;
constexpr int16_t STRAT_TOWED_HOLD = 86;

void run_strategies(SPACE_WORLD* world);
