/*
 * Holds the story state and the player's records as plain globals, and gives checked access to
 * single flags packed 16 to a word. Both flag functions pass through one range check before they
 * touch the array. The player record is converted to and from its saved bytes by walking one field
 * list in both directions, so the two cannot disagree on order.
 */
#include "game/state/game_state.h"

#include "engine/core/fatal_error.h"

uint16_t gameflow_flags[GAMEFLOW_FLAG_WORDS];
int32_t gamevars[GAMEVAR_COUNT];
const uint16_t flag_masks[16] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080,
                                 0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000, 0x4000, 0x8000};

PLAYER_STATE player_state;
int16_t landed_location = -1;
int16_t departure_location = -1;
int32_t mission_event_round = 1;
SHIP_MOUNTS ship_mounts;
int16_t aliv_block[ALIV_COUNT];

// A field added, dropped or resized without its saved size stops the build here, before it can
// shift the layout of saved games.
static_assert(ves::record_size<PLAYER_STATE>(player_state_fields) == PLAYER_STATE_SIZE);
static_assert(ves::record_size<SHIP_MOUNTS>(ship_mounts_fields) == SHIP_MOUNTS_SIZE);
static_assert(ves::record_size<int32_t[GAMEVAR_COUNT]>(gamevars_fields) == GAMEVARS_SIZE);
static_assert(ves::record_size<uint16_t[GAMEFLOW_FLAG_WORDS]>(gameflow_flags_fields) == GAMEFLOW_FLAGS_SIZE);
static_assert(ves::record_size<int16_t[ALIV_COUNT]>(aliv_fields) == ALIV_SIZE);

namespace {

void require_flag(int32_t n) {
  // Flag numbers come from data; one outside the array would touch memory
  // that is not the flags.
  if (n < 0 || n >= GAMEFLOW_FLAG_COUNT) fatal_error("Gameflow flag %d out of range", n);
}

}  // namespace

int32_t test_gameflow_flag(int32_t n) {
  require_flag(n);
  // Flag 37 is bit 5 of word 2, so it gives 0x0020 when set.
  return gameflow_flags[n >> 4] & flag_masks[n & 15];
}

void set_gameflow_flag(int32_t n, int32_t on) {
  require_flag(n);
  gameflow_flags[n >> 4] = uint16_t(gameflow_flags[n >> 4] & ~flag_masks[n & 15]);
  if (on) gameflow_flags[n >> 4] = uint16_t(gameflow_flags[n >> 4] | flag_masks[n & 15]);
}

void write_player_state(const PLAYER_STATE& player, uint8_t* out) {
  ves::write_record(player, player_state_fields, out);
}

void read_player_state(const uint8_t* in, PLAYER_STATE& player) { ves::read_record(in, player, player_state_fields); }
