// What mission scripts do to flight objects: a mission ship brought into the
// flight, a mission's ships let go when it ends, and the actions its events
// perform on an object.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Ways a mission's ships are let go.
constexpr int32_t RELEASE_KEEP = 0;  // they stay as they fly
constexpr int32_t RELEASE_TYPE_STRATEGY = 1;
constexpr int32_t RELEASE_JUMP_AWAY = 2;

// Loads the MISSION_OBJECT record as a parked object and activates it when
// its cell lies in the bubble's window: the slot, or -1.
int32_t spawn_mission_object(SPACE_WORLD* world, int32_t record);
// Every object of the mission slot becomes local-only, loses its mission
// link, gets role 5 and damage flags 16, and by the kind takes its type's
// strategy (1) or jumps away (2); bay links of the slot become -1.
void release_mission_ships(SPACE_WORLD* world, int32_t mission_slot, int32_t kind);
// The action of a mission event's counter kind (2-16) on the object; other
// codes, a slot of -1 and a free slot do nothing.
void apply_mission_action(SPACE_WORLD* world, int32_t code, int32_t slot);
