// The object types: one read-only row per TYPE 0-135, and the loadout each
// type 0-133 starts with. Compiled into the program (made from
// tools/demo/sources/object_types.txt by the object type writer).
//
// Type classes by number, as the program treats them:
//   0 empty; 1-16 fixed objects of the base table (11-14 landing stations,
//   15 and 16 with clans 6 and 7 of their own); 17 stellar body; 18 an object
//   with a ring of 12 effects that counts as a craft; 19-36 the player's ship
//   types (19 + ship type); 37-42 craft of strategy 58 (37 + hold type: the
//   towed hold); 43-51 missiles; 52-56 short-lived craft (52-54 mines,
//   55-56 decoys); 57-65 gun bolts (gun kind + 57); 66 and 67 animated
//   flashes without model; 68-79 debris (68-72 the player's wreckage, 69 its
//   wreck); 80-89 objects without shields; 90-111 craft with a bounty;
//   112-133 further craft; 134 and 135 (the camera) without model.
// Types 1-18 also lend their models and names to the 18 backdrop planets.
#pragma once

#include <cstdint>

constexpr int32_t OBJECT_TYPE_COUNT = 136;
constexpr int32_t TYPE_LOADOUT_COUNT = 134;  // types 134 and 135 have none
constexpr int32_t LOADOUT_ENTRIES = 8;
constexpr int32_t MODEL_COUNT = 132;
constexpr int32_t STRATEGY_COUNT = 174;
constexpr int16_t NO_PILOT = 112;

// Type numbers the program names.
constexpr int16_t TYPE_STELLAR = 17;
constexpr int16_t TYPE_RING = 18;
constexpr int16_t TYPE_FIRST_PLAYER_SHIP = 19;
constexpr int16_t TYPE_FIRST_HOLD = 37;
constexpr int16_t TYPE_FIRST_MISSILE = 43;
constexpr int16_t TYPE_LAST_MISSILE = 51;
constexpr int16_t TYPE_FIRST_BOLT = 57;
constexpr int16_t TYPE_FLASH = 66;
constexpr int16_t TYPE_SMALL_FLASH = 67;
constexpr int16_t TYPE_FIRST_DEBRIS = 68;
constexpr int16_t TYPE_LAST_DEBRIS = 79;
constexpr int16_t TYPE_CAMERA = 135;

// Duration classes (DUR).
constexpr int16_t DUR_MISSION = 0;  // kept between flights in the mission records
constexpr int16_t DUR_UNIVERSE = 1;
constexpr int16_t DUR_LOCAL = 2;  // lives only in the bubble

struct OBJECT_TYPE {
  int16_t m_NameText;     // game text of the type's name
  int16_t m_Model;        // model table index, 0 none
  int16_t m_Strategy;     // even; the parked variant is the next odd one
  int16_t m_Life;         // frames, 0 unlimited
  uint8_t m_fTargetable;
  uint8_t m_fDamageable;
  uint8_t m_RadarColour;  // palette index
  int16_t m_Duration;     // DUR given at creation
  uint8_t m_Ship;         // copied to the object: 1 counts as a craft
  uint8_t m_fWreck;       // its destruction leaves debris
  int32_t m_Bounty;       // credits for a kill: 0, 50, 100 or 500
  float m_MaxSpeed;       // highest wanted speed, world units a frame
  float m_MaxDrift;       // highest drift speed per axis
  float m_RateLimits[3];  // roll, pitch, yaw, degrees a frame
  float m_SpeedAccel;     // speed change a frame
  float m_DriftAccel;     // drift change a frame; also the push of collisions
  float m_RateAccels[3];  // yaw, pitch, roll
  int16_t m_Pilot;        // default pilot, NO_PILOT none
  int16_t m_Shield;       // each of the four shields
  int16_t m_ShieldStep;   // a fifth of it
  int16_t m_Armour;       // each of the four armour facings
  int16_t m_ArmourStep;   // a fifth of it
};

// Kinds: mounts 0-21 (equipment and countermeasures), missiles 0-8 (type
// kind + 43), guns 0-8 (bolt type kind + 57). Each list holds its kinds
// first and -1 after them; the ninth entry is always -1.
struct TYPE_LOADOUT {
  int16_t m_Mounts[LOADOUT_ENTRIES + 1];
  int16_t m_Missiles[LOADOUT_ENTRIES + 1];
  int16_t m_Guns[LOADOUT_ENTRIES + 1];
};

constexpr int32_t MOUNT_KIND_COUNT = 22;
constexpr int32_t MISSILE_KIND_COUNT = 9;
constexpr int32_t GUN_KIND_COUNT = 9;

extern const OBJECT_TYPE object_type_table[OBJECT_TYPE_COUNT];
extern const TYPE_LOADOUT type_loadout_table[TYPE_LOADOUT_COUNT];

// A turret on a type's hull: the side it covers (0 +X, 1 -X, 2 +Y, 3 -Y,
// 4 +Z, 5 -Z of its mount point, in the object's axes), the pair of models
// (0: 59 and 60, 1: 98 and 99) and the mount point.
struct TURRET_MOUNT {
  int32_t m_Direction;
  int32_t m_Pair;
  float m_X, m_Y, m_Z;
};
// The turrets of the types that carry them, ended by type 0.
struct TYPE_EFFECTS {
  int32_t m_Type;
  int32_t m_Count;
  const TURRET_MOUNT* m_pEntries;
};
extern const TYPE_EFFECTS type_effects_table[];

// The weapons' descriptions: a row per missile kind (0-8), gun kind (0-6)
// and countermeasure kind (17-21, row kind - 17); the first value is the
// game text of the item's name, the others are not read.
constexpr int32_t MISSILE_DESCRIPTION_COUNT = 9;
constexpr int32_t GUN_DESCRIPTION_COUNT = 7;
constexpr int32_t COUNTERMEASURE_DESCRIPTION_COUNT = 5;
constexpr int32_t FIRST_DESCRIBED_COUNTERMEASURE = 17;
struct WEAPON_DESCRIPTION {
  int32_t m_Values[4];
};
extern const WEAPON_DESCRIPTION missile_descriptions[MISSILE_DESCRIPTION_COUNT];
extern const WEAPON_DESCRIPTION gun_descriptions[GUN_DESCRIPTION_COUNT];
extern const WEAPON_DESCRIPTION countermeasure_descriptions[COUNTERMEASURE_DESCRIPTION_COUNT];
