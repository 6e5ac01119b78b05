// The flight's set-up: where the player starts by the departure location,
// the crew that follows him, the escort list, and a whole set-up and
// tear-down on the demo data.
#include <gtest/gtest.h>

#include "engine/core/placeholder_log.h"
#include "engine/gfx/remap.h"
#include "engine/memory/memory.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/ai/strategies.h"
#include "space/flight/flight.h"
#include "space/flight/flight_crew.h"
#include "space/flight/flight_state.h"
#include "tests/space/flight/flight_fixture.h"
#include "tests/space/world/world_fixture.h"

namespace {

using ves::test::FlightTest;
using ves::test::WorldTest;

// One departure: the location code given, and the nav point and start expected. The offset counts
// cells from that nav point, so a row stays right if the nav point itself moves in the universe
// table.
struct DepartureCase {
  int32_t location;
  int32_t nav;
  GEO_CELL offset;  // from the nav point's cell
};

TEST(DepartureCell, PlanetsBasesAndTheTimeOutStartOffTheirNavPoint) {
  // Planets start 7 / 10 of their offset from the nav point, bases 3 / 10,
  // truncated toward zero; the time-out 10 cells off nav point 36.
  const DepartureCase cases[] = {
      {0, 5, {-38, -38, -38}},       // Halden: offset -55 -55 -55
      {1, 4, {-70, -70, -70}},       // Corvane: offset -100 -100 -100
      {18, 139, {9, 0, 9}},          // base 0: offset 30 0 30
      {LOCATION_TIMEOUT, 36, {10, 10, 10}},
      {18 + 18, 159, {3, 1, 15}},    // a gate: offset 10 5 50, its 5 gives 1
      {LAST_DEPARTURE, 62, {3, 1, 15}},
  };
  for (const DepartureCase& c : cases) {
    // Starts at -1, which is no nav point, so a call that left its out parameter alone would fail
    // the check.
    int32_t nav = -1;
    const GEO_CELL cell = departure_cell(c.location, &nav);
    const GEO_CELL n = nav_cell(c.nav);
    EXPECT_EQ(nav, c.nav) << c.location;
    EXPECT_EQ(cell, (GEO_CELL{n.x + c.offset.x, n.y + c.offset.y, n.z + c.offset.z})) << c.location;
  }
}

TEST(DepartureCell, ALocationOutsideTheTablesEndsTheProgramNamingIt) {
  // The base row L - 18 would be read past the table's end.
  for (int32_t location : {LAST_DEPARTURE + 1, -1}) {
    int32_t nav = 0;
    // The call runs in a child process, so exit code 1 ends only the child and the loop goes on.
    // The text is matched against what the child wrote to its error output.
    EXPECT_EXIT(departure_cell(location, &nav), testing::ExitedWithCode(1),
                "Bad departure location " + std::to_string(location))
        << location;
  }
}

// The rows checked lie where one kind of location meets the next: 0 and 17 are the first and last
// planet, 18 and 34 the first and last base, and 35 the first gate. A table shifted by a row would
// show there.
TEST(LandingScenes, EveryLocationCodeHasItsScene) {
  EXPECT_EQ(landing_scene_table[0], 1);
  EXPECT_EQ(landing_scene_table[17], 35);
  EXPECT_EQ(landing_scene_table[18], 26);
  EXPECT_EQ(landing_scene_table[34], 30);
  EXPECT_EQ(landing_scene_table[35], 38);
}

// Stands a lone player's ship in the world at z = 20. The crew functions place their objects
// around the player and name him as their leader, so his slot has to be known before they are
// called.
class Crew : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    world->m_PlayerObject = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 20.0f);
  }
};

TEST_F(Crew, TheWingmanFliesBesideThePlayerAndTheHoldBehind) {
  player_state.m_Wingman = 7;
  player_state.m_HoldType = 2;
  add_wingman(world.get());
  add_towed_hold(world.get());
  // Asserted because both slots are used as indices below, and -1, the value for no object, would
  // name none.
  ASSERT_GE(world->m_WingmanObject, 0);
  ASSERT_GE(world->m_HoldObject, 0);
  const SPACE_OBJECT& w = object(world->m_WingmanObject);
  EXPECT_EQ(w.m_Type, TYPE_FIRST_PLAYER_SHIP + 0) << "the placeholder pilot flies ship type 0";
  EXPECT_EQ(w.m_Pilot, 7);
  EXPECT_EQ(w.m_Leader, world->m_PlayerObject);
  EXPECT_EQ(w.m_Strat, STRAT_WINGMAN);
  EXPECT_EQ(w.m_Role, ROLE_WINGMAN);
  EXPECT_EQ(w.m_Duration, DUR_UNIVERSE);
  EXPECT_EQ(w.m_Formation, 1);
  EXPECT_EQ(w.m_fRetreat, 1) << "a pilot whose flag word is 0 retreats";
  // The player is at (0, 0, 20). The wingman is set off by 3 and -4 at the same depth; the hold,
  // further down, by 4 and 6 and 40 along z, which gives 60.
  EXPECT_FLOAT_EQ(w.m_pPosition[0], 3.0f);
  EXPECT_FLOAT_EQ(w.m_pPosition[1], -4.0f);
  EXPECT_FLOAT_EQ(w.m_pPosition[2], 20.0f);
  const SPACE_OBJECT& h = object(world->m_HoldObject);
  EXPECT_EQ(h.m_Type, TYPE_FIRST_HOLD + 2);
  EXPECT_EQ(h.m_Strat, STRAT_TOWED_HOLD);
  EXPECT_EQ(h.m_Role, ROLE_HOLD);
  EXPECT_EQ(h.m_Leader, world->m_PlayerObject);
  EXPECT_FLOAT_EQ(h.m_pPosition[0], 4.0f);
  EXPECT_FLOAT_EQ(h.m_pPosition[1], 6.0f);
  EXPECT_FLOAT_EQ(h.m_pPosition[2], 60.0f);
}

TEST_F(Crew, NoWingmanOrHoldHiredLeavesTheirSlotsEmpty) {
  player_state.m_Wingman = -1;
  player_state.m_HoldType = -1;
  // Both slots start with a stale 5, so the -1 found afterwards must have been written by the
  // calls. A slot left over would make the situation scan skip an unrelated ship as wingman or
  // hold.
  world->m_WingmanObject = world->m_HoldObject = 5;
  add_wingman(world.get());
  add_towed_hold(world.get());
  EXPECT_EQ(world->m_WingmanObject, -1);
  EXPECT_EQ(world->m_HoldObject, -1);
}

TEST_F(Crew, TenEscortsAreListedInSlotOrderAndAnEleventhIsFatal) {
  for (int32_t k = 0; k < ESCORT_COUNT; ++k) {
    const int32_t slot = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
    // Escorts are found by their role alone, so an ordinary ship becomes one here.
    object(slot).m_Role = ROLE_ESCORT;
  }
  list_escorts(world.get());
  // The player was created first and the escorts directly after him, so escort k stands in slot
  // m_PlayerObject + 1 + k.
  for (int32_t k = 0; k < ESCORT_COUNT; ++k) EXPECT_EQ(world->m_Escorts[k], world->m_PlayerObject + 1 + k);
  const int32_t slot = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
  object(slot).m_Role = ROLE_ESCORT;
  // With the list full, one more escort ends the program; it is neither dropped nor written past
  // the end of m_Escorts.
  EXPECT_EXIT(list_escorts(world.get()), testing::ExitedWithCode(1), "To Many Escorts in Universe at one time");
}

TEST_F(FlightTest, AFlightFromTheTimeOutStartsTenCellsOffNavPointThirtySix) {
  // The location must be in place before the set-up, which takes the departure cell from it.
  gamevars[GAMEVAR_LOCATION] = LOCATION_TIMEOUT;
  set_up_flight(world.get());
  const GEO_CELL n = nav_cell(TIMEOUT_NAV_POINT);
  EXPECT_EQ(world->m_CentreX, n.x + 10);
  EXPECT_EQ(world->m_CentreY, n.y + 10);
  EXPECT_EQ(world->m_CentreZ, n.z + 10);
  EXPECT_EQ(player().m_Nav, TIMEOUT_NAV_POINT);
  EXPECT_EQ(player_state.m_CurrentSystem, TIMEOUT_NAV_POINT);
  // The centre cell carries the place in the universe and positions are relative to it, so the
  // player and the camera both start at exactly 0.
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(player().m_pPosition[a], 0.0f);
    EXPECT_EQ(object(world->m_CameraObject).m_pPosition[a], 0.0f);
  }
  tear_down_flight(world.get());
}

TEST_F(FlightTest, TheSetUpBuildsTheCrewAndTheFirstFrame) {
  // Set before the set-up, which builds the crew from these fields. Hold type 0 is a real hold; -1
  // is the value for none.
  player_state.m_HoldType = 0;
  player_state.m_Wingman = 3;
  set_up_flight(world.get());
  EXPECT_EQ(player_state.m_InFlight, 1);
  EXPECT_EQ(world->m_EndCode, -1);
  EXPECT_EQ(world->m_fLeave, 0);
  EXPECT_EQ(world->m_FrameTime, 5);
  EXPECT_EQ(flight_frame_counter, 0);
  EXPECT_EQ(player().m_Type, TYPE_FIRST_PLAYER_SHIP + 0);
  EXPECT_EQ(player().m_Strat, STRAT_PLAYER_CONTROL);
  EXPECT_EQ(player().m_pActor->m_Kind, KIT_ACTOR_NONE) << "the player's ship is not drawn in the cockpit";
  EXPECT_FLOAT_EQ(player().m_Speed, object_type_table[player().m_Type].m_MaxSpeed);
  EXPECT_EQ(object(world->m_CameraObject).m_Type, TYPE_CAMERA);
  ASSERT_TRUE(world->m_pCameraActor);
  EXPECT_EQ(kit_actor_camera(world->m_pCameraActor)->m_FieldOfView, 0x271A);
  EXPECT_GE(world->m_WingmanObject, 0);
  EXPECT_GE(world->m_HoldObject, 0);
  // Type 0 marks a free slot, so the set-up may leave none of the fixed slots unfilled.
  for (int32_t slot = 0; slot < FIXED_OBJECT_COUNT; ++slot) EXPECT_NE(object(slot).m_Type, 0) << slot;
  for (int row : {0, 7, 255}) EXPECT_EQ(shade_table[row][0], shade_table[row][96]) << "colour 0 aliased, row " << row;
  tear_down_flight(world.get());
  EXPECT_EQ(player_state.m_InFlight, 0);
  EXPECT_EQ(player_state.m_HoldType, 0) << "the hold type survives the clearing of the objects";
}

TEST_F(FlightTest, TwoFlightsLeaveTheGameHeapAndTheKitsAllocatorAsTheyWere) {
  const size_t blocks = mem_blocks_in_use();
  const KIT_ALLOCATOR* allocator = kit_allocator_get();
  // The second flight starts from what the first left behind, so a block or an allocator not given
  // back shows in one round or the other. The frames in between bring in whatever a running flight
  // allocates.
  for (int flight = 0; flight < 2; ++flight) {
    set_up_flight(world.get());
    for (int frame = 0; frame < 3; ++frame) run_flight_frame(world.get());
    tear_down_flight(world.get());
    EXPECT_EQ(mem_blocks_in_use(), blocks) << flight;
    EXPECT_EQ(kit_allocator_get(), allocator) << flight;
  }
}

}  // namespace
