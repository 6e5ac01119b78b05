/*
 * Moves the game's state between its globals and a SaveState, and writes a SaveState as a save
 * file. capture_save_state and apply_save_state mirror each other, so a new member belongs in
 * both. write_save_file works from the state it is given and does not touch the globals.
 */
#include "tools/writers/game/save_writer.h"

#include <algorithm>
#include <cstring>

#include "tools/writers/containers/iff_writer.h"

namespace ves::tools {

const char* const save_counter_ids[SAVE_COUNTER_COUNT] = {"LAND", "MILE", "CURR", "NPLA",
                                                          "NREP", "NDUR", "GNEW", "NUMS"};

namespace {

// Must keep the order of save_counter_ids, since one index serves the ids, these pointers and
// SaveState's counters.
int32_t* const game_counters[SAVE_COUNTER_COUNT] = {&LAND, &MILE, &CURR, &NPLA, &NREP, &NDUR, &GNEW, &NUMS};

// Built-in arrays cannot be assigned; the shared N makes a size mismatch a compile error.
template <class T, size_t N>
void copy_array(T (&to)[N], const T (&from)[N]) {
  std::copy(std::begin(from), std::end(from), std::begin(to));
}

}  // namespace

Bytes write_save_file(const SaveState& state, const std::string& name, const SaveFileOptions& options) {
  IffWriter w;
  w.begin_form(options.form_type);
  if (options.name_chunk) w.chunk("NAME", ByteWriter().zstring(name).take());
  for_each_save_record(state, [&](const char* id, const auto& record, auto list) {
    if (std::find(options.omit.begin(), options.omit.end(), id) != options.omit.end()) return;
    // A record's fields never take more bytes than its members.
    Bytes bytes(sizeof record);
    bytes.resize(write_record(record, list, bytes.data()));
    // Cuts or zero-fills the record last: 40 bytes given size 32 lose their final 8, and given 48
    // gain 8 zeros.
    if (auto size = options.sizes.find(id); size != options.sizes.end()) bytes.resize(size->second, 0);
    w.chunk(id, bytes);
  });
  // Ids are not compared with the records above, so omitting a record and adding its id here
  // replaces it, at the end of the form.
  for (const auto& [id, bytes] : options.extra) w.chunk(id, bytes);
  w.end_form();
  return w.finish();
}

SaveState capture_save_state() {
  SaveState s;
  copy_array(s.gamevars, gamevars);
  copy_array(s.flags, gameflow_flags);
  s.player = player_state;
  s.mounts = ship_mounts;
  copy_array(s.objects, mission_objects);
  copy_array(s.slots, mission_slots);
  copy_array(s.mail, mail_slots);
  s.ships = ships_on_sale;
  s.equipment = equipment_on_sale;
  copy_array(s.market, market_rows);
  s.news = news_state;
  copy_array(s.postings, bbs_postings);
  copy_array(s.aliv, aliv_block);
  for (int i = 0; i < SAVE_COUNTER_COUNT; ++i) s.counters[i] = *game_counters[i];
  s.clock = GAME_CLOCK.read();
  s.timed = timed_event_state;
  return s;
}

void apply_save_state(const SaveState& s) {
  copy_array(gamevars, s.gamevars);
  copy_array(gameflow_flags, s.flags);
  player_state = s.player;
  ship_mounts = s.mounts;
  copy_array(mission_objects, s.objects);
  copy_array(mission_slots, s.slots);
  copy_array(mail_slots, s.mail);
  ships_on_sale = s.ships;
  equipment_on_sale = s.equipment;
  copy_array(market_rows, s.market);
  news_state = s.news;
  copy_array(bbs_postings, s.postings);
  copy_array(aliv_block, s.aliv);
  for (int i = 0; i < SAVE_COUNTER_COUNT; ++i) *game_counters[i] = s.counters[i];
  // The clock goes to two places, while capture reads back only GAME_CLOCK.
  saved_clock = s.clock;
  GAME_CLOCK.set(s.clock.m_Hundredths, s.clock.m_Minutes);
  timed_event_state = s.timed;
}

}  // namespace ves::tools
