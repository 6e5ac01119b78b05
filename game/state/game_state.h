// The story state and the player's belongings: the gameflow flags, the
// gamevars, PLAYER_STATE, the ship's mounts and the ALIV block, fixed global
// records that every part of the game reads and writes directly. Saved games
// write them byte for byte, through the field lists below.
//
// PLAYER_STATE as saved (chunk PLAY, 200 bytes, s32 little-endian each):
//   0 in flight        4 credits          8 location        12 scene
//  16 kills           20 rank            24 minimum rank    28 ship type
//  32 ship systems[7] 60 hired wingman   64 hold type       68 cargo slots used
//  72 cargo capacity  76 cargo commodity[10]  116 cargo quantity[10]
// 156 cargo price paid[10]               196 current system
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/record_fields.h"

// 34 words of 16 flags (544 flags): flag n is bit n & 15 of word n >> 4.
constexpr int32_t GAMEFLOW_FLAG_WORDS = 34;
constexpr int32_t GAMEFLOW_FLAG_COUNT = GAMEFLOW_FLAG_WORDS * 16;
constexpr int32_t GAMEVAR_COUNT = 49;

// Gamevars with a fixed role.
constexpr int32_t GAMEVAR_CREDITS = 7;    // credits mirror for scripts
constexpr int32_t GAMEVAR_LOCATION = 16;  // 0-35, the SETS.IFF member of the scene
constexpr int32_t GAMEVAR_SCENE = 17;     // the scene inside the location
constexpr int32_t GAMEVAR_AREA_MOVED = 18;
constexpr int32_t GAMEVAR_ANY_DISC = 30;  // 1: plot triggers ignore the disc
constexpr int32_t GAMEVAR_STORY_TEXT = 45;       // the story text shown as objective
constexpr int32_t GAMEVAR_STORY_OBJECTIVE = 46;  // a second story text, -1 none

extern uint16_t gameflow_flags[GAMEFLOW_FLAG_WORDS];
extern int32_t gamevars[GAMEVAR_COUNT];
// Entry i is 1 << i.
extern const uint16_t flag_masks[16];

// The flag's bit in place within its word (1 << (n & 15) when set), 0 when
// clear. A flag number outside 0-543 ends the program naming it.
int32_t test_gameflow_flag(int32_t n);
// Clears the flag, then sets it when on is not 0.
void set_gameflow_flag(int32_t n, int32_t on);

constexpr int32_t SHIP_SYSTEM_COUNT = 7;
constexpr int32_t CARGO_SLOT_COUNT = 10;
constexpr int32_t NO_SHIP = -1;

struct PLAYER_STATE {
  int32_t m_InFlight = 0;  // 1 while a flight runs
  int32_t m_Credits = 0;
  int32_t m_Location = 0;  // 0-35
  int32_t m_Scene = 0;     // the scene given at a new game
  int32_t m_Kills = 0;
  int32_t m_Rank = 0;         // 0-15
  int32_t m_MinimumRank = 0;  // the rank never falls below it
  int32_t m_ShipType = NO_SHIP;
  int32_t m_Systems[SHIP_SYSTEM_COUNT] = {};  // 255 intact
  int32_t m_Wingman = -1;   // hired wingman 0-25, -1 none
  int32_t m_HoldType = -1;  // rented towed hold 0-5, -1 none
  int32_t m_CargoSlotsUsed = 0;
  int32_t m_CargoCapacity = 0;
  int32_t m_CargoCommodity[CARGO_SLOT_COUNT] = {};  // -1 empty
  int32_t m_CargoQuantity[CARGO_SLOT_COUNT] = {};
  int32_t m_CargoPrice[CARGO_SLOT_COUNT] = {};
  int32_t m_CurrentSystem = 0;  // the nav point the player is in
};

constexpr size_t PLAYER_STATE_SIZE = 200;

inline constexpr auto player_state_fields = [](auto& io, auto& p) {
  io.s32("in_flight", p.m_InFlight);
  io.s32("credits", p.m_Credits);
  io.s32("location", p.m_Location);
  io.s32("scene", p.m_Scene);
  io.s32("kills", p.m_Kills);
  io.s32("rank", p.m_Rank);
  io.s32("minimum_rank", p.m_MinimumRank);
  io.s32("ship_type", p.m_ShipType);
  io.s32("systems", p.m_Systems);
  io.s32("wingman", p.m_Wingman);
  io.s32("hold_type", p.m_HoldType);
  io.s32("cargo_slots_used", p.m_CargoSlotsUsed);
  io.s32("cargo_capacity", p.m_CargoCapacity);
  io.s32("cargo_commodity", p.m_CargoCommodity);
  io.s32("cargo_quantity", p.m_CargoQuantity);
  io.s32("cargo_price", p.m_CargoPrice);
  io.s32("current_system", p.m_CurrentSystem);
};

// Writes PLAYER_STATE_SIZE bytes; reads them back.
void write_player_state(const PLAYER_STATE& player, uint8_t* out);
void read_player_state(const uint8_t* in, PLAYER_STATE& player);

extern PLAYER_STATE player_state;
// Not saved: the location of the scene last loaded (-1 while away) and the
// location recorded at take-off.
extern int16_t landed_location;
extern int16_t departure_location;
// k of the random mission events in flight (script 4 x k): 1 at a new game,
// then 2 ... 16 and back to 1; not saved.
extern int32_t mission_event_round;

// The ship's equipment lists as saved (chunk MOUN, 192 bytes): three lists
// of 8 entries {s32 kind, s32 count}: 0 equipment and countermeasures, 1
// missile launchers, 2 guns. The flight's launcher and gun switches are its
// own, not part of this record.
constexpr int32_t MOUNT_LIST_COUNT = 3;
constexpr int32_t MOUNT_ENTRY_COUNT = 8;
constexpr int32_t MOUNT_EQUIPMENT = 0;
constexpr int32_t MOUNT_LAUNCHERS = 1;
constexpr int32_t MOUNT_GUNS = 2;

struct MOUNT_ENTRY {
  int32_t m_Kind = 0;
  int32_t m_Count = 0;
};

struct SHIP_MOUNTS {
  MOUNT_ENTRY m_Lists[MOUNT_LIST_COUNT][MOUNT_ENTRY_COUNT];
};

constexpr size_t SHIP_MOUNTS_SIZE = 192;

inline constexpr auto mount_entry_fields = [](auto& io, auto& e) {
  io.s32("kind", e.m_Kind);
  io.s32("count", e.m_Count);
};
inline constexpr auto ship_mounts_fields = [](auto& io, auto& m) {
  io.record("equipment", m.m_Lists[MOUNT_EQUIPMENT], mount_entry_fields);
  io.record("launchers", m.m_Lists[MOUNT_LAUNCHERS], mount_entry_fields);
  io.record("guns", m.m_Lists[MOUNT_GUNS], mount_entry_fields);
};

extern SHIP_MOUNTS ship_mounts;

// The ALIV block (224 bytes): 112 s16 values, all 1 in a new game, kept
// with the saved game and read by nothing else.
constexpr int32_t ALIV_COUNT = 112;
extern int16_t aliv_block[ALIV_COUNT];

// The story records as saved: gamevars (chunk VARS, 196 bytes) and the
// gameflow flags (chunk BITS, 68 bytes).
constexpr size_t GAMEVARS_SIZE = 196;
constexpr size_t GAMEFLOW_FLAGS_SIZE = 68;
constexpr size_t ALIV_SIZE = 224;

inline constexpr auto gamevars_fields = [](auto& io, auto& v) { io.s32("gamevars", v); };
inline constexpr auto gameflow_flags_fields = [](auto& io, auto& f) { io.u16("flags", f); };
inline constexpr auto aliv_fields = [](auto& io, auto& a) { io.s16("aliv", a); };

// Builds the start state of a new game from GAMEFLOW.IFF form INIT; returns
// 1. A missing INIT, BITS or VARS ends the program naming it, as does a
// BITS flag outside 0-543 or a VARS index outside 0-48 (naming the chunk and
// the number).
int32_t init_new_game();
