// The weapon tables: the gun bolts' parameters, the guided missiles' damage,
// the ship classes that carry weapons and each class's mount points
// (compiled into the program by make_tables from the mount point source,
// tools/writers/space/mount_points_writer.h).
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

constexpr int16_t FIRST_BOLT_TYPE = 57;
constexpr int16_t FIRST_MISSILE_TYPE = 43;
constexpr int32_t BOLT_TYPE_COUNT = 9;     // 57-65
constexpr int32_t MISSILE_TYPE_COUNT = 9;  // 43-51

// A row of PROJECTILE_PARAMS, row = bolt type - 57.
struct BOLT_PARAMS {
  int16_t m_Damage;  // taken from a shield by a hit
  int16_t m_Speed;   // along the firing ship's own Z, units a frame (negative forward)
  int16_t m_Life;    // frames
  int16_t m_Fourth;  // nothing reads it
  int16_t m_Heat;    // added to the player's gun heat a shot
  int16_t m_Sound;   // of the flight bank, played at volume 30
};
constexpr BOLT_PARAMS PROJECTILE_PARAMS[BOLT_TYPE_COUNT] = {
    {22, -8, 34, 4, 72, 11},  {30, -8, 40, 5, 120, 13}, {25, -8, 20, 5, 110, 20},
    {30, -9, 40, 4, 140, 12}, {35, -9, 44, 5, 160, 13}, {25, -9, 20, 12, 0, 14},
    {40, -8, 44, 5, 200, 21}, {110, -9, 45, 5, 0, 22},  {220, -9, 50, 5, 0, 22},
};

// A row of MISSILE_TABLE, row = missile type - 43; types 47 and 48 do no
// damage (they disable the target and take its shields down).
struct MISSILE_ROW {
  int16_t m_Damage;
  int16_t m_Second;  // nothing in the flight reads it
};
constexpr MISSILE_ROW MISSILE_TABLE[MISSILE_TYPE_COUNT] = {
    {450, 300}, {650, 400}, {800, 500}, {1000, 600}, {0, 6}, {0, 6}, {2000, 600}, {8000, 1000}, {16000, 1500},
};

// The ship types that carry guns and missiles, in class order, ended by
// 255. A type that is not listed is of class 0.
constexpr int32_t SHIP_CLASS_COUNT = 38;
constexpr uint8_t SHIP_CLASS_END = 255;
constexpr uint8_t SHIP_CLASS_LIST[SHIP_CLASS_COUNT + 1] = {
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,  31,  32,  33,  34,  35,  36,  90,  91,
    92, 93, 94, 97, 98, 99, 102, 103, 104, 107, 108, 109, 112, 113, 114, 115, 130, 121, SHIP_CLASS_END,
};

// The points of a ship class in the ship's own axes: 0-7 the missile launch
// points, 8-15 the gun mounts, 16-18 further points (16 and 17 the
// afterburner flames).
constexpr int32_t MOUNT_POINT_COUNT = 19;
constexpr int32_t MISSILE_POINTS = 0;  // points 0-7
constexpr int32_t GUN_POINTS = 8;      // points 8-15
constexpr int32_t EXTRA_POINTS = 16;   // points 16-18
constexpr int32_t MISSILE_POINT_COUNT = 8, GUN_POINT_COUNT = 8, EXTRA_POINT_COUNT = 3;
struct MOUNT_POINTS {
  KIT_VECTOR3 m_Points[MOUNT_POINT_COUNT];
};
static_assert(sizeof(MOUNT_POINTS) == 228, "a class's record is 19 points of three f32");

extern const MOUNT_POINTS mount_points_table[SHIP_CLASS_COUNT];
