// The player's ship systems: the launch's totals, switches and grades, flag
// 53's gun, armour by the hull, the damage written back, shield recharge,
// repairs and the bays.
#include "space/ship/player_systems.h"

#include "game/booth/ship_types.h"
#include "tests/space/combat/combat_fixture.h"

namespace ves::test {
namespace {

// Fixture for tests that fill the global mounts, stored systems and flags, let load_player_systems
// carry them into the world and then check the world. SetUp puts those globals back to empty
// mounts, intact systems and cleared flags, because they outlast a single test.
class PlayerSystemsTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    ship_mounts = SHIP_MOUNTS{};
    for (int32_t& s : player_state.m_Systems) s = 255;
    player_state.m_ShipType = 0;
    for (uint16_t& w : gameflow_flags) w = 0;
    player();
  }
  void TearDown() override {
    ship_mounts = SHIP_MOUNTS{};
    CombatTest::TearDown();
  }
  // Fills the equipment list from entry 0 with one of each item given. Entries beyond the list
  // keep their contents, so a test that equips several times must clear ship_mounts in between.
  void equip(std::initializer_list<int32_t> items) {
    int32_t k = 0;
    for (int32_t item : items) ship_mounts.m_Lists[MOUNT_EQUIPMENT][k++] = {item, 1};
  }
  // Every system but those named intact.
  void conditions(std::initializer_list<std::pair<int, int16_t>> damaged) {
    // This writes the world's conditions directly. load_player_systems overwrites them from
    // player_state, so a test that needs both must load first and set the conditions afterwards.
    for (int16_t& s : world->m_SystemCondition) s = 255;
    for (auto [s, v] : damaged) world->m_SystemCondition[s] = v;
  }
};

// A grade of -1 means that nothing of the kind is fitted. Of several items of one kind the highest
// grade counts, whatever their order: {4, 5} and {5, 4} both give repair grade 2. The last case
// shows the kinds that go by number instead, where repeated items add up.
TEST_F(PlayerSystemsTest, EquipmentGivesTheHighestGradeOfEachKind) {
  const struct {
    std::initializer_list<int32_t> items;
    int32_t cooler, repair, afterburner, charger, disabler, devices, shield_devices, bombs;
  } cases[] = {
      {{}, -1, -1, -1, -1, -1, -1, -1, -1},
      {{4}, -1, 1, -1, -1, -1, -1, -1, -1},
      {{4, 5}, -1, 2, -1, -1, -1, -1, -1, -1},
      {{5, 4}, -1, 2, -1, -1, -1, -1, -1, -1},
      {{3, 0, 8, 6, 9, 11, 13, 12}, 4, -1, 3, 3, 2, -1, -1, -1},
      {{14, 14, 15, 16, 16, 16}, -1, -1, -1, -1, -1, 1, 0, 3},
  };
  for (const auto& c : cases) {
    // Without this, the entries of a longer list from the case before would still be counted.
    ship_mounts = SHIP_MOUNTS{};
    equip(c.items);
    load_player_systems(world.get());
    EXPECT_EQ(world->m_GunCoolerLevel, c.cooler);
    EXPECT_EQ(world->m_RepairLevel, c.repair);
    EXPECT_EQ(world->m_AfterburnerLevel, c.afterburner);
    EXPECT_EQ(world->m_ShieldChargerLevel, c.charger);
    EXPECT_EQ(world->m_DisablerLevel, c.disabler);
    EXPECT_EQ(world->m_DeviceCount, c.devices);
    EXPECT_EQ(world->m_ShieldDevices, c.shield_devices);
    EXPECT_EQ(world->m_Bombs, c.bombs);
  }
  // An item without a count is not fitted.
  ship_mounts = SHIP_MOUNTS{};
  ship_mounts.m_Lists[MOUNT_EQUIPMENT][0] = {5, 0};
  load_player_systems(world.get());
  EXPECT_EQ(world->m_RepairLevel, -1);
}

// Totals add up the counts of the mounts, while a selection is a mount's index. The two fives for
// missiles are therefore different things: 3 + 2 missiles loaded, and launcher 5 as the last one
// with a count. The countermeasures make 10 + 15 = 25, with entry 3 selected because entry 6 has a
// count of 0.
TEST_F(PlayerSystemsTest, TotalsAndSwitchesComeFromTheMounts) {
  auto& m = ship_mounts.m_Lists;
  m[MOUNT_LAUNCHERS][1] = {2, 3};
  m[MOUNT_LAUNCHERS][5] = {0, 2};
  m[MOUNT_EQUIPMENT][0] = {17, 10};
  m[MOUNT_EQUIPMENT][3] = {20, 15};
  m[MOUNT_EQUIPMENT][6] = {18, 0};
  m[MOUNT_GUNS][0] = {1, 1};
  m[MOUNT_GUNS][2] = {3, 1};
  // Mount 1 has no gun, so loading has to clear this switch as well as set those of mounts 0 and
  // 2.
  world->m_GunEnabled[1] = 1;
  load_player_systems(world.get());
  EXPECT_EQ(world->m_MissilesLoaded, 5);
  EXPECT_EQ(world->m_SelMissile, 5);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(world->m_MissileArmed[k], k == 5 ? 1 : 0) << "launcher " << k;
  EXPECT_EQ(world->m_CountermeasuresLoaded, 25);
  EXPECT_EQ(world->m_SelCountermeasure, 3) << "the last with a count";
  EXPECT_EQ(world->m_GunsFitted, 2);
  EXPECT_EQ(world->m_SelGun, 2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(world->m_GunEnabled[k], k == 0 || k == 2) << "gun " << k;
  EXPECT_EQ(world->m_fAllGuns, 1);
}

// The flag is a one-time order: loading places the gun and clears the flag. An empty mount is
// taken first, otherwise the lowest item not above 6, and mount 0 if there is none. In {5, 3, 3}
// the lowest is 3, held by mounts 1 and 2, and the later one is replaced.
TEST_F(PlayerSystemsTest, Flag53PutsAGunOfItem6OnTheShip) {
  const int32_t mounts = ship_type_table[0].m_Mounts[MOUNT_GUNS];
  // The cases lay out three mounts, so a ship with fewer could not hold them.
  ASSERT_GE(mounts, 3) << "the demo's first ship";
  auto& guns = ship_mounts.m_Lists[MOUNT_GUNS];
  const struct {
    const char* what;
    std::vector<MOUNT_ENTRY> before;
    int32_t mount;  // the one that becomes item 6
    int32_t count;
  } cases[] = {
      {"the first empty mount", {{2, 1}, {0, 0}, {4, 1}}, 1, 1},
      {"over the last of the lowest not above 6", {{5, 1}, {3, 1}, {3, 1}}, 2, 1},
      {"6 itself is the lowest", {{7, 1}, {6, 1}, {8, 1}}, 1, 1},
      {"every gun above 6: mount 0", {{7, 1}, {8, 1}, {9, 1}}, 0, 1},
  };
  for (const auto& c : cases) {
    ship_mounts = SHIP_MOUNTS{};
    // Mounts beyond the case's own get item 7. Left empty they would be candidates for the first
    // empty mount, and an item of 6 or less could be picked as the lowest.
    for (int32_t k = 0; k < mounts; ++k) guns[k] = {7, 1};
    for (size_t k = 0; k < c.before.size(); ++k) guns[k] = c.before[k];
    // Loading clears the flag, so it has to be set again for each case.
    set_gameflow_flag(53, 1);
    load_player_systems(world.get());
    EXPECT_FALSE(test_gameflow_flag(53)) << c.what;
    for (int32_t k = 0; k < mounts; ++k) {
      // The chosen mount must hold exactly one of item 6, and the others must be just as they were
      // before the load.
      const MOUNT_ENTRY want = k == c.mount ? MOUNT_ENTRY{6, c.count}
                                            : (size_t(k) < c.before.size() ? c.before[size_t(k)] : MOUNT_ENTRY{7, 1});
      EXPECT_EQ(guns[k].m_Kind, want.m_Kind) << c.what << ", mount " << k;
      EXPECT_EQ(guns[k].m_Count, want.m_Count) << c.what << ", mount " << k;
    }
  }
  // Without the flag nothing changes.
  ship_mounts = SHIP_MOUNTS{};
  // Mount 0 is empty here and would be the first choice with the flag set, so its staying empty
  // shows that the flag alone causes the change.
  load_player_systems(world.get());
  EXPECT_EQ(guns[0].m_Kind, 0);
  EXPECT_EQ(guns[0].m_Count, 0);
}

// System 0 is the hull: at 128 it leaves 150 of the type's 300 armour on all four sides. The
// shields start full whatever the damage, and system 3 at 40 changes neither but is carried into
// the world as it is.
TEST_F(PlayerSystemsTest, ArmourFollowsTheHullAndShieldsAreFull) {
  const SPACE_OBJECT& p = object(world->m_PlayerObject);
  ASSERT_EQ(object_type_table[p.m_Type].m_Armour, 300);
  player_state.m_Systems[0] = 128;
  player_state.m_Systems[3] = 40;
  load_player_systems(world.get());
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(p.m_Armour[f], 150);
    EXPECT_EQ(p.m_Shields[f], object_type_table[p.m_Type].m_Shield);
  }
  EXPECT_EQ(world->m_SystemCondition[0], 128);
  EXPECT_EQ(world->m_SystemCondition[3], 40);
}

// A hull of 250 or more is stored as intact, so 250 becomes 255 while 249 stays 249. The sensors,
// system 6, are stored as 255 from 192 up and as 0 below that. System 2 stands for a system that
// goes back unchanged.
TEST_F(PlayerSystemsTest, DamageGoesBackWithTheSensorsWholeOrNone) {
  const struct {
    int16_t hull, sensors;
    int32_t stored_hull, stored_sensors;
  } cases[] = {
      {250, 192, 255, 255}, {249, 191, 249, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {120, 200, 120, 255},
  };
  for (const auto& c : cases) {
    conditions({{0, c.hull}, {2, 77}, {6, c.sensors}});
    store_player_damage(world.get());
    EXPECT_EQ(player_state.m_Systems[0], c.stored_hull) << c.hull;
    EXPECT_EQ(player_state.m_Systems[6], c.stored_sensors) << c.sensors;
    EXPECT_EQ(player_state.m_Systems[2], 77);
  }
}

// Ten frames from a counter of 0 hold two recharges, so without a charger 100 becomes 100 + 2 * 4
// = 108 and with grade 3 it becomes 116. The charger is the player's own: the other ship gains 4 a
// time in all the cases.
TEST_F(PlayerSystemsTest, ShieldsRechargeEveryNinthFrameUpToTheTypes) {
  const int32_t p = world->m_PlayerObject;
  const int32_t other = ship(101, 0, 0, -100);
  const int32_t cut = ship(101, 0, 0, -200);
  object(cut).m_Damage = DAMAGE_NO_RECHARGE;
  const int16_t full = object_type_table[object(p).m_Type].m_Shield;
  const struct {
    int32_t charger;
    int16_t step;
  } cases[] = {{-1, 4}, {1, 6}, {2, 7}, {3, 8}};
  for (const auto& c : cases) {
    // An intact shield system recharges without fail. A damaged one does so by chance, which would
    // spoil the exact sums below.
    conditions({});
    world->m_ShieldChargerLevel = c.charger;
    world->m_ShieldRecharge = 0;
    for (int32_t s : {p, other, cut})
      for (int16_t& sh : object(s).m_Shields) sh = 100;
    // Two below full is less than the smallest step of 4, so the first recharge would already pass
    // the limit if it were not capped.
    object(p).m_Shields[2] = int16_t(full - 2);
    for (int frame = 0; frame < 10; ++frame) recharge_shields(world.get());
    // Frames 0 and 9 recharge.
    EXPECT_EQ(object(p).m_Shields[0], 100 + 2 * c.step) << c.charger;
    EXPECT_EQ(object(p).m_Shields[2], full) << "capped";
    EXPECT_EQ(object(other).m_Shields[0], 108) << "others by 4";
    EXPECT_EQ(object(cut).m_Shields[0], 100) << "damage bit 0 stops it";
  }
}

// One hundred calls on four shields make the 400 tries. The chance follows the condition of system
// 4: 64 is about a quarter of 255, so some 100 recharges are expected, and 191 is about three
// quarters, so some 300. At 0 nothing may recharge.
TEST_F(PlayerSystemsTest, ADamagedShieldSystemRechargesByChance) {
  const int32_t p = world->m_PlayerObject;
  const struct {
    int16_t condition;
    int32_t low, high;  // shields recharged of 400 tries
  } cases[] = {{0, 0, 0}, {64, 70, 130}, {191, 260, 340}};
  for (const auto& c : cases) {
    // A fixed seed gives the same random numbers on each run, so the bounds cannot fail now and
    // then.
    srand15(99);
    conditions({{4, c.condition}});
    int32_t recharged = 0;
    for (int k = 0; k < 100; ++k) {
      for (int16_t& sh : object(p).m_Shields) sh = 0;
      // The counter goes back to 0 so that this very call is a recharging one and not one of the
      // frames between.
      world->m_ShieldRecharge = 0;
      recharge_shields(world.get());
      for (int16_t sh : object(p).m_Shields) recharged += sh > 0;
    }
    EXPECT_GE(recharged, c.low) << c.condition;
    EXPECT_LE(recharged, c.high) << c.condition;
  }
}

TEST_F(PlayerSystemsTest, RepairsRaiseTheLowestSystemAndSayWhenTheyStartAndEnd) {
  game_settings.m_GlobalSound = game_settings.m_CompSpeech = 1;
  equip({4});
  load_player_systems(world.get());
  // Set after the load, which would overwrite it. Systems 3 and 5 tie at 235 and the lower index
  // goes first, gaining 10. The hull is lower still at 10 but is left out of the choice.
  conditions({{0, 10}, {2, 240}, {3, 235}, {5, 235}});
  world->m_NextRepairTick = 0;
  timer_ticks = 1;
  tick_repairs(world.get());
  EXPECT_EQ(world->m_SystemCondition[3], 245) << "the first of the lowest";
  EXPECT_EQ(world->m_SystemCondition[5], 235);
  EXPECT_EQ(world->m_NextRepairTick, 301) << "grade 1: every 300 ticks";
  EXPECT_EQ(calls_starting("play_speech VOXL 29 0"), 1);
  tick_repairs(world.get());
  // The next repair is due at 1 + 300 = 301, but the timer must be past that tick, so 301 itself
  // still does nothing and 302 is the first that works.
  timer_ticks = 301;
  tick_repairs(world.get());
  EXPECT_EQ(world->m_SystemCondition[5], 235) << "not before the tick has passed";
  int32_t ticks = 302;
  // A step of 301 is just enough to pass the interval. The five repairs are system 5 to 245, 2 to
  // 250, 3 to 255, 5 to 255, and 2 from 250 to 255, where the cap cuts the last 10 down to 5.
  for (int k = 0; k < 5; ++k, ticks += 301) {
    timer_ticks = ticks;
    tick_repairs(world.get());
  }
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(world->m_SystemCondition[s], 255) << s;
  EXPECT_EQ(world->m_SystemCondition[0], 10) << "the hull is not repaired in flight";
  EXPECT_EQ(calls_starting("play_speech VOXL 30 0"), 0) << "said at the tick that finds nothing to repair";
  // One more interval has passed and systems 1 to 6 are whole. This tick finds no work and speaks
  // the end message, while the start message has still been spoken only once.
  timer_ticks = ticks;
  tick_repairs(world.get());
  EXPECT_EQ(calls_starting("play_speech VOXL 30 0"), 1);
  EXPECT_EQ(calls_starting("play_speech VOXL 29 0"), 1);
}

// The highest grade sets the interval, so {4, 5} waits 500 ticks like {5} alone. Without repair
// equipment the next tick is still moved on by 500, but no system is raised.
TEST_F(PlayerSystemsTest, RepairIntervalsByGrade) {
  const struct {
    std::initializer_list<int32_t> items;
    int32_t interval;
    bool repairs;
  } cases[] = {{{4}, 300, true}, {{4, 5}, 500, true}, {{5}, 500, true}, {{}, 500, false}};
  for (const auto& c : cases) {
    ship_mounts = SHIP_MOUNTS{};
    equip(c.items);
    // The load must also let the next repair fall due at once. The timer is back at 1000 for each
    // case, and the 1300 left by the first would otherwise hold up the second.
    load_player_systems(world.get());
    conditions({{1, 100}});
    timer_ticks = 1000;
    tick_repairs(world.get());
    EXPECT_EQ(world->m_NextRepairTick, 1000 + c.interval);
    EXPECT_EQ(world->m_SystemCondition[1], c.repairs ? 110 : 100);
  }
}

// Docking removes the object from the table and keeps its type, pilot and mission link in the
// first empty bay. Launching builds a new object from these and takes the target, clan and
// position from the carrier. The values set on cargo and carrier are there to be recognised at the
// other end.
TEST_F(PlayerSystemsTest, ADockedObjectKeepsItsPilotAndLinkAndGetsThemBack) {
  const int32_t p = world->m_PlayerObject;
  const int32_t cargo = ship(101, 5, 0, 0, 3);
  object(cargo).m_Pilot = 58;
  object(cargo).m_Misn.m_Slot = 2;
  object(cargo).m_Misn.m_Counter[3] = 7;
  object(p).m_Bays[0].m_Content = 50;  // taken
  dock_in_bay(world.get(), p, cargo);
  EXPECT_TRUE(called("mission_object_event 2 2 " + std::to_string(cargo)));
  EXPECT_TRUE(called("mission_object_event 2 9 " + std::to_string(cargo)));
  EXPECT_EQ(object(cargo).m_Type, 0) << "removed";
  // A reference into the carrier's bay, so the check after the launch sees the emptied bay through
  // it.
  const SPACE_BAY& bay = object(p).m_Bays[1];
  EXPECT_EQ(bay.m_Content, 101);
  EXPECT_EQ(bay.m_Pilot, 58);
  EXPECT_EQ(bay.m_Link.m_Slot, 2);
  EXPECT_EQ(bay.m_Strategy, 0);

  // Forgets the docking's calls, so that the events collected below are the launch's own.
  clear_placeholder_calls();
  object(p).m_Target = 40;
  object(p).m_Clan = 0;
  // The launched ship drifts by (0, -0.7, 0) in the carrier's frame. A quarter turn about z moves
  // that onto the x axis, and the check leaves its sign open.
  kit_matrix34_rotate_z(&object(p).m_pActor->m_Matrix, 0x4000);  // a quarter turn
  object(p).m_pPosition[0] = 1.0f;
  launch_from_bay(world.get(), p, 1);
  const int32_t out = world->m_DockTarget;
  ASSERT_GE(out, 0) << "the player's launch becomes the tractor target";
  const SPACE_OBJECT& o = object(out);
  EXPECT_EQ(o.m_Type, 101);
  EXPECT_EQ(o.m_Pilot, 58);
  EXPECT_EQ(o.m_Misn.m_Slot, 2);
  EXPECT_EQ(o.m_Misn.m_Counter[3], 7);
  // The ship starts out with strategy 26, and the one it was given is kept in m_SavedStrat.
  EXPECT_EQ(o.m_Strat, 26);
  EXPECT_EQ(o.m_SavedStrat, object_type_table[101].m_Strategy) << "the bay's word was 0";
  EXPECT_EQ(o.m_Leader, p);
  EXPECT_EQ(o.m_Target, 40);
  EXPECT_EQ(o.m_Clan, 0);
  EXPECT_FLOAT_EQ(o.m_pPosition[0], 1.0f);
  EXPECT_FLOAT_EQ(o.m_Speed, 0.0f);
  EXPECT_NEAR(std::abs(o.m_Drift[0]), 0.7f, 1e-3f) << "(0, -0.7, 0) turned with the carrier";
  EXPECT_NEAR(o.m_Drift[1], 0.0f, 1e-3f);
  EXPECT_EQ(bay.m_Content, -1);
  const auto calls = placeholder_calls();
  const std::string s = std::to_string(out);
  std::vector<std::string> events;
  for (const std::string& c : calls)
    if (c.rfind("mission_object_event", 0) == 0) events.push_back(c);
  // The launch reports exactly two events, 3 before 8, under the new object's slot and not the one
  // it had before docking.
  ASSERT_EQ(events.size(), 2u) << "at the player's nav point";
  EXPECT_EQ(events[0], "mission_object_event 2 3 " + s);
  EXPECT_EQ(events[1], "mission_object_event 2 8 " + s);
}

// The counterpart of the test above, with a carrier that is not the player. Here the bay is filled
// by hand with a strategy word other than 0, which the launched ship must keep as its saved
// strategy instead of its type's.
TEST_F(PlayerSystemsTest, BaysTakeAStrategyWordAndRefuseWhenFull) {
  const int32_t carrier = ship(101, 0, 0, -50, 2);
  SPACE_BAY& bay = object(carrier).m_Bays[4];
  bay.m_Content = 101;
  bay.m_Strategy = 88;
  bay.m_Pilot = NO_PILOT;
  std::snprintf(bay.m_Name, sizeof bay.m_Name, "Courier");
  // A slot of -1 stands for no mission, so the link copied into the bay ties the launched ship to
  // none.
  object(carrier).m_Misn.m_Slot = -1;
  bay.m_Link = object(carrier).m_Misn;
  const int32_t before = world->m_DockTarget;
  launch_from_bay(world.get(), carrier, 4);
  EXPECT_EQ(world->m_DockTarget, before) << "not the player's bay";
  // The tractor target is not set for this carrier, so the new ship has to be found by its type
  // among the ship slots.
  int32_t out = -1;
  for (int32_t s = FIRST_SHIP_SLOT; s < SPACE_OBJECT_COUNT; ++s)
    if (object(s).m_Type == 101 && s != carrier) out = s;
  ASSERT_GE(out, 0);
  EXPECT_EQ(object(out).m_SavedStrat, 88);
  EXPECT_STREQ(object(out).m_Id, "Courier");
  launch_from_bay(world.get(), carrier, 4);
  EXPECT_EQ(object(out).m_Type, 101) << "an empty bay launches nothing more";

  // With the bays taken there is no place for the ship, and docking must leave it in the table; a
  // type of 0 would mean that it had been removed.
  for (SPACE_BAY& b : object(carrier).m_Bays) b.m_Content = 60;
  dock_in_bay(world.get(), carrier, out);
  EXPECT_EQ(object(out).m_Type, 101) << "no empty bay: it stays";
}

}  // namespace
}  // namespace ves::test
