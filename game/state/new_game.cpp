// The start state of a new game: the story's flags and gamevars from
// GAMEFLOW.IFF form INIT (chunk BITS: s16 flag numbers to set; chunk VARS:
// s16 index and s16 value pairs), everything else from fixed values.
#include <algorithm>
#include <cstring>

#include "engine/core/directories.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/data/iff_file.h"
#include "engine/memory/memory.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/game_objects.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"

namespace {

constexpr const char* GAMEFLOW_FILE = "GAMEFLOW.IFF";
constexpr IFF_ID ID_INIT = ves::make_id("INIT");
constexpr IFF_ID ID_BITS = ves::make_id("BITS");
constexpr IFF_ID ID_VARS = ves::make_id("VARS");

constexpr int32_t START_CREDITS = 13500;
constexpr int32_t SYSTEM_INTACT = 255;
constexpr int32_t START_SYSTEM = 5;
constexpr int32_t START_NEWS_ITEM = 57;
constexpr int32_t START_GENERIC_NEWS = 75;
constexpr int32_t START_STORY_POOL = 17;

// Calls entry(bytes) for each whole entry of the required chunk, loaded
// whole first so that its size is checked against the file.
template <class ENTRY>
void each_entry(IFF_FILE& f, IFF_ID id, int32_t entry_size, ENTRY entry) {
  ves::require_chunk(&f, id);
  const int32_t size = f.m_ChunkSize;
  if (size == 0) return;
  auto* data = static_cast<uint8_t*>(f.iff_load_chunk());
  for (int32_t at = 0; at + entry_size <= size; at += entry_size) entry(data + at);
  mem_free(data);
}

void read_start_flags(IFF_FILE& f) {
  each_entry(f, ID_BITS, 2, [](const uint8_t* e) {
    const int32_t flag = ves::read_le16s(e);
    // A flag outside the array would be written into whatever follows it.
    if (flag < 0 || flag >= GAMEFLOW_FLAG_COUNT)
      fatal_error("%s chunk BITS: flag %d outside 0-%d", GAMEFLOW_FILE, flag, GAMEFLOW_FLAG_COUNT - 1);
    set_gameflow_flag(flag, 1);
  });
}

void read_start_vars(IFF_FILE& f) {
  each_entry(f, ID_VARS, 4, [](const uint8_t* e) {
    const int32_t index = ves::read_le16s(e);
    // An index outside the gamevars would be written into whatever follows them.
    if (index < 0 || index >= GAMEVAR_COUNT)
      fatal_error("%s chunk VARS: gamevar %d outside 0-%d", GAMEFLOW_FILE, index, GAMEVAR_COUNT - 1);
    gamevars[index] = ves::read_le16s(e + 2);
  });
}

void start_player() {
  PLAYER_STATE& p = player_state;
  p.m_InFlight = 0;
  p.m_Credits = START_CREDITS;
  p.m_Location = gamevars[GAMEVAR_LOCATION];
  p.m_Scene = gamevars[GAMEVAR_SCENE];
  p.m_Kills = p.m_Rank = p.m_MinimumRank = 0;
  p.m_ShipType = NO_SHIP;
  std::fill(std::begin(p.m_Systems), std::end(p.m_Systems), SYSTEM_INTACT);
  p.m_Wingman = -1;
  p.m_HoldType = -1;
  p.m_CargoSlotsUsed = 0;
  std::fill(std::begin(p.m_CargoCommodity), std::end(p.m_CargoCommodity), -1);
  std::fill(std::begin(p.m_CargoQuantity), std::end(p.m_CargoQuantity), 0);
  std::fill(std::begin(p.m_CargoPrice), std::end(p.m_CargoPrice), 0);
  p.m_CurrentSystem = START_SYSTEM;
  landed_location = -1;
  departure_location = -1;
}

}  // namespace

int32_t init_new_game() {
  change_dir(game_settings.install_path.c_str());
  std::memset(gamevars, 0, sizeof gamevars);
  std::memset(gameflow_flags, 0, sizeof gameflow_flags);

  IFF_FILE& f = gameflow_reader;
  f.iff_open_read(GAMEFLOW_FILE);
  if (!f.iff_find_form(ID_INIT, iff_form_from_start())) fatal_error("ID_INIT not found");
  read_start_flags(f);
  read_start_vars(f);
  f.iff_close();

  start_player();
  ship_mounts = SHIP_MOUNTS{};
  std::fill(std::begin(aliv_block), std::end(aliv_block), int16_t(1));
  for (MISSION_SLOT& s : mission_slots) reset_mission_slot(s);
  for (MAIL_SLOT& m : mail_slots) m.m_Countdown = 0;
  mission_event_round = 1;

  LAND = MILE = 0;
  CURR = START_NEWS_ITEM;
  NPLA = NREP = 0;
  NDUR = 1;
  GNEW = START_GENERIC_NEWS;
  NUMS = START_STORY_POOL;
  latest_hourly_kind = -1;

  change_dir(game_settings.cd_path.c_str());
  return 1;
}
