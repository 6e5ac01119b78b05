// Creating, changing and removing the objects of the world's table.
//
// Objects take the lowest free slot; the 29 fixed objects are created first
// at every flight and so fill slots 0-28. Creation returns -1 when the table
// is full or the type's model is not cached and no room for it can be made.
#pragma once

#include <cstdint>

#include "space/world/space_world.h"

// The room a model load needs in the "BR Mem" heap.
constexpr int32_t MODEL_ROOM = 307200;

// The animated flashes: rows 0-7 for the objects of types 66 (rows 1-7 at
// random) and 67 (row 0), row 8 for the hits.
struct FLASH_ROW {
  int16_t m_Frames;
  int16_t m_Start;  // the first shape of the space shapes
};
constexpr int32_t FLASH_ROWS = 9;
inline constexpr FLASH_ROW flash_table[FLASH_ROWS] = {
    {5, 349}, {17, 537}, {17, 519}, {7, 511}, {19, 491}, {18, 472}, {16, 455}, {19, 435}, {13, 421},
};

// The lowest slot 0-148 whose TYPE is not above 0, else -1.
int32_t find_free_object_slot(SPACE_WORLD* world);

// A local object at the world position x, y, z: the slot or -1. pilot -1
// is the type's default pilot.
int32_t create_space_object(SPACE_WORLD* world, int16_t type, int16_t pilot, int16_t clan, int16_t leader, float x,
                            float y, float z);

// A parked object at the cell x, y, z: hidden, no model loaded, the odd
// variant of the type's strategy. The slot or -1.
int32_t create_parked_object(SPACE_WORLD* world, int16_t type, int16_t pilot, int16_t clan, int16_t leader,
                             int32_t x, int32_t y, int32_t z);

// Turns the object into another type where it is (a type 66 flash when the
// new type's model finds no room).
void replace_space_object(SPACE_WORLD* world, int32_t slot, int16_t type);

// Frees the slot.
void remove_space_object(SPACE_WORLD* world, int32_t slot);

// The starting values of a slot (TYPE 0, hidden, a fresh ID, at the
// player's current nav point).
void reset_space_object(SPACE_WORLD* world, int32_t slot);

// The type's loadout into the object: mount kinds with their charges,
// missile and gun kinds.
void copy_type_loadout(SPACE_WORLD* world, int32_t slot);

// Recomputes the flag bits from TYPE, LOC and the ship byte.
void update_object_flags(SPACE_WORLD* world, int32_t slot);

// Removes the shared material from the kit, every object, and the
// preloaded marks of the model cache.
void clear_space_objects(SPACE_WORLD* world);

// The 29 fixed objects of the base table, parked at their cells.
void create_fixed_objects(SPACE_WORLD* world);
