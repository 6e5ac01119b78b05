// The player's ship systems in flight: loaded from PLAYER_STATE at launch,
// recharged and repaired each frame, the damage written back at the end,
// and the bays objects are taken into.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// The ship system whose condition lets the guns cool.
constexpr int32_t SYSTEM_GUNS = 4;
constexpr int16_t SYSTEM_INTACT = 255;

void load_player_systems(SPACE_WORLD* world);
void recharge_shields(SPACE_WORLD* world);
void tick_repairs(SPACE_WORLD* world);
// Takes the object into the carrier's first empty bay and removes it.
void dock_in_bay(SPACE_WORLD* world, int32_t carrier, int32_t slot);
// Launches what the carrier's bay (0-4) holds.
void launch_from_bay(SPACE_WORLD* world, int32_t carrier, int32_t bay);
void store_player_damage(SPACE_WORLD* world);
