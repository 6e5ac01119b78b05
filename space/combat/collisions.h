// Collisions of bolts, missiles and ships, and the damage they do: shields
// and armour by the facing hit, the player's ship systems, destruction into
// debris and a flash, mines, gates and the credits a kill pays.
//
// Facings of a point in an object's own axes (only x and z count; the ship
// looks along -Z): 0 front, 1 left, 2 rear, 3 right; -1 stands for all four.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct SPACE_WORLD;

constexpr int32_t FACING_ALL = -1;
// Strategies the damage starts.
constexpr int16_t STRAT_RETREAT = 12;
constexpr int16_t STRAT_GATE_JUMP = 13;
constexpr int16_t STRAT_DISABLED = 116;
constexpr int16_t STRAT_DEATH = 144;
// Frames the flight's message line shows a booking of credits.
constexpr int32_t CREDIT_LINE_FRAMES = 75;
// What a jump through a gate costs.
constexpr int32_t GATE_FARE = 200;

// Once a frame, after the strategies and the culling: gun bolts against
// targetable objects, missiles against their TARGETs, then every pair of
// ships (bumps, mines, gates); a kill of the player's may be cheered by the
// computer at the end.
void detect_collisions(SPACE_WORLD* world);

// The facing of a point (x, z) in an object's axes.
int32_t hit_facing(float x, float z);
// The quick distance: the largest of the three axis differences plus a
// quarter of the other two.
float quick_distance(const float a[3], const float b[3]);
// The bolt's path against the object's model box: 1 and the hit point in
// the object's axes, else 0 (no model, or a bolt that does not move).
int32_t ray_box_hit(SPACE_WORLD* world, int32_t bolt, int32_t slot, KIT_VECTOR3* out);
// The same for an object moving with its drift against another's box.
int32_t ray_box_hit_drift(SPACE_WORLD* world, int32_t mover, int32_t slot, KIT_VECTOR3* out);

// Takes the damage off the facing's shield (a quarter off each for -1),
// the overflow off its armour, and the player's ship systems; destroys the
// object when an armour falls to 0. 1 when it was destroyed (or is the
// player and died), else 0; nothing happens to a type that takes no damage
// or an object already dead.
int32_t apply_damage(SPACE_WORLD* world, int32_t slot, int16_t damage, int32_t facing);
// Turns the object into debris and a flash; flash -1 creates one.
void destroy_ship(SPACE_WORLD* world, int32_t slot, int32_t flash);
// The mine goes off by the victim: a blast, or the victim disabled.
void mine_blast(SPACE_WORLD* world, int32_t mine, int32_t victim);
// The player touching a gate (slot 17-28, type 18) jumps to its pair's
// nav point for GATE_FARE credits.
void gate_contact(SPACE_WORLD* world, int32_t gate, int32_t other);
// Books credits to the player with the flight's message line.
void change_credits(SPACE_WORLD* world, int32_t amount);
// An object's aggressor and anger after a hit of the damage by the shooter;
// the anger stops at 32767.
void anger_object(SPACE_WORLD* world, int32_t slot, int32_t shooter, int32_t damage);
// A hit flash (type 66, the flash table's row 8) in place of the object,
// holding a light.
void become_hit_flash(SPACE_WORLD* world, int32_t slot);
