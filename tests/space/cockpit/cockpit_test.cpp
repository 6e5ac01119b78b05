// The cockpit on a flight of the demo data, drawn into the headless frame
// buffer: the slides' life, the panels' switches, missile fire, the hull
// condition, the range bar, the radar's blips, the countermeasure places
// and the off-screen arrow.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "space/cockpit/cockpit.h"
#include "space/flight/flight.h"
#include "space/flight/flight_state.h"
#include "space/render/changed_cells.h"
#include "tests/space/cockpit/cockpit_fixture.h"

namespace {

// The table slot that the tests use for the one other ship, usually as the player's target.
constexpr int32_t OTHER = 60;

using ves::test::CockpitTest;

TEST_F(CockpitTest, ASlideOfValue0ClosesAfter492OpenFramesAndOfValue1Never) {
  start_slide(world.get(), SLIDE_DAMAGE, 0);
  int32_t open = 0, draws = 0;
  // The limit of 2000 ends the loop if the slide never closes, so the test fails instead of
  // hanging.
  while (world->m_Slides[SLIDE_DAMAGE].m_Active && draws < 2000) {
    draw_slide(world.get(), SLIDE_DAMAGE, 250, 562, 429);
    ++draws;
    const int32_t step = world->m_Slides[SLIDE_DAMAGE].m_Step;
    // The step is read after the draw has advanced it. The other 16 of the 508 draws leave it
    // below 8 or in the closing range.
    open += step >= 8 && step < SLIDE_CLOSING;
  }
  EXPECT_EQ(open, 492);
  EXPECT_EQ(draws, 508);
  start_slide(world.get(), SLIDE_TARGET, 1);
  // This is far more than the 508 draws after which a slide of value 0 is gone.
  for (int32_t k = 0; k < 2000; ++k) draw_slide(world.get(), SLIDE_TARGET, 266, 60, 412);
  EXPECT_EQ(world->m_Slides[SLIDE_TARGET].m_Active, 1);
}

TEST_F(CockpitTest, APanelsSlideThatFinishesClosingResetsThePanelMode) {
  struct CASE {
    int32_t slide;
    uint8_t mode, after;
  };
  // A slide resets the mode only if the mode is its own panel's. In the last case the guns slide
  // closes while the missile panel is the current one, and the mode must survive.
  const CASE cases[] = {{SLIDE_MISSILES, PANEL_MISSILES, PANEL_NONE},
                        {SLIDE_GUNS, PANEL_GUNS, PANEL_NONE},
                        {SLIDE_COUNTERMEASURES, PANEL_COUNTERMEASURES, PANEL_NONE},
                        {SLIDE_GUNS, PANEL_MISSILES, PANEL_MISSILES}};
  for (const CASE& c : cases) {
    world->m_PanelMode = c.mode;
    world->m_Slides[c.slide] = {1, SLIDE_CLOSING, 0};
    // Starting right at the closing step, eight draws are enough to finish the slide.
    for (int32_t k = 0; k < 8; ++k) draw_slide(world.get(), c.slide, 266, 586, 192);
    EXPECT_EQ(world->m_Slides[c.slide].m_Active, 0) << c.slide;
    EXPECT_EQ(world->m_PanelMode, c.after) << c.slide;
  }
}

TEST_F(CockpitTest, WithOneMissileLoadedTheMissilePanelChangesNothing) {
  // Launcher 3 holds a single missile, and it is already selected and armed, so a moved selection
  // or a switched arming flag would show.
  ship_mounts.m_Lists[MOUNT_LAUNCHERS][3] = {2, 1};
  world->m_MissilesLoaded = 1;
  world->m_SelMissile = 3;
  world->m_MissileArmed[3] = 1;
  world->m_Slides[SLIDE_MISSILES] = {1, 100, 0};
  open_missile_panel(world.get());
  toggle_missile_arm(world.get());
  EXPECT_EQ(world->m_SelMissile, 3);
  EXPECT_EQ(world->m_MissileArmed[3], 1);
  // With two, H moves the selection and N switches the arming.
  ship_mounts.m_Lists[MOUNT_LAUNCHERS][6] = {4, 1};
  world->m_MissilesLoaded = 2;
  // The selection skips the empty launchers 4 and 5 and goes from 3 to 6.
  open_missile_panel(world.get());
  EXPECT_EQ(world->m_SelMissile, 6);
  toggle_missile_arm(world.get());
  EXPECT_EQ(world->m_MissileArmed[6], 1);
}

TEST_F(CockpitTest, MissilesFireOnlyAtAWholeLock) {
  place(OTHER, 100, 0, 0, -50);
  player().m_Target = OTHER;
  ship_mounts.m_Lists[MOUNT_LAUNCHERS][0] = {0, 2};
  world->m_MissilesLoaded = 2;
  world->m_MissileArmed[0] = 1;
  // Just short of a whole lock the call must leave everything alone: panel, slide, armed flag and
  // missile count.
  world->m_LockProgress = 0.99f;
  fire_missiles(world.get());
  EXPECT_EQ(world->m_PanelMode, PANEL_NONE);
  EXPECT_EQ(world->m_Slides[SLIDE_MISSILES].m_Active, 0);
  EXPECT_EQ(world->m_MissileArmed[0], 1);
  EXPECT_EQ(ship_mounts.m_Lists[MOUNT_LAUNCHERS][0].m_Count, 2);
  world->m_LockProgress = 1.0f;
  fire_missiles(world.get());
  EXPECT_EQ(world->m_PanelMode, PANEL_MISSILES) << "fire shows the missile panel";
  EXPECT_EQ(world->m_Slides[SLIDE_MISSILES].m_Active, 1);
}

// A launch that fails (the object table full) keeps the missile: its slot's
// count and armed flag and the loaded total stay.
TEST_F(CockpitTest, AFailedLaunchKeepsTheMissileLoadedAndArmed) {
  // Slots in use keep their objects and only the free ones get a filler, so the launch finds no
  // slot from FIRST_SHIP_SLOT up. The lock is whole and the missile armed, which leaves the full
  // table as the reason for the failure.
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k)
    if (object(k).m_Type <= 0) place(k, 100, 0, 0, -900);
  player().m_Target = OTHER;
  ship_mounts.m_Lists[MOUNT_LAUNCHERS][1] = {0, 2};
  world->m_MissilesLoaded = 2;
  world->m_SelMissile = 1;
  world->m_MissileArmed[1] = 1;
  world->m_LockProgress = 1.0f;
  fire_missiles(world.get());
  EXPECT_EQ(ship_mounts.m_Lists[MOUNT_LAUNCHERS][1].m_Count, 2);
  EXPECT_EQ(world->m_MissileArmed[1], 1);
  EXPECT_EQ(world->m_MissilesLoaded, 2);
}

// The armour is given in steps, each a fifth of a quadrant's full value. A quadrant counts for at
// most 5 steps, and the condition is the sum of steps * 50 / 4, cut to a whole number: {7, 6, 5,
// 9} counts as 20 and gives 250, twelve steps give 150, and a single step gives 12.5, so 12.
TEST_F(CockpitTest, TheHullConditionFollowsTheArmourQuadrants) {
  const int16_t fifth = object_type_table[player().m_Type].m_ArmourStep;
  struct CASE {
    int32_t steps[4];
    int16_t condition;
  };
  const CASE cases[] = {{{5, 5, 5, 5}, 250}, {{7, 6, 5, 9}, 250}, {{3, 3, 3, 3}, 150}, {{0, 0, 0, 1}, 12}};
  for (const CASE& c : cases) {
    for (int q = 0; q < 4; ++q) player().m_Armour[q] = int16_t(c.steps[q] * fifth);
    update_hull_condition(world.get());
    EXPECT_EQ(world->m_SystemCondition[0], c.condition) << c.steps[0];
  }
}

// The range bar's groups light down to the range step; the middle always.
TEST_F(CockpitTest, TheRangeBarLightsItsGroupsByTheRangeStep) {
  struct CASE {
    int32_t step;
    uint8_t outer, middle, centre;  // pixels 0, 10 and 30 of the bar
  };
  // Colour 145 marks a group that is out. At step 0 all three groups are lit, at step 1 the outer
  // one is out, and at step 3 the middle one is out as well.
  const CASE cases[] = {{0, 10, 11, 13}, {1, 145, 11, 13}, {3, 145, 145, 13}};
  for (const CASE& c : cases) {
    world->m_RadarStep = c.step;
    draw_cockpit(world.get());
    for (int32_t y = 445; y <= 449; ++y) {
      EXPECT_EQ(pixel(284, y), c.outer) << c.step;
      EXPECT_EQ(pixel(288, y), c.outer) << c.step;
      EXPECT_EQ(pixel(294, y), c.middle) << c.step;
      EXPECT_EQ(pixel(312, y), c.centre) << c.step;
      EXPECT_EQ(pixel(328, y), c.centre) << c.step;
      EXPECT_EQ(pixel(289, y), 0) << "the gap after the outer group";
    }
  }
}

TEST_F(CockpitTest, ABlipStraightAboveAtFullRangeSitsThirtyPixelsAboveItsStalk) {
  face_forward();
  world->m_fRadarSphere = 0;
  // Other ships are removed so that no other blip can cover the pixels checked below; the player
  // and the camera stay because the flight depends on them.
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k)
    if (k != world->m_PlayerObject && k != world->m_CameraObject) object(k).m_Type = 0;
  place(OTHER, 100, 0, world->m_RadarRange, 0);
  update_radar(world.get());
  const RADAR_BLIP& b = object(OTHER).m_Radar;
  ASSERT_EQ(b.m_fShown, 1);
  EXPECT_EQ(b.m_X, 320);
  EXPECT_EQ(b.m_Y, 367);
  // The stalk is the signed distance from the radar plane to the blip: the plane is at row 397
  // here, and 367 = 397 - 30.
  EXPECT_EQ(b.m_Stalk, -30);
  draw_cockpit(world.get());
  const uint8_t colour = object_type_table[100].m_RadarColour;
  EXPECT_EQ(pixel(320, 367), colour);
  EXPECT_EQ(pixel(320, 385), colour) << "the stalk";
  EXPECT_EQ(pixel(320, 397), colour) << "down to the plane";
  // One unit past the range is enough to drop the blip, while exactly at the range it was still
  // shown.
  place(OTHER, 100, 0, world->m_RadarRange + 1.0f, 0);
  update_radar(world.get());
  EXPECT_EQ(object(OTHER).m_Radar.m_fShown, 0) << "out of range";
}

// Eight countermeasure entries: the eighth takes the lower row's next place.
TEST_F(CockpitTest, AnEighthCountermeasureIsDrawnAtTheLowerRowsNextPlace) {
  for (int32_t k = 0; k < 7; ++k) ship_mounts.m_Lists[MOUNT_EQUIPMENT][k] = {17 + k % 5, 1};
  world->m_CountermeasuresLoaded = 7;
  world->m_SelCountermeasure = 0;
  // Step 100 lies in the slide's open stretch, so the panel is out for both draws.
  world->m_Slides[SLIDE_COUNTERMEASURES] = {1, 100, 1};
  draw_cockpit(world.get());
  // The pixel is compared with itself before and after the eighth entry is added. The selection
  // doesn't change in between, so the new entry accounts for the difference.
  const uint8_t seven = pixel(618, 320);
  ship_mounts.m_Lists[MOUNT_EQUIPMENT][7] = {19, 1};
  world->m_CountermeasuresLoaded = 8;
  draw_cockpit(world.get());
  EXPECT_NE(pixel(618, 320), seven);
}

TEST_F(CockpitTest, TheOffScreenArrowNeedsADirection) {
  face_forward();
  struct CASE {
    float x, y, z;
    bool drawn;
  };
  // With the player looking along -Z, the first two targets lie exactly behind and exactly ahead.
  // Their sideways offset is zero, so there is no way for the arrow to point. The third is behind
  // but also right and above, which gives it one.
  const CASE cases[] = {{0, 0, 200, false}, {0, 0, -200, false}, {50, 20, 100, true}};
  world->m_Slides[SLIDE_RADAR].m_Active = 0;
  // The rectangles the cockpit logs without a target; the arrow adds a line's
  // box for each of its three lines.
  model_rects.m_Count = 0;
  draw_cockpit(world.get());
  const int32_t without = model_rects.m_Count;
  for (const CASE& c : cases) {
    SPACE_OBJECT& t = place(OTHER, 100, c.x, c.y, c.z);
    // The flag is set by hand for each case, since the arrow is meant for targets outside the
    // picture and placing an object doesn't touch it.
    t.m_OnScreen = 0;
    player().m_Target = OTHER;
    // The rectangle count adds up over draws, so it starts again from zero to be comparable with
    // the count taken without a target.
    model_rects.m_Count = 0;
    draw_cockpit(world.get());
    EXPECT_EQ(model_rects.m_Count, without + (c.drawn ? 3 : 0)) << c.x << " " << c.z;
  }
}

}  // namespace
