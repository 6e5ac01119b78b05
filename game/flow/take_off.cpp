/*
 * Takes the player from the planet through one flight and back to a scene. take_off frees the
 * scene first, settles the towed hold through message boxes, flies, then shows the landing movie
 * and updates the universe. Every way out raises scene_reload_flag, since the planet loop has no
 * scene left to draw. The steps share player_state, whose location and credits may be different
 * after the flight.
 */
#include "game/flow/take_off.h"

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/gfx/palette.h"
#include "engine/sound/sound.h"
#include "game/booth/ship_types.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/pad/pad.h"
#include "game/pad/pad_message.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "movie/play_movie.h"
#include "platform/os/clock.h"
#include "space/flight/flight.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t NO_SHIP_BOX = 1;
constexpr int32_t EMPTY_HOLD_BOX = 2;
constexpr int32_t RENT_BOX = 3;
constexpr int32_t NO_RULES_LOCATION = 18;
constexpr int32_t FIRST_EQUIPMENT_STOP = 25;
constexpr int32_t LAST_REPAIR_STOP = 32;
// The hold types follow the ship types in ship_type_table, so hold type 2 is row SHIP_TYPE_COUNT +
// 2.
constexpr int32_t HOLD_ROW = SHIP_TYPE_COUNT;  // row of hold type 0
constexpr int AUDIO_VOICES = 8;
constexpr int32_t AUDIO_PAUSE_MS = 500;

// The landing movies of locations 0-7.
constexpr const char* LANDING_MOVIES[] = {
    "movies\\hermes_l.tgv", "movies\\crius_l.tgv", "movies\\anhur_l.tgv", "movies\\hades_l.tgv",
    "movies\\heph_l.tgv",   "movies\\bex_l.tgv",   "movies\\janus_l.tgv", "movies\\karak_l.tgv",
};
constexpr int32_t LANDING_MOVIE_COUNT = 8;

TAKE_OFF_FLIGHT flight_double = nullptr;
TAKE_OFF_MESSAGE message_double = nullptr;

void install_dir() { change_dir(game_settings.install_path.c_str()); }
void cd_dir() { change_dir(game_settings.cd_path.c_str()); }

int32_t message_box(int32_t n, int32_t buttons) {
  install_dir();
  return message_double ? message_double(&global_pad, n, buttons) : pad_message(&global_pad, n, buttons);
}

// The scene comes back without its intro, nothing changed.
int32_t stay() {
  cd_dir();
  fade_to_black(&screen_bitmap);
  ++scene_reload_flag;
  ++skip_intro_flag;
  return 0;
}

// Slots in use may still hold -1, so a count above 0 does not mean there is cargo; with no slots
// in use the hold is empty. The second bound keeps the index inside the arrays.
bool hold_empty() {
  for (int32_t i = 0; i < player_state.m_CargoSlotsUsed && i < CARGO_SLOT_COUNT; ++i)
    if (player_state.m_CargoCommodity[i] != -1) return false;
  return true;
}

// Clears every slot, not just those in use, so no old cargo shows up with a later hold.
void return_hold() {
  player_state.m_HoldType = -1;
  player_state.m_CargoSlotsUsed = 0;
  player_state.m_CargoCapacity = 0;
  for (int32_t i = 0; i < CARGO_SLOT_COUNT; ++i) {
    player_state.m_CargoCommodity[i] = -1;
    player_state.m_CargoQuantity[i] = 0;
    player_state.m_CargoPrice[i] = 0;
  }
}

void sell_cargo() {
  for (int32_t i = 0; i < player_state.m_CargoSlotsUsed && i < CARGO_SLOT_COUNT; ++i) {
    const int32_t c = player_state.m_CargoCommodity[i];
    // An entry in use may hold no commodity: it has nothing to sell.
    if (c < 0 || c >= COMMODITY_COUNT) continue;
    // The whole quantity goes at the current market price, not the price stored with the cargo,
    // and is added to the market's stock: 10 units at 30 bring 300 credits.
    player_state.m_Credits += player_state.m_CargoQuantity[i] * market_rows[c].m_Price;
    market_rows[c].m_Quantity += player_state.m_CargoQuantity[i];
  }
}

// Gives up the background block for the flight and takes a new one afterwards. Audio is closed and
// opened again around a half-second pause before the flight begins.
void fly() {
  landed_location = -1;
  free_background_block();
  install_dir();
  audio_close();
  ves::os::sleep_ms(AUDIO_PAUSE_MS);
  audio_open(game_settings.install_path.c_str(), 1, AUDIO_VOICES, 0);
  if (flight_double) flight_double(&space_world);
  else run_space_flight(&space_world);
  alloc_background_block();
  fade_to_black(&screen_bitmap);
}

}  // namespace

// Locations 24 and 33 follow the rules; 18 and 25 to 32 do not.
bool hold_rules_apply(int32_t location) {
  return location != NO_RULES_LOCATION && (location < FIRST_EQUIPMENT_STOP || location > LAST_REPAIR_STOP);
}

void set_take_off_doubles(TAKE_OFF_FLIGHT flight, TAKE_OFF_MESSAGE message) {
  flight_double = flight;
  message_double = message;
}

int32_t take_off() {
  stop_all_voices();
  free_scene();
  free_scene_sound_bank();
  // Without a ship the message is shown and the scene comes back; no departure is recorded.
  if (player_state.m_ShipType == NO_SHIP) {
    message_box(NO_SHIP_BOX, 0);
    return stay();
  }
  const bool rules = hold_rules_apply(player_state.m_Location);
  // The order of the tests matters: the question is asked only for an empty hold where the rules
  // apply, and the answer 0 gives the hold back.
  if (player_state.m_HoldType != -1 && rules && hold_empty() && message_box(EMPTY_HOLD_BOX, 1) == 0) return_hold();
  // Tested again because the hold may just have been returned, and then no rent is due.
  if (player_state.m_HoldType != -1 && rules) {
    const int32_t rent = ship_type_table[HOLD_ROW + player_state.m_HoldType].m_Price;
    // Credits equal to the rent are enough: 200 less 200 leaves 0. When they fall short, the
    // answer 1 cancels the take-off, and any other sells the cargo and gives up the hold without
    // charging rent.
    if (rent <= player_state.m_Credits) {
      player_state.m_Credits -= rent;
    } else if (message_box(RENT_BOX, 1) == 1) {
      return stay();
    } else {
      // The cargo is sold first, as return_hold clears the quantities the sale is counted from.
      sell_cargo();
      return_hold();
    }
  }
  cd_dir();
  if (player_state.m_Location != NO_RULES_LOCATION) record_departure();
  fly();
  // Read again after the flight, since the player may have landed somewhere else than the place of
  // departure.
  const int32_t location = player_state.m_Location;
  // No landing movie when a restart was requested in flight, when the setting is off, or for a
  // location without an entry in the table.
  if (restart_flag == 0 && location != NO_RULES_LOCATION && game_settings.m_VidTrans && location >= 0 &&
      location < LANDING_MOVIE_COUNT)
    play_movie(LANDING_MOVIES[location], 1, 1);
  if (location != NO_RULES_LOCATION) update_universe(&universe_reader);
  // The scripts' copy of the credits is brought in line with the rent, the sale and the flight.
  gamevars[GAMEVAR_CREDITS] = player_state.m_Credits;
  fade_to_black(&screen_bitmap);
  cd_dir();
  ++scene_reload_flag;
  ++redraw_request_flag;
  return 0;
}
