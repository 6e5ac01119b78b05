// The flight keys, frame by frame on a world: the guards, the Backspace
// latch, the panels, radar, orbit, target in sight, target memories, the
// bomb and the jump.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "space/ai/strategies.h"
#include "space/cockpit/cockpit.h"
#include "space/controls/flight_keys.h"
#include "tests/space/world/world_fixture.h"

namespace {

constexpr int32_t CAMERA = 29, PLAYER = 30, OTHER = 40;
constexpr int32_t ALT = 56, SHIFT = 42;

// A key of a frame: held down for the frame, and pressed on its first.
struct KEY {
  int32_t m_Scan;
  bool m_fPress;
};
using FRAME = std::vector<KEY>;

class FlightKeysTest : public ves::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    flight_key_state = FLIGHT_KEY_STATE{};
    clear_keys();
    ship_mounts = SHIP_MOUNTS{};
    world->m_CameraObject = CAMERA;
    world->m_PlayerObject = PLAYER;
    place(CAMERA, TYPE_CAMERA, {0, 0, 0});
    SPACE_OBJECT& p = place(PLAYER, TYPE_FIRST_PLAYER_SHIP, {0, 0, 0});
    p.m_Strat = STRAT_PLAYER_CONTROL;
    p.m_WantedSpeed = 0.5f;
    p.m_Nav = p.m_DestNav = 5;
    for (SPACE_BAY& b : p.m_Bays) b.m_Content = -1;
    for (int16_t& t : world->m_TargetMemory) t = -1;
    world->m_FrameTime = 2;
    world->m_PanelMode = PANEL_NONE;
  }
  void TearDown() override {
    clear_keys();
    WorldTest::TearDown();
  }

  SPACE_OBJECT& place(int32_t slot, int16_t type, KIT_VECTOR3 at) {
    SPACE_OBJECT& o = object(slot);
    o.m_Type = type;
    o.m_Loc = 1;
    o.m_Nav = int16_t(player_state.m_CurrentSystem);
    o.m_Target = -1;
    o.m_pPosition[0] = at.x, o.m_pPosition[1] = at.y, o.m_pPosition[2] = at.z;
    return o;
  }
  SPACE_OBJECT& player() { return object(PLAYER); }
  // A fresh world for the next case of a table.
  void fresh() {
    TearDown();
    SetUp();
  }

  // Runs the frames: each frame's keys go down (and are pressed when new),
  // the others up.
  void frames(const std::vector<FRAME>& list, const std::function<void(int32_t)>& after = {}) {
    std::vector<int32_t> down;
    for (size_t f = 0; f < list.size(); ++f) {
      // A key let go loses its pressed latch, as the keyboard's poll does.
      for (int32_t scan : down) key_state.m_Current[scan] = key_state.m_Pressed[scan] = 0;
      down.clear();
      for (const KEY& k : list[f]) {
        key_state.m_Current[k.m_Scan] = 1;
        if (k.m_fPress) key_state.m_Pressed[k.m_Scan] = 1;
        down.push_back(k.m_Scan);
      }
      handle_flight_keys(world.get());
      if (after) after(int32_t(f));
    }
    for (int32_t scan : down) key_state.m_Current[scan] = key_state.m_Pressed[scan] = 0;
  }
  int32_t calls(const std::string& prefix) const {
    int32_t n = 0;
    for (const std::string& c : ves::placeholder_calls()) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

std::vector<FRAME> repeat(const FRAME& first, const FRAME& held, int32_t n) {
  std::vector<FRAME> list{first};
  for (int32_t k = 1; k < n; ++k) list.push_back(held);
  return list;
}

// Alt+X raises the prompt once; on later frames its guard counts down at
// both rows that share it (Alt+X, and X while its press is unread), and
// held on the prompt rises again; X within those frames matches no speed.
TEST_F(FlightKeysTest, AltXHeldRaisesThePromptOnceAndAgainWhenItsGuardRunsOut) {
  place(OTHER, 100, {0, 0, -50}).m_Speed = 0.25f;
  player().m_Target = OTHER;
  std::vector<int32_t> raised;
  frames(repeat({{ALT, true}, {SCAN_X, true}}, {{ALT, false}, {SCAN_X, false}}, 8), [&](int32_t f) {
    if (world->m_fPaused) raised.push_back(f);
    world->m_fPaused = 0;
  });
  EXPECT_EQ(raised, (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(player().m_WantedSpeed, 0.5f) << "X matched no speed";
}

TEST_F(FlightKeysTest, BackspaceHeldDropsOneCountermeasureAndBlocksTheKeysBelow) {
  world->m_CountermeasuresLoaded = 3;
  ship_mounts.m_Lists[MOUNT_EQUIPMENT][0] = {17, 3};
  // A drop is the release's call (named in the log while the weapons are
  // placeholders) or a countermeasure gone from the total.
  auto drops = [&] { return calls("release_countermeasure") + (3 - world->m_CountermeasuresLoaded); };
  frames(repeat({{14, true}, {32, true}, {18, true}}, {{14, false}, {32, false}}, 30));
  EXPECT_EQ(drops(), 1);
  EXPECT_EQ(world->m_Slides[SLIDE_DAMAGE].m_Active, 0) << "D below it did nothing";
  EXPECT_EQ(world->m_RadarStep, 0) << "nor E";
  frames({{}, {{14, true}}});
  EXPECT_EQ(drops(), 2) << "a new press drops again";
}

TEST_F(FlightKeysTest, PanelKeysSwitchTheWeaponPanels) {
  struct CASE {
    const char* name;
    std::vector<FRAME> keys;
    uint8_t mode;
    int32_t gun_step, missile_active;
  };
  const CASE cases[] = {
      {"G", {{{34, true}}}, PANEL_GUNS, 0, 0},
      {"G, G", {{{34, true}}, {}, {{34, true}}}, PANEL_NONE, SLIDE_CLOSING, 0},
      {"G, M", {{{34, true}}, {}, {{50, true}}}, PANEL_MISSILES, SLIDE_CLOSING, 1},
  };
  for (const CASE& c : cases) {
    fresh();
    frames(c.keys);
    EXPECT_EQ(world->m_PanelMode, c.mode) << c.name;
    EXPECT_EQ(world->m_Slides[SLIDE_GUNS].m_Step, c.gun_step) << c.name;
    EXPECT_EQ(world->m_Slides[SLIDE_MISSILES].m_Active, c.missile_active) << c.name;
  }
}

TEST_F(FlightKeysTest, ERunsThroughTheFourRadarRanges) {
  const float ranges[] = {512.0f, 256.0f, 128.0f, 1024.0f};
  for (float range : ranges) {
    frames({{{18, true}}});
    EXPECT_EQ(world->m_RadarRange, range);
  }
  EXPECT_EQ(world->m_RadarStep, 0);
}

TEST_F(FlightKeysTest, TheOrbitAnglesWrap) {
  struct CASE {
    int32_t scan, yaw, pitch, want_yaw, want_pitch;
  };
  const CASE cases[] = {{203, 0, 0, 355, 0}, {205, 355, 0, 0, 0}, {200, 0, 0, 0, 355}, {208, 0, 355, 0, 0}};
  for (const CASE& c : cases) {
    world->m_OrbitYaw = c.yaw;
    world->m_OrbitPitch = c.pitch;
    frames({{{c.scan, true}}});
    EXPECT_EQ(world->m_OrbitYaw, c.want_yaw) << c.scan;
    EXPECT_EQ(world->m_OrbitPitch, c.want_pitch) << c.scan;
  }
}

// The camera looks along -Z; an object's direction must lie strictly inside
// 0.2 on both axes.
TEST_F(FlightKeysTest, QTakesTheObjectInSightOnlyInTheFrontViewAndInsideTheWindow) {
  struct CASE {
    int32_t view;
    float x;  // at z -100 the direction's x is about x / 100
    int32_t target;
  };
  // At x 20.4124 the direction's x is 0.2: just inside and just outside.
  const CASE cases[] = {{0, 5.0f, OTHER}, {2, 5.0f, -1}, {0, 20.45f, -1}, {0, -20.38f, OTHER}};
  for (const CASE& c : cases) {
    fresh();
    world->m_View = c.view;
    place(OTHER, 100, {c.x, 0.0f, -100.0f});
    frames({{{16, true}}});
    EXPECT_EQ(player().m_Target, c.target) << c.view << " " << c.x;
    EXPECT_EQ(world->m_Slides[SLIDE_TARGET].m_Active, c.target != -1);
  }
}

// Key k keeps its memory in entry k - 1; key 0 is the tenth.
TEST_F(FlightKeysTest, NumberKeysStoreWithShiftAndRecall) {
  frames({{{SHIFT, true}, {4, true}}});
  EXPECT_EQ(world->m_TargetMemory[2], -1) << "Shift+3 stores even no target";
  place(OTHER, 100, {0, 0, -50});
  player().m_Target = OTHER;
  frames({{{SHIFT, true}, {11, true}}});
  EXPECT_EQ(world->m_TargetMemory[9], OTHER);
  player().m_Target = -1;
  frames({{}, {{11, true}}});
  EXPECT_EQ(player().m_Target, OTHER) << "key 0 recalls";
  EXPECT_EQ(world->m_Slides[SLIDE_TARGET].m_Active, 1);
  player().m_Target = -1;
  frames({{{4, true}}});
  EXPECT_EQ(player().m_Target, -1) << "an empty memory recalls nothing";
}

TEST_F(FlightKeysTest, ABombBlastsEveryShipWithinReachAndASecondAltSWaits) {
  world->m_Bombs = 1;
  ship_mounts.m_Lists[MOUNT_EQUIPMENT][3] = {BOMB_KIND, 1};
  // A station takes no damage, so that it stays to be looked at.
  place(OTHER, 10, {0, 0, -100});
  place(OTHER + 1, 10, {0, 0, -600});
  world->m_FrameTime = 60;
  frames({{{ALT, true}, {31, true}}});
  EXPECT_EQ(flight_key_state.m_BombCountdown, 440);
  EXPECT_EQ(ship_mounts.m_Lists[MOUNT_EQUIPMENT][3].m_Kind, -1) << "the bomb is spent";
  EXPECT_EQ(world->m_Slides[SLIDE_BOMB_ACTIVE].m_Active, 1);
  frames({{{ALT, true}, {31, true}}});
  EXPECT_EQ(flight_key_state.m_BombCountdown, 380) << "a second Alt+S does not start again";
  EXPECT_EQ(object(OTHER).m_Anger, 11200) << "the blast's damage at 100";
  EXPECT_EQ(object(OTHER + 1).m_Anger, 0) << "beyond 500";
  EXPECT_EQ(object(OTHER).m_Aggressor, PLAYER);
  EXPECT_EQ(world->m_Bombs, -1) << "the last bomb blasted once";
  frames(repeat({}, {}, 8));
  EXPECT_EQ(object(OTHER).m_Anger, 11200) << "one blast";
  EXPECT_EQ(flight_key_state.m_BombCountdown, 0);
  EXPECT_EQ(world->m_Slides[SLIDE_BOMB_ACTIVE].m_Active, 0);
}

TEST_F(FlightKeysTest, JJumpsOnlyWithoutHostilesToAnotherNavPoint) {
  struct CASE {
    int32_t hostiles;
    int16_t dest;
    int32_t view;
    int16_t strategy;
  };
  const CASE cases[] = {{1, 7, 0, STRAT_PLAYER_CONTROL}, {0, 5, 0, STRAT_PLAYER_CONTROL}, {0, 7, 10, 12}};
  for (const CASE& c : cases) {
    fresh();
    world->m_HostileCount = c.hostiles;
    player().m_DestNav = c.dest;
    player().m_Target = 3;
    frames({{{36, true}}});
    EXPECT_EQ(world->m_View, c.view) << c.hostiles << " " << c.dest;
    EXPECT_EQ(player().m_Strat, c.strategy);
    if (c.view == 10) {
      EXPECT_EQ(player().m_SavedStrat, STRAT_PLAYER_CONTROL);
      EXPECT_EQ(player().m_Wait, 20);
      EXPECT_EQ(player().m_Target, -1);
    }
  }
}

TEST_F(FlightKeysTest, ThrottleKeysStayWithinTheTypesSpeed) {
  const float max = object_type_table[TYPE_FIRST_PLAYER_SHIP].m_MaxSpeed;
  frames(repeat({{13, true}}, {{13, false}}, 100));
  EXPECT_EQ(player().m_WantedSpeed, max);
  frames(repeat({{12, true}}, {{12, false}}, 100));
  EXPECT_EQ(player().m_WantedSpeed, 0.0f);
}

TEST_F(FlightKeysTest, XMatchesTheTargetsSpeedUpToTheTypesMaximum) {
  const float max = object_type_table[TYPE_FIRST_PLAYER_SHIP].m_MaxSpeed;
  struct CASE {
    int32_t target;
    float speed, throttle;
  };
  const CASE cases[] = {{OTHER, 0.25f, 0.25f}, {OTHER, max + 1.0f, max}, {-1, 0.25f, 0.5f}};
  for (const CASE& c : cases) {
    fresh();
    place(OTHER, 100, {0, 0, -50}).m_Speed = c.speed;
    player().m_Target = int16_t(c.target);
    frames({{{SCAN_X, true}}});
    EXPECT_EQ(player().m_WantedSpeed, c.throttle) << c.target << " " << c.speed;
  }
}

// The shield makes the ship safe until 1500 ticks of charge have come back.
TEST_F(FlightKeysTest, AltWRaisesTheShieldForItsCharge) {
  world->m_ShieldDevices = -1;
  world->m_ShieldCharge = 30000;
  frames({{{ALT, true}, {17, true}}});
  EXPECT_EQ(world->m_fVulnerable, 1) << "no shield device";
  world->m_ShieldDevices = 0;
  world->m_FrameTime = 500;
  frames({{{ALT, true}, {17, true}}});
  EXPECT_EQ(world->m_fVulnerable, 0);
  EXPECT_EQ(world->m_Slides[SLIDE_SHIELD_ACTIVE].m_Active, 1);
  EXPECT_EQ(world->m_ShieldCharge, 500);
  frames(repeat({}, {}, 3));
  EXPECT_EQ(world->m_fVulnerable, 1) << "over 1500 ticks";
  EXPECT_EQ(world->m_Slides[SLIDE_SHIELD_ACTIVE].m_Active, 0);
}

// A target carrying item 14 resists; one whose flags have bit 5 never
// does. Either way the charge is spent.
TEST_F(FlightKeysTest, AltBDisablesTheTargetUnlessItResists) {
  struct CASE {
    bool resists;
    int16_t strategy;
  };
  for (const CASE& c : {CASE{true, 52}, CASE{false, 116}}) {
    fresh();
    SPACE_OBJECT& t = place(OTHER, 100, {0, 0, -50});
    t.m_Strat = 52;
    if (c.resists) t.m_Mounts[2] = {14, 1};
    else t.m_Flags = int16_t(t.m_Flags | OBJECT_DEBRIS);
    player().m_Target = OTHER;
    world->m_DisablerLevel = 1;
    world->m_DisablerCharge = 6000;
    frames({{{ALT, true}, {48, true}}});
    EXPECT_EQ(object(OTHER).m_Strat, c.strategy) << c.resists;
    EXPECT_EQ(world->m_DisablerCharge, 2) << "spent, and a frame's time back";
    EXPECT_EQ(world->m_Slides[SLIDE_DISABLER_SHOWN].m_Active, 1);
  }
}

}  // namespace
