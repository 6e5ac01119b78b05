// The strategy actions: the jump with its followers, the player's controls
// and the AI's guns and missiles.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "space/ai/strategy_actions.h"
#include "space/backdrop/camera_views.h"
#include "tests/space/ai/strategy_fixture.h"

namespace {

using ves::test::StrategyTest;

constexpr int16_t MARKER = 134;  // a type without a model
constexpr int32_t PLAYER = 30, HOLD = 31, WINGMAN = 32;

class StrategyActions : public StrategyTest {
 protected:
  // The live bolts the owner fired (of the type, 0 any), freed as counted.
  int bolts_of(int32_t owner, int16_t type = 0) {
    int n = 0;
    for (PROJECTILE& p : world->m_Projectiles)
      if (p.m_Type != 0 && p.m_Owner == owner && (type == 0 || p.m_Type == type)) {
        ++n;
        p.m_Type = 0;
      }
    return n;
  }
};

TEST_F(StrategyActions, AJumpingPlayerTakesItsFollowers) {
  programs({{100, "  jump_nav\n"}});
  SPACE_OBJECT& p = place(PLAYER, MARKER, 100);
  place(HOLD, MARKER, 0);
  place(WINGMAN, MARKER, 0).m_Target = PLAYER;
  world->m_PlayerObject = PLAYER;
  world->m_HoldObject = HOLD;
  world->m_WingmanObject = WINGMAN;
  p.m_Nav = 5;
  p.m_DestNav = 9;
  p.m_fJump = 1;
  p.m_Misn.m_Slot = 4;
  frames(1);
  EXPECT_EQ(p.m_Nav, 9);
  EXPECT_EQ(p.m_fJump, 0);
  EXPECT_EQ(p.m_Strat, 14) << "activated in the new bubble";
  EXPECT_EQ(p.m_Loc, 1);
  EXPECT_EQ(world->m_View, 10);
  EXPECT_EQ(world->m_JumpCountdown, 500);
  const GEO_CELL c = nav_cell(9);
  EXPECT_EQ(world->m_CentreX, c.x);
  EXPECT_EQ(world->m_CentreZ, c.z + 10);
  EXPECT_GE(p.m_X, c.x - 10);
  EXPECT_LE(p.m_X, c.x + 9);
  EXPECT_GE(p.m_Z, c.z + 4);
  EXPECT_LE(p.m_Z, c.z + 13);
  EXPECT_TRUE(called("mission_object_event 4 8 30"));
  for (auto [slot, saved] : {std::pair{HOLD, 86}, std::pair{WINGMAN, 60}}) {
    const SPACE_OBJECT& f = object(slot);
    // Left behind by the new bubble, they wait parked.
    EXPECT_EQ(f.m_Loc, 0) << slot;
    EXPECT_EQ(f.m_Strat, 13) << slot;
    EXPECT_EQ(f.m_Stage, 0) << slot;
    EXPECT_EQ(f.m_SavedStrat, saved + 1) << slot;
    EXPECT_EQ(f.m_Wait, 50) << slot;
    EXPECT_EQ(f.m_DestNav, 9) << slot;
    EXPECT_EQ(f.m_fJump, 1) << slot;
    EXPECT_EQ(f.m_Target, -1) << slot;
  }
  // The flash where the player was is local-only: the bubble it stays in
  // is left, and it goes with it.
  bool flash = false;
  for (const SPACE_OBJECT& o : world->m_Objects) flash |= o.m_Type == 67;
  EXPECT_FALSE(flash);
}

TEST_F(StrategyActions, AShipJumpingOutOfTheBubbleParksInItsSavedProgram) {
  programs({{100, "  jump_nav\n"}});
  SPACE_OBJECT& o = place(40, MARKER, 100);
  o.m_Nav = 5;
  o.m_DestNav = 200;
  o.m_SavedStrat = 46;
  frames(1);
  EXPECT_EQ(o.m_Nav, route_table[5][200]) << "one hop on the way";
  EXPECT_EQ(o.m_Loc, 0);
  EXPECT_EQ(o.m_Strat, 47);
  // A flash where it was.
  bool flash = false;
  for (const SPACE_OBJECT& f : world->m_Objects) flash |= f.m_Type == 67;
  EXPECT_TRUE(flash);
}

TEST_F(StrategyActions, ThePlayersMouseControls) {
  struct Case {
    int16_t x, y;
    uint8_t condition;  // of the controls
    float pitch, yaw, roll;
  };
  const Case cases[] = {
      {560, 240, 255, 0.0f, -0.9166667f, -0.9166667f},
      {335, 250, 255, 0.0f, 0.0f, 0.0f},
      {320, 480, 255, -0.9166667f, 0.0f, 0.0f},  // orientation 0 turns the pitch about
      {560, 240, 0, 0.0f, -0.45833334f, -0.45833334f},
  };
  programs({{2, "c:\n  player_control\n  jump @c\n"}});
  game_settings.m_ControlMethod = 0;
  game_settings.m_Orientation = 0;
  for (const Case& c : cases) {
    SPACE_OBJECT& p = place(PLAYER, MARKER, 2);
    world->m_PlayerObject = PLAYER;
    world->m_SystemCondition[2] = c.condition;
    world->m_SystemCondition[4] = 255;
    set_mouse_position(c.x, c.y);
    world->m_MouseX = c.x, world->m_MouseY = c.y;
    frames(1);
    EXPECT_FLOAT_EQ(p.m_PitchDemand, c.pitch) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(p.m_YawDemand, c.yaw) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(p.m_RollDemand, c.roll) << c.x << "," << c.y;
  }
}

// Where a sign error hides: the pointer right of centre turns the nose
// right; below it raises the nose with the orientation option on and lowers
// it with the option off, through the controls and the motion step.
TEST_F(StrategyActions, ThePointerTurnsTheNoseItsWay) {
  struct Case {
    const char* what;
    int16_t x, y;
    uint8_t orientation;
    float right, up;  // signs of the forward axis after the turn
  };
  const Case cases[] = {
      {"right of centre: the nose goes right", 560, 240, 1, 1.0f, 0.0f},
      {"left of centre: left", 80, 240, 1, -1.0f, 0.0f},
      {"below, orientation on: the nose rises", 320, 470, 1, 0.0f, 1.0f},
      {"below, orientation off: it drops", 320, 470, 0, 0.0f, -1.0f},
      {"above, orientation off: it rises", 320, 10, 0, 0.0f, 1.0f},
  };
  programs({{2, "c:\n  player_control\n  jump @c\n"}});
  game_settings.m_ControlMethod = 0;
  for (const Case& c : cases) {
    game_settings.m_Orientation = c.orientation;
    SPACE_OBJECT& p = place(PLAYER, 19, 2);
    world->m_PlayerObject = PLAYER;
    world->m_SystemCondition[2] = world->m_SystemCondition[4] = 255;
    KIT_MATRIX34& m = p.m_pActor->m_Matrix;
    kit_matrix34_identity(&m);
    p.m_PitchRate = p.m_YawRate = p.m_RollRate = 0.0f;
    for (int f = 0; f < 15; ++f) {
      set_mouse_position(c.x, c.y);
      world->m_MouseX = c.x, world->m_MouseY = c.y;  // without a mouse device the read leaves them
      frames(1);
    }
    // Forward is -Z. The roll that goes with a yaw tilts the turn, so only
    // the way asked for is checked, and that it is a clear turn.
    const float right = -m.m[2][0], up = -m.m[2][1];
    if (c.right != 0.0f) {
      EXPECT_GT(right * c.right, 0.1f) << c.what;
    }
    if (c.up != 0.0f) {
      EXPECT_GT(up * c.up, 0.1f) << c.what;
      EXPECT_NEAR(right, 0.0f, 1e-6f) << c.what;
    }
  }
}

TEST_F(StrategyActions, ThePlayersGunsFireAtMostEveryThirdFrame) {
  programs({{2, "c:\n  player_control\n  jump @c\n"}});
  game_settings.m_ControlMethod = 0;
  place(PLAYER, 19, 2);
  world->m_PlayerObject = PLAYER;
  world->m_GunsFitted = 2;
  world->m_GunEnabled[0] = world->m_GunEnabled[1] = 1;
  ship_mounts.m_Lists[MOUNT_GUNS][0] = {5, 1};
  ship_mounts.m_Lists[MOUNT_GUNS][1] = {1, 1};
  world->m_SystemCondition[2] = world->m_SystemCondition[4] = 255;
  for (int f = 0; f < 9; ++f) {
    world->m_MouseLeft = 1;
    world->m_MouseX = 320, world->m_MouseY = 240;
    run_strategies(world.get());
  }
  // The mouse read may release the button; fire was asked on the frames it held.
  const int shots = bolts_of(PLAYER);
  EXPECT_GT(shots, 0);
  EXPECT_LE(shots, 6);
  EXPECT_EQ(shots % 2, 0) << "both guns each time";
}

TEST_F(StrategyActions, AIGunsAndMissilesFollowTheRankChances) {
  programs({{100, "c:\n  fire_guns\n  fire_missile\n  yield\n  jump @c\n"}});
  SPACE_OBJECT& o = place(40, 19, 100);
  for (int k = 0; k < 8; ++k) o.m_Guns[k] = {k < 2 ? 1 : -1, 1};
  for (int k = 0; k < 8; ++k) o.m_Missiles[k] = {0, 1};
  o.m_Target = 41;
  place(41, 19, 0);
  player_state.m_Rank = 15;  // g 10: 1 in 3; m 10: 1 in 500, at most 10 missiles
  int guns = 0;
  srand15(5);
  for (int f = 0; f < 6000; ++f) {
    frames(1);
    guns += bolts_of(40, 58);
  }
  int missiles = 0;
  for (const SPACE_OBJECT& m : world->m_Objects) missiles += m.m_Type == 43 && m.m_Leader == 40 && m.m_Target == 41;
  EXPECT_NEAR(guns / 2, 2000, 150) << "two guns, 1 in 3 frames";
  EXPECT_EQ(guns % 2, 0);
  EXPECT_EQ(missiles, 8) << "eight missiles at most";
  EXPECT_EQ(o.m_MissilesFired, 8);
  // Silent guns fire nothing.
  o.m_Damage = DAMAGE_GUNS_SILENT;
  guns = 0;
  for (int f = 0; f < 300; ++f) {
    frames(1);
    guns += bolts_of(40);
  }
  EXPECT_EQ(guns, 0);
}

}  // namespace
