// The pilot's keys in flight.
#pragma once

struct SPACE_WORLD;

// Key codes of the flight.
constexpr int32_t SCAN_X = 45;
constexpr int32_t SCAN_C = 46;
constexpr int32_t SCAN_N = 49;
constexpr int32_t SCAN_Y = 21;

// Once a frame while the player's ship runs the player-control strategy.
void handle_flight_keys(SPACE_WORLD* world);
