// The move of mission ships between the 120 MISSION_OBJECT records kept with
// the game state and the world's object table: at launch every record that
// is not free becomes a parked object, at landing every mission ship (DUR 0)
// of slots 29-148 is written back, field by field.
//
// Leader and TARGET are coded in the records as the difference between the
// linked record's number and the record's own, 9999 none, 9998 the player.
// On load a code resolves through the records loaded in this flight; a code
// naming a free record, one that did not load, or a number outside 0-119
// links to nothing.
#pragma once

#include <cstdint>

#include "space/world/space_world.h"

// Loads every record; the objects are linked once all are in.
void load_mission_ships(SPACE_WORLD* world);
// Loads one record as a parked object and links it to the records loaded so
// far: the slot, or -1 (a free record, a damaged one, or no free slot).
int32_t load_mission_ship(SPACE_WORLD* world, int32_t record);
// Frees every record, then writes the mission ships of slots 29-148 into
// records 0, 1, 2 ... in slot order. STRAT 42-45 (the approaches to a planet
// or base) are stored as 58; the reserved bytes of a record keep what they
// held.
void store_mission_ships(SPACE_WORLD* world);
