// The records of the flight's object table: SPACE_OBJECT (149 in the world:
// 0-28 the fixed objects, 29-148 ships, missiles, debris, flashes and the
// camera object) and PROJECTILE (200 gun bolts: 0-65 the player's, 66-199
// everybody else's). Objects are named by slot number, -1 for none.
//
// A slot is free (TYPE 0; a negative TYPE counts as free too), parked
// (LOC 0: cell coordinates X, Y, Z of 16 world units, the odd variant of its
// strategy, a hidden actor and no model reference) or local (LOC 1: a world
// position inside the bubble, its model referenced and its actor shown).
#pragma once

#include <cstdint>

#include "engine/data/byte_order.h"
#include "game/state/missions.h"
#include "platform/render3d/kit_actors.h"
#include "space/geo/object_types.h"

constexpr int32_t SPACE_OBJECT_COUNT = 149;
constexpr int32_t FIXED_OBJECT_COUNT = 29;  // slots 0-28
constexpr int32_t FIRST_SHIP_SLOT = 29;
constexpr int32_t PROJECTILE_COUNT = 200;
constexpr int32_t PLAYER_PROJECTILES = 66;  // slots 0-65
constexpr int32_t STRATEGY_STACK_DEPTH = 10;
constexpr int32_t OBJECT_ID_SIZE = MISSION_OBJECT_ID_SIZE;  // 31 characters and the NUL

// Flag bits (update_object_flags).
constexpr int16_t OBJECT_TARGETABLE = 0x01;  // shown on radar and targetable
constexpr int16_t OBJECT_MISSILE = 0x02;
constexpr int16_t OBJECT_SHIP = 0x04;
constexpr int16_t OBJECT_FIXED = 0x08;  // base or station
constexpr int16_t OBJECT_MINE = 0x10;   // a ship of types 52-54
constexpr int16_t OBJECT_DEBRIS = 0x20;

// Damage flag bits.
constexpr int16_t DAMAGE_NO_RECHARGE = 0x01;
constexpr int16_t DAMAGE_ENGINES_OFF = 0x02;
constexpr int16_t DAMAGE_GUNS_SILENT = 0x04;
constexpr int16_t DAMAGE_NO_TURNING = 0x08;
constexpr int16_t DAMAGE_DEAD = 0x20;

// Roles.
constexpr int16_t ROLE_NONE = 0;
constexpr int16_t ROLE_WINGMAN = 1;
constexpr int16_t ROLE_HOLD = 2;
constexpr int16_t ROLE_ESCORT = 3;
constexpr int16_t ROLE_LANDING_STATION = 6;  // fixed objects of types 11-14

// One entry of a loadout list; kind -1 empty.
struct LOADOUT_ENTRY {
  int32_t m_Kind;
  int32_t m_Count;
};

// One of the five bays of an object.
struct SPACE_BAY {
  int16_t m_Content;  // TYPE of the object inside, -1 empty
  char m_Name[BAY_NAME_SIZE];  // 15 characters and the NUL
  int16_t m_Strategy;
  int16_t m_Word;
  MISSION_LINK m_Link;
  int16_t m_Pilot;
};

// The object's blip, written by the radar each frame.
struct RADAR_BLIP {
  int16_t m_X, m_Y, m_Stalk;
  uint8_t m_Colour;
  uint8_t m_fShown;
};

// The first field of every record an actor's user data points at (objects,
// projectiles, effect slots) tells which record it is.
constexpr uint32_t OBJECT_TAG = ves::make_id("OBJT");
constexpr uint32_t PROJECTILE_TAG = ves::make_id("PROJ");

struct SPACE_OBJECT {
  uint32_t m_UserTag = OBJECT_TAG;
  int16_t m_Type;   // TYPE 0-135, 0 free
  int16_t m_Flags;  // OBJECT_... bits
  char m_Id[OBJECT_ID_SIZE];
  int16_t m_Role;
  KIT_ACTOR* m_pActor;  // made once per slot by create_flight_actors
  int16_t m_Pilot;      // NO_PILOT none
  int16_t m_Leader;     // the object it flies with
  int16_t m_Target;
  int16_t m_Life;      // frames left, 0 unlimited
  int16_t m_Duration;  // DUR

  // Strategy state.
  int16_t m_Wait;
  int16_t m_Foe;
  int16_t m_Aggressor;
  int16_t m_Anger;  // 0-100
  int16_t m_Bump;   // takes part in ship contacts this frame
  int16_t m_Signal;  // -1 none
  int16_t m_SignalTime;
  int16_t m_Formation;  // 1 for the wingman, escorts and fixed objects
  int16_t m_Strat, m_Stage, m_Level;
  int16_t m_LoopCounts[STRATEGY_STACK_DEPTH];
  int16_t m_ReturnStrats[STRATEGY_STACK_DEPTH];
  int16_t m_ReturnStages[STRATEGY_STACK_DEPTH];
  int16_t m_TestResult;
  int16_t m_SavedStrat;
  int16_t m_SavedStrat2;
  int16_t m_fRetreat;  // flees instead of being destroyed

  uint8_t m_Loc;        // 1 local, 0 parked
  float* m_pPosition;   // the actor's translation, world units
  float m_CameraDistance;
  int32_t m_X, m_Y, m_Z;  // the cell of a parked object

  // Motion: speeds in world units a frame, rates in degrees a frame.
  float m_WantedSpeed;
  float m_DriftTarget[3];
  float m_PitchDemand, m_RollDemand, m_YawDemand;
  float m_Speed;
  float m_Drift[3];
  float m_RollRate, m_PitchRate, m_YawRate;

  int16_t m_Afterburner;
  int16_t m_ScreenX, m_ScreenY;  // where it was drawn this frame
  int16_t m_Overlay;             // space shape drawn over it, -1 none
  int16_t m_OnScreen;            // 2 when last projected inside the screen
  int16_t m_InGunRange;
  int16_t m_Targeted;
  int16_t m_fIdentified;  // its ID may be shown
  RADAR_BLIP m_Radar;

  uint8_t m_Ship;  // counts as a craft (from the type)
  int16_t m_ClanSide;
  int16_t m_Clan;
  int16_t m_Shields[4];  // facings: 0 front, 1 left, 2 rear, 3 right
  int16_t m_Armour[4];
  int16_t m_Damage;  // DAMAGE_... bits

  LOADOUT_ENTRY m_Mounts[LOADOUT_ENTRIES];  // equipment and countermeasures
  LOADOUT_ENTRY m_Missiles[LOADOUT_ENTRIES];
  LOADOUT_ENTRY m_Guns[LOADOUT_ENTRIES];  // a gun list ends at the first kind -1
  int16_t m_MissilesFired;

  int16_t m_Nav;      // the nav point it is at or flies to
  int16_t m_DestNav;  // the nav point it travels to
  int16_t m_fJump;    // the next jump goes straight to the destination

  MISSION_LINK m_Misn;  // MISN: the mission the object belongs to
  SPACE_BAY m_Bays[BAY_COUNT];
  // The record number while mission ships are stored; the end frame of a
  // flash of type 66 or 67.
  int16_t m_StoredIndex;
};

struct PROJECTILE {
  uint32_t m_UserTag = PROJECTILE_TAG;
  int16_t m_Type;  // 0 free, else a gun-bolt type 57-65
  KIT_ACTOR* m_pActor;
  int16_t m_Owner;
  int16_t m_Frames;     // frames of life left
  float* m_pPosition;   // the actor's translation
  float m_Velocity[3];  // world units a frame
};
