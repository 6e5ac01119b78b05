/*
 * Checks the bubble, the part of space around the player whose objects are active, and the
 * encounters spawned in it. Active objects have positions in units relative to the bubble's
 * centre; parked ones have m_Loc 0 and absolute cells of 16 units. The tests place objects by one
 * or the other, cull or re-centre, and check that each was converted, moved, parked or removed as
 * its place and duration demand. The encounter tests fix the random seed and look at the ships
 * that repeated spawning leaves in the world.
 */
#include "space/geo/geography.h"
#include "space/resources/model_cache.h"
#include "tests/space/local/local_fixture.h"

namespace ves::test {
namespace {

constexpr int32_t FAR = 50000;  // no nav point within reach of it
constexpr int16_t SHIP = 100;

// The centre starts at FAR on all three axes so that no stellar body or planet model comes in
// unless a test moves to a nav point.
class BubbleTest : public LocalTest {
 protected:
  void SetUp() override {
    LocalTest::SetUp();
    centre(FAR, FAR, FAR);
  }
  // Takes cells, not units, and leaves the object parked until a re-centring reaches it.
  int32_t parked(int32_t x, int32_t y, int32_t z, int16_t type = SHIP) {
    const int32_t slot = create_parked_object(world.get(), type, -1, 2, -1, x, y, z);
    EXPECT_GE(slot, 0);
    return slot;
  }
};

// The position loses its fraction towards zero, is divided by 16 rounding down, and the centre is
// added. So -0.5 stays in cell 0 while -1.0 falls in cell -1, and -32.5 becomes -32, then -2, then
// -102 with a centre of -100. Rounding down straight away would give -103.
TEST(BubbleCells, PositionsAndCentresGiveCells) {
  struct Case {
    float position;
    int32_t centre, cell;
  };
  const Case cases[] = {
      {-17.0f, 0, -2}, {-0.5f, 0, 0},   {-1.0f, 0, -1},  {15.9f, 0, 0},   {16.0f, 0, 1},
      {20.0f, -5, -4}, {-16.0f, -3, -4}, {-32.5f, -100, -102}, {2047.9f, 7, 134},
  };
  for (const Case& c : cases) EXPECT_EQ(position_cell(c.position, c.centre), c.cell) << c.position << " " << c.centre;
}

// 127 cells from the centre is inside the window, 128 outside, on each axis
// and on either side.
TEST_F(BubbleTest, WindowIsStrictOnBothSides) {
  const int32_t s = parked(FAR, FAR, FAR);
  for (int axis = 0; axis < 3; ++axis)
    for (int32_t offset : {127, -127, 128, -128}) {
      SPACE_OBJECT& o = object(s);
      // All three axes go back to the centre first, so an offset left from the axis before cannot
      // decide the result.
      o.m_X = o.m_Y = o.m_Z = FAR;
      (axis == 0 ? o.m_X : axis == 1 ? o.m_Y : o.m_Z) += offset;
      EXPECT_EQ(in_cell_window(world.get(), s, FAR, FAR, FAR), std::abs(offset) == 127) << axis << " " << offset;
    }
}

// The limit is 128 cells of 16 units, and exactly 2048 is still inside. Beyond it, a universe or
// mission ship is parked and its strategy gains the low bit, 70 to 71, while a DUR_LOCAL ship is
// removed and its type becomes 0. Ships that remain have their screen position cleared, parked or
// not.
TEST_F(BubbleTest, CullParksBeyond2048AndRemovesLocalOnes) {
  struct Case {
    int axis;
    float at;
    int16_t dur;
    int16_t type;  // afterwards
    uint8_t loc;
  };
  const Case cases[] = {
      {0, 2048.0f, DUR_UNIVERSE, SHIP, 1}, {0, 2048.1f, DUR_UNIVERSE, SHIP, 0},
      {1, -2048.1f, DUR_MISSION, SHIP, 0}, {2, -2048.0f, DUR_LOCAL, SHIP, 1},
      {2, 2048.1f, DUR_LOCAL, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.axis) + " " + std::to_string(c.at));
    const int32_t s = ship(SHIP, 0, 0, 0);
    object(s).m_Duration = c.dur;
    object(s).m_Strat = 70;
    at(s)[c.axis] = c.at;
    object(s).m_ScreenX = 5;
    cull_out_of_bubble(world.get());
    EXPECT_EQ(object(s).m_Type, c.type);
    if (c.type) {
      EXPECT_EQ(object(s).m_Loc, c.loc);
      EXPECT_EQ(object(s).m_Strat, c.loc ? 70 : 71);
      EXPECT_EQ(object(s).m_ScreenX, 0);
      remove_space_object(world.get(), s);
    }
  }
}

// A re-centring parks the local ships it leaves, activates the parked ones
// it reaches (each mission ship hears event 6, however many there are) and
// moves everything else by the centre's move.
TEST_F(BubbleTest, RecentreParksActivatesAndMoves) {
  // The centre moves 100 cells, so everything shifts by -1600 units. This ship goes from 100 to
  // -1500 and stays inside; the next goes from -1500 to -3100 and has to be parked.
  const int32_t stay = ship(SHIP, 100.0f, 0, 0);
  object(stay).m_Strat = 70;
  const int32_t leave = ship(SHIP, -1500.0f, 0, 0);
  object(leave).m_Strat = 70;
  object(leave).m_Duration = DUR_UNIVERSE;
  std::vector<int32_t> arriving;
  for (int32_t k = 0; k < 60; ++k) {
    // These cells are 150 to 209 from the old centre, outside its window, but 50 to 109 from the
    // new one.
    const int32_t s = parked(FAR + 150 + k, FAR, FAR - 1);
    object(s).m_Strat = 71;
    object(s).m_SavedStrat = 75;
    object(s).m_Misn.m_Slot = 3;
    arriving.push_back(s);
  }
  world->m_Projectiles[5].m_pPosition[0] = 10.0f;
  // At -4600 after the move, the camera lies outside the window, which resets the view to 0.
  at(world->m_CameraObject)[0] = -3000.0f;
  clear_placeholder_calls();

  recentre_bubble(world.get(), FAR + 100, FAR, FAR, ENCOUNTERS_NONE);

  const float d = -1600.0f;
  EXPECT_FLOAT_EQ(at(stay)[0], 100.0f + d);
  EXPECT_EQ(object(stay).m_Strat, 70);
  EXPECT_EQ(object(leave).m_Loc, 0);
  EXPECT_EQ(object(leave).m_Strat, 71);
  // The parked cell comes from the old position and the old centre: -1500 / 16 rounds down to -94.
  EXPECT_EQ(object(leave).m_X, FAR - 94);
  EXPECT_FLOAT_EQ(world->m_Projectiles[5].m_pPosition[0], 10.0f + d);
  EXPECT_FLOAT_EQ(at(world->m_PlayerObject)[0], d);
  EXPECT_FLOAT_EQ(at(world->m_CameraObject)[0], -3000.0f + d);
  EXPECT_EQ(world->m_View, 0) << "the camera was left outside the window";
  for (int32_t k = 0; k < 60; ++k) {
    const SPACE_OBJECT& o = object(arriving[k]);
    EXPECT_EQ(o.m_Loc, 1);
    // Activation clears the low bit that marks a parked strategy, in the saved strategy too: 71
    // becomes 70 and 75 becomes 74.
    EXPECT_EQ(o.m_Strat, 70);
    EXPECT_EQ(o.m_SavedStrat, 74);
    EXPECT_FLOAT_EQ(o.m_pPosition[0], float(50 + k) * 16.0f);
    EXPECT_FLOAT_EQ(o.m_pPosition[2], -16.0f);
    EXPECT_EQ(o.m_pActor->m_Kind, KIT_ACTOR_MODEL);
    EXPECT_TRUE(called("mission_object_event 3 6 " + std::to_string(arriving[k]))) << k;
  }
  EXPECT_EQ(world->m_CentreX, FAR + 100);
}

// Ten cells move the camera by only 160 units, so it stays inside and the fixture's view 4 is
// kept.
TEST_F(BubbleTest, CameraInsideKeepsTheView) {
  recentre_bubble(world.get(), FAR + 10, FAR, FAR, ENCOUNTERS_NONE);
  EXPECT_EQ(world->m_View, 4);
}

// Exactly 1024 does not re-centre yet. At -1030 the player is in cell -65, which becomes the new
// centre, and the 65 cells are added back to the position: -1030 + 1040 = 10.
TEST_F(BubbleTest, CheckRecentresWhenThePlayerLeaves1024) {
  at(world->m_PlayerObject)[1] = 1024.0f;
  check_recentre(world.get());
  EXPECT_EQ(world->m_CentreY, FAR);
  at(world->m_PlayerObject)[1] = -1030.0f;
  check_recentre(world.get());
  EXPECT_EQ(world->m_CentreY, FAR - 65);
  EXPECT_FLOAT_EQ(at(world->m_PlayerObject)[1], -1030.0f + 65 * 16.0f);
  EXPECT_EQ(others(), 0) << "no encounters";
}

// Re-centring onto a planet's nav point brings in one stellar body and the
// planet's full model on its backdrop actor; moving off and back brings no
// second one.
TEST_F(BubbleTest, StellarBodyAndFullPlanetModel) {
  const int32_t planet = 3;
  const int32_t nav = nav_column(planet_table[planet].m_Nav);
  const GEO_CELL n = nav_cell(nav);
  recentre_bubble(world.get(), n.x + 20, n.y, n.z, ENCOUNTERS_NONE);
  ASSERT_EQ(count_type(TYPE_STELLAR), 1);
  int32_t body = -1;
  for (int32_t s = 0; s < SPACE_OBJECT_COUNT; ++s)
    if (object(s).m_Type == TYPE_STELLAR) body = s;
  // The centre is 20 cells past the nav point on x, so the body stands at -20 * 16 = -320.
  EXPECT_FLOAT_EQ(at(body)[0], -320.0f);
  EXPECT_EQ(object(body).m_Formation, 1);
  EXPECT_EQ(object(body).m_Clan, CLAN_FIXED);
  EXPECT_EQ(object(world->m_PlayerObject).m_Nav, nav);
  EXPECT_EQ(player_state.m_CurrentSystem, nav);
  const KIT_ACTOR* actor = world->m_Backdrop[planet].m_pActor;
  EXPECT_EQ(actor->m_Kind, KIT_ACTOR_MODEL);
  EXPECT_EQ(actor->m_pModel, level_model(world.get(), object_type_table[planet + 1].m_Model, 0));

  // Forty cells keep the body inside the window and a thousand take it out. The return must leave
  // exactly one in both cases, neither a second nor none.
  recentre_bubble(world.get(), n.x + 40, n.y, n.z, ENCOUNTERS_NONE);
  recentre_bubble(world.get(), n.x, n.y, n.z, ENCOUNTERS_NONE);
  EXPECT_EQ(count_type(TYPE_STELLAR), 1);
  recentre_bubble(world.get(), n.x + 1000, n.y, n.z, ENCOUNTERS_NONE);
  recentre_bubble(world.get(), n.x, n.y, n.z, ENCOUNTERS_NONE);
  EXPECT_EQ(count_type(TYPE_STELLAR), 1);
}

// Entering another planet's nav point hides the one the player leaves.
TEST_F(BubbleTest, LeavingANavPointHidesItsPlanet) {
  const int32_t a = 3, b = 4;
  const GEO_CELL na = nav_cell(nav_column(planet_table[a].m_Nav));
  const GEO_CELL nb = nav_cell(nav_column(planet_table[b].m_Nav));
  recentre_bubble(world.get(), na.x, na.y, na.z, ENCOUNTERS_NONE);
  recentre_bubble(world.get(), nb.x, nb.y, nb.z, ENCOUNTERS_NONE);
  EXPECT_EQ(world->m_Backdrop[a].m_pActor->m_Kind, KIT_ACTOR_NONE);
  EXPECT_EQ(world->m_Backdrop[b].m_pActor->m_Kind, KIT_ACTOR_MODEL);
}

// The range has halved by rank 7 and shrinks no further by rank 15.
TEST(Encounters, RangeFollowsTheRank) {
  EXPECT_EQ(encounter_range(0), 160);
  EXPECT_EQ(encounter_range(7), 80);
  EXPECT_EQ(encounter_range(15), 80);
}

// Each row gives a group's span of types and those in it that must not come up at that rank: 92
// appears from rank 8, 108 and 109 from rank 4, and 26 is left out of group 0. The clan is the
// group plus 2.
TEST(Encounters, GroupsDrawTheirTypes) {
  srand15(77);
  struct Case {
    int32_t group, rank;
    int16_t low, high;
    std::vector<int16_t> never;
  };
  const Case cases[] = {
      {0, 0, 19, 41, {26}},        {1, 0, 112, 116, {}}, {2, 0, 90, 90, {}},  {3, 7, 93, 95, {92}},
      {3, 8, 92, 95, {}},          {4, 0, 97, 100, {}},  {5, 0, 102, 105, {}}, {6, 3, 107, 110, {108, 109}},
      {6, 4, 107, 110, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("group " + std::to_string(c.group) + " rank " + std::to_string(c.rank));
    std::vector<int32_t> seen(136);
    for (int k = 0; k < 10000; ++k) {
      const ENCOUNTER e = roll_encounter(c.group, c.rank);
      // These assertions leave the test before a type out of range could index past the end of
      // seen.
      ASSERT_GE(e.m_Type, c.low);
      ASSERT_LE(e.m_Type, c.high);
      EXPECT_EQ(e.m_Clan, c.group + 2);
      ++seen[e.m_Type];
    }
    for (int16_t t = c.low; t <= c.high; ++t) {
      const bool excluded = std::find(c.never.begin(), c.never.end(), t) != c.never.end();
      // Works both ways: an excluded type must never be rolled, and every other type in the span
      // must turn up at least once.
      EXPECT_EQ(seen[t] == 0, excluded) << t;
    }
  }
}

class EncounterTest : public LocalTest {
 protected:
  void SetUp() override {
    LocalTest::SetUp();
    player_state.m_CurrentSystem = 1;  // 40 in 100 for group 0, 20 for group 1
    srand15(5);
  }
  // Returns all the ships now in the world, not just those of this call, so checks for zero have
  // to come before any that spawn.
  int32_t spawned(int32_t pass, int times) {
    for (int k = 0; k < times; ++k) spawn_encounters(world.get(), pass);
    return others();
  }
};

// The start-up pass spawns nothing, and neither does a launch while the player jumps. Once the
// player has another strategy the same launch pass does, placing local ships between -512 and 511
// on each axis.
TEST_F(EncounterTest, PassesAndTheJumpDecide) {
  EXPECT_EQ(spawned(ENCOUNTERS_START_UP, 50), 0);
  set_strategy(world.get(), world->m_PlayerObject, STRAT_JUMP);
  EXPECT_EQ(spawned(ENCOUNTERS_LAUNCH, 50), 0);
  set_strategy(world.get(), world->m_PlayerObject, 2);
  EXPECT_GT(spawned(ENCOUNTERS_LAUNCH, 50), 10);
  for (int32_t s = FIRST_SHIP_SLOT; s < SPACE_OBJECT_COUNT; ++s) {
    const SPACE_OBJECT& o = object(s);
    if (o.m_Type <= 0 || s == world->m_PlayerObject || s == world->m_CameraObject) continue;
    EXPECT_EQ(o.m_Duration, DUR_LOCAL);
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(o.m_pPosition[a], -512.0f);
      EXPECT_LE(o.m_pPosition[a], 511.0f);
    }
  }
}

// Ships met in flight begin with STRAT_ARRIVING and keep their type's own strategy as the saved
// one.
TEST_F(EncounterTest, InFlightShipsArrive) {
  ASSERT_GT(spawned(ENCOUNTERS_IN_FLIGHT, 20), 0);
  for (int32_t s = FIRST_SHIP_SLOT; s < SPACE_OBJECT_COUNT; ++s) {
    const SPACE_OBJECT& o = object(s);
    if (o.m_Type <= 0 || s == world->m_PlayerObject || s == world->m_CameraObject) continue;
    EXPECT_EQ(o.m_Strat, STRAT_ARRIVING);
    EXPECT_EQ(o.m_SavedStrat, object_type_table[o.m_Type].m_Strategy);
  }
}

// A local ship running strategy 20 keeps the re-centring from spawning.
TEST_F(EncounterTest, StrategyTwentyStopsTheRecentringsEncounters) {
  centre(FAR, FAR, FAR);
  const int32_t quiet = ship(SHIP, 0, 0, 0);
  object(quiet).m_Strat = STRAT_NO_ENCOUNTERS;
  // The target alternates between two neighbouring cells, so the quiet ship only shifts by 16
  // units and never leaves the bubble.
  for (int k = 0; k < 30; ++k) recentre_bubble(world.get(), FAR + k % 2, FAR, FAR, ENCOUNTERS_LAUNCH);
  EXPECT_EQ(world->m_fNoEncounters, 1);
  // The one object counted is the quiet ship itself.
  EXPECT_EQ(others(), 1);
  object(quiet).m_Strat = 70;
  for (int k = 0; k < 30; ++k) recentre_bubble(world.get(), FAR + k % 2, FAR, FAR, ENCOUNTERS_LAUNCH);
  EXPECT_GT(others(), 1);
}

}  // namespace
}  // namespace ves::test
