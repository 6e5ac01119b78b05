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
// The jump to another nav point.
constexpr int16_t STRAT_JUMP = 12;

// A cell is 16 world units; the window reaches 128 cells each way.
constexpr float BUBBLE_CELL_UNITS = 16.0f;
constexpr int32_t BUBBLE_WINDOW_CELLS = 128;

// The cell of a local position on one axis: truncated toward zero, divided
// by 16 rounding down, plus the centre (a position beyond 2^30 counts as
// 2^30).
int32_t position_cell(float position, int32_t centre);

// Moves the bubble's centre to the cell, activating and parking objects.
void recentre_bubble(SPACE_WORLD* world, int32_t x, int32_t y, int32_t z, int32_t pass);
// Every frame: re-centres when the player leaves [-1024, 1024] on an axis.
void check_recentre(SPACE_WORLD* world);
// Every frame: parks or removes local objects beyond 2048 units.
void cull_out_of_bubble(SPACE_WORLD* world);
// A parked object becomes local at its cell, and the reverse.
void activate_object(SPACE_WORLD* world, int32_t slot);
void park_object(SPACE_WORLD* world, int32_t slot);
// The seven encounter groups by the current nav point's chances; nothing
// for pass 0 or while the player jumps.
void spawn_encounters(SPACE_WORLD* world, int32_t pass);
// A ship of an encounter group 0-6 drawn from the generator: its type (the
// rank turns some into others), pilot and clan.
struct ENCOUNTER {
  int16_t m_Type, m_Pilot, m_Clan;
};
ENCOUNTER roll_encounter(int32_t group, int32_t rank);
// The range groups 2-6 roll their chances in: 200 less 20 x the rank's
// encounter limit.
int32_t encounter_range(int32_t rank);
// While the event roll is on: a random mission in the highest free slot of
// 2-4, by the nav point's event chance in 50000.
void trigger_mission_event(SPACE_WORLD* world);
// While gameflow flag 55 is set the flight ends 3000 ticks after the first
// call, with code 35.
void check_flight_timeout(SPACE_WORLD* world);
// Every local-only ship of slots 29-148 jumps to the next nav point.
void send_local_ships_away(SPACE_WORLD* world);

// A ship of the type launched from the carrier, strategy 146 called on it;
// nothing while the carrier cooldown runs.
void launch_from_carrier(SPACE_WORLD* world, int32_t carrier, int16_t type, int16_t clan, int16_t pilot);
// Whether the slot's cell lies strictly within 128 cells of the centre cell
// on every axis.
bool in_cell_window(const SPACE_WORLD* world, int32_t slot, int32_t x, int32_t y, int32_t z);
