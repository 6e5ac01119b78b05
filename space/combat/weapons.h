// Gun bolts, guided missiles and countermeasures fired by ships, the ship
// classes whose mount points they leave from, and the eight light slots
// that explosions hold.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"
#include "space/combat/weapon_tables.h"

struct SPACE_WORLD;

// The gamevar that asks for the incoming-missile warning.
constexpr int32_t GAMEVAR_MISSILE_WARNING = 25;
// Ticks the warning lamp stays lit after a launch at the player.
constexpr int32_t MISSILE_WARNING_TICKS = 500;
// Strategies a launch and a hit start.
constexpr int16_t STRAT_MISSILE_EVASION = 30;

// One bolt of the type (57-65) from the point in the owner's axes, or
// nothing when no projectile slot of the owner's range is free (0-65 the
// player's, 66-199 everybody else's) or the type is no bolt type.
void fire_gun(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point);
// A missile object of the type (43-51) from the point, with the owner's
// speed and TARGET: the slot or -1. A launch at the player lights the
// warning when gamevar 25 asks for it.
int32_t launch_guided_missile(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point);
// A countermeasure object (types 52-56) dropped from the point at speed 0,
// drifting away below the owner: the slot or -1.
int32_t release_countermeasure(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point);
// Every frame, by the flight loop: the warning lamp goes out when its time
// has passed.
void clear_missile_warning(SPACE_WORLD* world);

// The type's index in SHIP_CLASS_LIST, 0 for a type that is not listed.
int32_t ship_class_of(SPACE_WORLD* world, int16_t type);
const MOUNT_POINTS& ship_mount_points(int32_t ship_class);
// The heat a bolt of the type adds to the player's guns (0 for no bolt
// type).
int32_t bolt_heat(int16_t type);

// The first free light slot 0-7, or -1.
int32_t find_free_light_slot(SPACE_WORLD* world);
// A free light slot follows the object (its light a child of the object's
// actor): the slot, or -1 when none is free.
int32_t attach_light(SPACE_WORLD* world, int32_t slot);
