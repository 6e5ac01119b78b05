// The ten saved-game slots of the demo install, GAME00.IFF to GAME09.IFF.
// Slots 3-9 are named "EMPTY" and hold a whole new game's start state as the
// game builds it from GAMEFLOW.IFF (clock 0, timed events 0, 60, 40), so
// that loading an empty slot starts cleanly. Slot 0 is that start moved on
// (credits, a flag, another scene, an hour and a quarter of play); slot 1
// stands in the ending's film scene (KRONOS.IFF, location 35, scene 1), so
// that the credits can be reached, with a ship, which its film flies off in.
// Slot 2 is ready to fly: a ship with guns, two launchers, countermeasures
// and a bomb on Halden's landing field, and three ships parked in the mission records 140-230
// units ahead of the launch point (a trader, a patrol and a raider, no
// mission), far enough to be seen flying their programs for some seconds
// before the player, launched at full speed, passes them. Slots 0-2 hold the start location's market as an arrival rolls
// it from the demo's univ.iff (seed 1), so that the loaded game has goods to
// trade; slot 0 also has rank 2, a cargo hold, a bulletin board and a
// damaged ship with items fitted, and the ships and equipment on sale. The
// slots go into the demo's saves directory each time, and into the install
// only where none is: a player's games there outlive a rebuild.
#include <array>
#include <cstdio>
#include <iterator>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/sound/game_clock.h"
#include "game/booth/ship_types.h"
#include "game/flow/timed_events.h"
#include "game/state/game_state.h"
#include "game/state/saved_games.h"
#include "game/universe/market_prices.h"
#include "game/universe/universe.h"
#include "space/geo/geography.h"
#include "space/geo/object_types.h"
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_univ.h"
#include "tools/vdata/data_names.h"
#include "tools/writers/game/save_writer.h"

namespace {

constexpr int32_t UNDER_WAY_FLAG = 300, UNDER_WAY_SCENE = 3;
constexpr int32_t ENDING_LOCATION = 35, ENDING_SCENE = 1;
// An hour and a quarter played: the first hourly event is behind.
constexpr int32_t PLAYED_MINUTES = 75;
constexpr TIMED_EVENT_STATE PLAYED_EVENTS{1, 120, 80};
constexpr int32_t HALDEN = 0, LANDING_FIELD = 1, HALDEN_NAV = 5;
// The first ship type, two guns of kind 1 and a launcher of four missiles
// of kind 0; every system intact.
void fit_ship(ves::tools::SaveState& s) {
  s.player.m_ShipType = 0;
  s.mounts = SHIP_MOUNTS{};
  s.mounts.m_Lists[MOUNT_GUNS][0] = {1, 1};
  s.mounts.m_Lists[MOUNT_GUNS][1] = {1, 1};
  s.mounts.m_Lists[MOUNT_LAUNCHERS][0] = {0, 4};
}

// Ready to fly also carries a second launcher of two missiles of kind 3,
// two countermeasure kinds and a bomb, with the gunsight lamp on.
constexpr int32_t GAMEVAR_GUNSIGHT = 24;
void arm_ship(ves::tools::SaveState& s) {
  s.mounts.m_Lists[MOUNT_LAUNCHERS][1] = {3, 2};
  s.mounts.m_Lists[MOUNT_EQUIPMENT][0] = {17, 3};
  s.mounts.m_Lists[MOUNT_EQUIPMENT][1] = {20, 2};
  s.mounts.m_Lists[MOUNT_EQUIPMENT][2] = {16, 1};
  s.gamevars[GAMEVAR_GUNSIGHT] = 1;
}

// Halden's launch point from nav 5's cell: 7 / 10 of its offset (-55 a
// cell), truncated toward zero.
constexpr int32_t HALDEN_LAUNCH = -38;

// A ship parked in a mission record without a mission, at Halden's launch
// point + (dx, dy, dz): the launch point looks along -Z.
struct PARKED_SHIP {
  int16_t type;
  int16_t clan;
  int32_t dx, dy, dz;
  const char* name;
};
constexpr PARKED_SHIP READY_SHIPS[] = {
    {27, CLAN_NEUTRAL, -2, 1, -12, "Pelican"},  // a trader
    {112, 3, 2, 1, -9, "Patrol Cutter"},
    {90, 4, 0, -1, -14, "Kin Cutter"},  // a raider
};

void park_ship(MISSION_OBJECT& r, const PARKED_SHIP& p) {
  r = MISSION_OBJECT{};
  r.m_Type = p.type;
  std::snprintf(r.m_Id, sizeof r.m_Id, "%s", p.name);
  r.m_Pilot = object_type_table[p.type].m_Pilot;
  r.m_Leader = r.m_Target = 9999;
  r.m_Strat = int16_t(object_type_table[p.type].m_Strategy | 1);
  const GEO_CELL c = nav_cell(HALDEN_NAV);
  r.m_Cell[0] = c.x + HALDEN_LAUNCH + p.dx;
  r.m_Cell[1] = c.y + HALDEN_LAUNCH + p.dy;
  r.m_Cell[2] = c.z + HALDEN_LAUNCH + p.dz;
  r.m_Clan = p.clan;
  reset_mission_link(r.m_Misn);
  for (int32_t b = 0; b < BAY_COUNT; ++b) {
    r.m_BayType[b] = -1;
    reset_mission_link(r.m_BayLink[b]);
  }
  r.m_Nav = r.m_DestNav = HALDEN_NAV;
}

// The game under way: rank 2, hold type 1 with two goods in slots 1 and 3,
// and a board of two holds (the player's among them), two wingmen, three
// missions and two empty postings.
constexpr int32_t UNDER_WAY_RANK = 2, UNDER_WAY_HOLD = 1;
struct DEMO_POSTING {
  int32_t type, value;
};
constexpr DEMO_POSTING UNDER_WAY_BOARD[BBS_POSTING_COUNT] = {
    {POSTING_HOLD, UNDER_WAY_HOLD}, {POSTING_WINGMAN, 0}, {POSTING_MISSION, 84},
    {POSTING_HOLD, 4},              {POSTING_NONE, 0},    {POSTING_MISSION, 100},
    {POSTING_WINGMAN, 1},           {POSTING_NONE, 0},    {POSTING_MISSION, 140},
};
// Mission parameters as a roll gives them: three nav points, two planets,
// two bases, two moons, two values 5-8 and four small ones.
constexpr int32_t UNDER_WAY_PARAMS[3][MISSION_PARAM_COUNT] = {
    {5, 12, 40, 1, 3, 19, 24, 8, 11, 5, 7, 1, 2, 4, 6},
    {7, 30, 2, 2, 0, 21, 28, 9, 15, 6, 8, 0, 3, 1, 2},
    {18, 6, 55, 3, 5, 20, 32, 12, 16, 8, 5, 1, 0, 5, 7},
};

void post_board(ves::tools::SaveState& s) {
  s.player.m_Rank = UNDER_WAY_RANK;
  s.player.m_HoldType = UNDER_WAY_HOLD;
  s.player.m_CargoSlotsUsed = hold_type_row(UNDER_WAY_HOLD).m_HoldSlots;
  s.player.m_CargoCapacity = hold_type_row(UNDER_WAY_HOLD).m_HoldCapacity;
  for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) s.player.m_CargoCommodity[l] = -1;
  s.player.m_CargoCommodity[1] = 3, s.player.m_CargoQuantity[1] = 10, s.player.m_CargoPrice[1] = 40;
  s.player.m_CargoCommodity[3] = 5, s.player.m_CargoQuantity[3] = 2, s.player.m_CargoPrice[3] = 120;
  int32_t mission = 0;
  for (int32_t k = 0; k < BBS_POSTING_COUNT; ++k) {
    BBS_POSTING& p = s.postings[k];
    p = BBS_POSTING{};
    p.m_Type = UNDER_WAY_BOARD[k].type;
    p.m_Value = UNDER_WAY_BOARD[k].value;
    if (p.m_Type == POSTING_MISSION)
      for (int32_t i = 0; i < MISSION_PARAM_COUNT; ++i) p.m_Params.m_Param[i] = UNDER_WAY_PARAMS[mission][i];
    mission += p.m_Type == POSTING_MISSION;
  }
}

// The game under way's ship: the first type, hit in three systems with
// system 6 off, a device, a partly used load of chaff, a missile and a gun;
// what Halden sells at the start on sale.
constexpr int32_t UNDER_WAY_SYSTEMS[SHIP_SYSTEM_COUNT] = {180, 255, 90, 255, 200, 255, 0};
constexpr int32_t UNDER_WAY_SHIPS[] = {0, 1, 2, 8, 9, 14};
constexpr std::initializer_list<int32_t> UNDER_WAY_STOCK[MOUNT_LIST_COUNT] = {{0, 1, 2, 3, 17, 20}, {0, 1}, {0, 1}};

void damage_ship(ves::tools::SaveState& s) {
  s.player.m_ShipType = 0;
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) s.player.m_Systems[i] = UNDER_WAY_SYSTEMS[i];
  s.mounts = SHIP_MOUNTS{};
  s.mounts.m_Lists[MOUNT_EQUIPMENT][0] = {1, 1};
  s.mounts.m_Lists[MOUNT_EQUIPMENT][1] = {17, 6};
  s.mounts.m_Lists[MOUNT_LAUNCHERS][0] = {0, 1};
  s.mounts.m_Lists[MOUNT_GUNS][0] = {1, 1};
  s.ships = PSHI{};
  for (int32_t type : UNDER_WAY_SHIPS) s.ships.m_Type[s.ships.m_Count++] = type;
  s.equipment = PEQU{};
  for (int32_t c = 0; c < MOUNT_LIST_COUNT; ++c)
    for (int32_t item : UNDER_WAY_STOCK[c]) {
      EQUIPMENT_LIST& list = s.equipment.m_Lists[c];
      list.m_Entry[list.m_Count++] = item;
    }
}

void write_demo_saves(const ves::demo::Paths& paths) {
  ves::tools::data_memory();
  game_settings.install_path = paths.install;
  game_settings.cd_path = paths.disc[0];
  init_new_game();
  reset_universe_records();
  reset_timed_events();
  GAME_CLOCK.set(0, 0);
  const ves::tools::SaveState start = ves::tools::capture_save_state();
  std::array<ves::tools::Bytes, SAVE_SLOT_COUNT> slots;
  slots.fill(ves::tools::write_save_file(start, "EMPTY"));

  // The games under way trade at the start location's market.
  srand15(1);
  roll_market_prices(ves::demo::demo_univ_source().rows[size_t(player_state.m_Location)], market_rows);
  const ves::tools::SaveState traded = ves::tools::capture_save_state();

  ves::tools::SaveState under_way = traded;
  under_way.player.m_Credits = under_way.gamevars[GAMEVAR_CREDITS] = 25000;
  under_way.flags[UNDER_WAY_FLAG >> 4] |= uint16_t(1u << (UNDER_WAY_FLAG & 15));
  under_way.gamevars[GAMEVAR_SCENE] = under_way.player.m_Scene = UNDER_WAY_SCENE;
  under_way.clock = PLAY_TIME{0, PLAYED_MINUTES};
  under_way.timed = PLAYED_EVENTS;
  post_board(under_way);
  damage_ship(under_way);
  slots[0] = write_save_file(under_way, "Demo: a game under way");

  ves::tools::SaveState ending = traded;
  ending.gamevars[GAMEVAR_LOCATION] = ending.player.m_Location = ENDING_LOCATION;
  ending.gamevars[GAMEVAR_SCENE] = ending.player.m_Scene = ENDING_SCENE;
  ending.clock = PLAY_TIME{0, PLAYED_MINUTES};
  ending.timed = PLAYED_EVENTS;
  fit_ship(ending);
  slots[1] = write_save_file(ending, "Demo: the ending");

  ves::tools::SaveState ready = traded;
  ready.gamevars[GAMEVAR_LOCATION] = ready.player.m_Location = HALDEN;
  ready.gamevars[GAMEVAR_SCENE] = ready.player.m_Scene = LANDING_FIELD;
  ready.player.m_Credits = ready.gamevars[GAMEVAR_CREDITS] = 12000;
  ready.clock = PLAY_TIME{0, PLAYED_MINUTES};
  ready.timed = PLAYED_EVENTS;
  fit_ship(ready);
  arm_ship(ready);
  for (size_t k = 0; k < std::size(READY_SHIPS); ++k) park_ship(ready.objects[k], READY_SHIPS[k]);
  slots[2] = write_save_file(ready, "Demo: ready to fly");

  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
    const std::string name = save_file_name(slot);
    ves::tools::write_file(paths.saves + "/" + name, slots[size_t(slot)]);
    ves::demo::write_player_file(paths.install + "/" + name, slots[size_t(slot)]);
  }
}

}  // namespace

// After "gameflow": the start state is read from its GAMEFLOW.IFF.
DEMO_STEP(saves, "saves", write_demo_saves);
