// Writes saved-game slot files (game/state/saved_games.h) from a state of
// the 23 saved records, independently of the game's save: FORM SAVE, the
// NAME chunk, then each record by its field list as a chunk in table order.
// Options leave chunks out, cut or lengthen them, add unknown ones or change
// the form type, for the tests' partial and damaged files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound/game_clock.h"
#include "game/flow/timed_events.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "game/state/saved_games.h"
#include "game/universe/universe.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

// The universe counters in file order: LAND, MILE, CURR, NPLA, NREP, NDUR,
// GNEW, NUMS.
constexpr int SAVE_COUNTER_COUNT = 8;
extern const char* const save_counter_ids[SAVE_COUNTER_COUNT];

struct SaveState {
  int32_t gamevars[GAMEVAR_COUNT] = {};
  uint16_t flags[GAMEFLOW_FLAG_WORDS] = {};
  PLAYER_STATE player;
  SHIP_MOUNTS mounts;
  MISSION_OBJECT objects[MISSION_OBJECT_COUNT];
  MISSION_SLOT slots[MISSION_SLOT_COUNT];
  MAIL_SLOT mail[MAIL_SLOT_COUNT];
  PSHI ships;
  PEQU equipment;
  MARKET_ROW market[COMMODITY_COUNT];
  NEWS news;
  BBS_POSTING postings[BBS_POSTING_COUNT];
  int16_t aliv[ALIV_COUNT] = {};
  int32_t counters[SAVE_COUNTER_COUNT] = {};
  PLAY_TIME clock;
  TIMED_EVENT_STATE timed;
};

// Calls f(chunk id, record, field list) for each of the 23 records in file
// order (state may be const).
template <class STATE, class F>
void for_each_save_record(STATE& s, F f) {
  constexpr auto list = [](auto item_fields) {
    return [item_fields](auto& io, auto& a) { io.record(nullptr, a, item_fields); };
  };
  f("VARS", s.gamevars, gamevars_fields);
  f("BITS", s.flags, gameflow_flags_fields);
  f("PLAY", s.player, player_state_fields);
  f("MOUN", s.mounts, ship_mounts_fields);
  f("PUSH", s.objects, list(mission_object_fields));
  f("MISN", s.slots, list(mission_slot_fields));
  f("MAIL", s.mail, list(mail_slot_fields));
  f("PSHI", s.ships, pshi_fields);
  f("PEQU", s.equipment, pequ_fields);
  f("PCOM", s.market, list(market_row_fields));
  f("NEWS", s.news, news_fields);
  f("BBS_", s.postings, list(bbs_posting_fields));
  f("ALIV", s.aliv, aliv_fields);
  for (int i = 0; i < SAVE_COUNTER_COUNT; ++i)
    f(save_counter_ids[i], s.counters[i], [](auto& io, auto& v) { io.s32(nullptr, v); });
  f("CLOK", s.clock, clock_record_fields);
  f("TIME", s.timed, timed_event_state_fields);
}

struct SaveFileOptions {
  std::string form_type = "SAVE";
  bool name_chunk = true;
  std::vector<std::string> omit;             // chunks left out
  std::map<std::string, uint32_t> sizes;     // chunks written with this size: cut, or zero-filled beyond
  std::vector<std::pair<std::string, Bytes>> extra;  // chunks of other ids, after the table's
};

// The slot file of a state under a name.
Bytes write_save_file(const SaveState& state, const std::string& name, const SaveFileOptions& options = {});

// The game's records as a state (the clock as the play clock reads now),
// and a state put into the game's records (the play clock set from it).
SaveState capture_save_state();
void apply_save_state(const SaveState& state);

}  // namespace ves::tools
