// The story state and the player's record: the gameflow flags, the gamevars
// and PLAYER_STATE, fixed global records that every part of the game reads
// and writes directly. Saved games write them byte for byte.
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

// The field list of the saved record, in file order.
template <class IO, class RECORD>
constexpr void player_state_fields(IO& io, RECORD& p) {
  io.s32(p.m_InFlight);
  io.s32(p.m_Credits);
  io.s32(p.m_Location);
  io.s32(p.m_Scene);
  io.s32(p.m_Kills);
  io.s32(p.m_Rank);
  io.s32(p.m_MinimumRank);
  io.s32(p.m_ShipType);
  io.s32(p.m_Systems);
  io.s32(p.m_Wingman);
  io.s32(p.m_HoldType);
  io.s32(p.m_CargoSlotsUsed);
  io.s32(p.m_CargoCapacity);
  io.s32(p.m_CargoCommodity);
  io.s32(p.m_CargoQuantity);
  io.s32(p.m_CargoPrice);
  io.s32(p.m_CurrentSystem);
}

// Writes PLAYER_STATE_SIZE bytes; reads them back.
void write_player_state(const PLAYER_STATE& player, uint8_t* out);
void read_player_state(const uint8_t* in, PLAYER_STATE& player);

extern PLAYER_STATE player_state;
// Not saved: the location of the scene last loaded (-1 while away) and the
// location recorded at take-off.
extern int16_t landed_location;
extern int16_t departure_location;

// Builds the start state of a new game; returns 1.
int32_t init_new_game();
