// Local space: the bubble of +-128 cells around a centre cell in which
// objects live as 3D actors, the parking and activation of objects as it
// moves, random encounters, random mission events and the time-out of an
// empty flight.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Encounter passes of recentre_bubble and spawn_encounters.
constexpr int32_t ENCOUNTERS_NONE = -1;
constexpr int32_t ENCOUNTERS_START_UP = 0;
constexpr int32_t ENCOUNTERS_LAUNCH = 1;
constexpr int32_t ENCOUNTERS_IN_FLIGHT = 2;

// The strategy that forbids encounters while a local ship runs it.
constexpr int16_t STRAT_NO_ENCOUNTERS = 20;

// Moves the bubble's centre to the cell, activating and parking objects.
void recentre_bubble(SPACE_WORLD* world, int32_t x, int32_t y, int32_t z, int32_t pass);
// Every frame: re-centres when the player leaves [-1024, 1024] on an axis.
void check_recentre(SPACE_WORLD* world);
// Every frame: parks or removes local objects beyond 2048 units.
void cull_out_of_bubble(SPACE_WORLD* world);
// A parked object becomes local at its cell, and the reverse.
void activate_object(SPACE_WORLD* world, int32_t slot);
void park_object(SPACE_WORLD* world, int32_t slot);
void spawn_encounters(SPACE_WORLD* world, int32_t pass);
void trigger_mission_event(SPACE_WORLD* world);
void check_flight_timeout(SPACE_WORLD* world);

// A ship of the type launched from the carrier, strategy 146 called on it;
// nothing while the carrier cooldown runs.
void launch_from_carrier(SPACE_WORLD* world, int32_t carrier, int16_t type, int16_t clan, int16_t pilot);
// Whether the slot's cell lies strictly within 128 cells of the centre cell
// on every axis.
bool in_cell_window(const SPACE_WORLD* world, int32_t slot, int32_t x, int32_t y, int32_t z);
