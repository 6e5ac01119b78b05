// The views: those on a target fall back to the cockpit without one, the
// own ship is shown or hidden by the view, and the orbits are measured by
// the followed ship's radius.
#include "space/backdrop/camera_views.h"

#include <gtest/gtest.h>

#include "space/flight/flight.h"
#include "space/geo/object_types.h"
#include "space/world/object_table.h"
#include "tests/space/flight/flight_fixture.h"

namespace {

using ves::test::FlightTest;

class CameraViews : public FlightTest {
 protected:
  // The views move the camera and show or hide the player's ship, so they need the objects that
  // the flight setup provides.
  void SetUp() override {
    FlightTest::SetUp();
    set_up_flight(world.get());
  }
  void TearDown() override {
    tear_down_flight(world.get());
    FlightTest::TearDown();
  }
  SPACE_OBJECT& camera() { return object(world->m_CameraObject); }
  // Returns the model itself at level 0, not a copy, so a radius written through the pointer is
  // the one the orbit is measured by.
  KIT_MODEL* player_model() {
    return level_model(world.get(), object_type_table[player().m_Type].m_Model, 0);
  }
};

// Without a target each of these views ends as view 0, with the camera running strategy 4 and led
// by the player.
TEST_F(CameraViews, TheTargetViewsNeedALocalTarget) {
  player().m_Target = -1;
  for (int32_t view : {5, 6, 7}) {
    select_view(world.get(), view);
    EXPECT_EQ(world->m_View, 0) << view;
    EXPECT_EQ(camera().m_Strat, 4) << view;
    EXPECT_EQ(camera().m_Leader, world->m_PlayerObject) << view;
  }
}

TEST_F(CameraViews, TheOwnShipShowsOutsideTheCockpitAndHidesInIt) {
  select_view(world.get(), 0);
  EXPECT_EQ(player().m_pActor->m_Kind, KIT_ACTOR_NONE);
  select_view(world.get(), 4);
  EXPECT_EQ(world->m_View, 4);
  EXPECT_EQ(camera().m_Strat, 6);
  EXPECT_EQ(player().m_pActor->m_Kind, KIT_ACTOR_MODEL);
  EXPECT_EQ(world->m_fViewChanged, 1);
  // Going back to view 0 from a view that showed the ship proves that hiding doesn't depend on the
  // starting state.
  select_view(world.get(), 0);
  EXPECT_EQ(player().m_pActor->m_Kind, KIT_ACTOR_NONE);
}

TEST_F(CameraViews, TheOrbitIsFourRadiiOutAndTwoAtTheNearest) {
  KIT_MODEL* model = player_model();
  ASSERT_NE(model, nullptr);
  const float radius = model->m_Radius;
  // The products are cut, not the radius: 4 * 7.9 = 31.6 gives 31 and 2 * 7.9 = 15.8 gives 15,
  // where a radius cut to 7 would give 28 and 14.
  model->m_Radius = 7.9f;
  // Nonzero angles make the reset by the view change visible.
  world->m_OrbitPitch = 30;
  world->m_OrbitYaw = 40;
  select_view(world.get(), 4);
  EXPECT_EQ(world->m_OrbitDistance, 31);
  EXPECT_EQ(world->m_OrbitMinDistance, 15);
  EXPECT_EQ(world->m_OrbitPitch, 0);
  EXPECT_EQ(world->m_OrbitYaw, 0);
  model->m_Radius = radius;
}

TEST_F(CameraViews, TheTargetOrbitFollowsAndFacesTheTarget) {
  const int32_t target =
      create_space_object(world.get(), int16_t(TYPE_FIRST_PLAYER_SHIP + 1), -1, 3, -1, 0.0f, 0.0f, -60.0f);
  // A negative slot means that nothing was created, and using it as an index would reach outside
  // the object table.
  ASSERT_GE(target, 0);
  ASSERT_TRUE(object(target).m_Loc);
  player().m_Target = int16_t(target);
  select_view(world.get(), 6);
  EXPECT_EQ(world->m_View, 6);
  EXPECT_EQ(camera().m_Leader, target);
  EXPECT_EQ(camera().m_Target, target);
  EXPECT_EQ(player().m_pActor->m_Kind, KIT_ACTOR_MODEL) << "the view before showed it again";
  // Views 6 and 7 both face the target and differ in whom the camera follows: the target in 6, the
  // player in 7.
  select_view(world.get(), 7);
  EXPECT_EQ(camera().m_Leader, world->m_PlayerObject);
  EXPECT_EQ(camera().m_Target, target);
  EXPECT_FLOAT_EQ(camera().m_WantedSpeed, 0.5f);
}

}  // namespace
