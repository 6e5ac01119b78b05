// The star field's edge, the sun's flare (its pixel, its ten points, the
// graphic detail switch), the planet warning and damage bands and the timed
// landing.
#include "space/backdrop/backdrop.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/gfx/canvas.h"
#include "space/flight/flight.h"
#include "space/flight/flight_state.h"
#include "space/render/changed_cells.h"
#include "tests/space/flight/flight_fixture.h"

namespace {

using ves::test::FlightTest;

// Converts a pixel offset from the screen's centre into a sideways distance at depth 1: an offset
// of 80.5 pixels is x = 80.5 / FOCAL at z = -1.
constexpr float FOCAL = 461.0357f;

class Backdrop : public FlightTest {
 protected:
  // The identity matrix lines the camera up with the world axes, so the tests can write star and
  // dust positions directly as camera coordinates, with -Z ahead. Clearing the frame buffer and
  // the dirty lists lets them count what a single draw adds.
  void SetUp() override {
    FlightTest::SetUp();
    set_up_flight(world.get());
    kit_matrix34_identity(&object(world->m_CameraObject).m_pActor->m_Matrix);
    std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    reset_dirty_lists();
  }
  // The flight is torn down first because it still needs the world that the base fixture holds.
  void TearDown() override {
    tear_down_flight(world.get());
    FlightTest::TearDown();
  }
  // Every star behind the camera but star 1, a pixel star straight ahead
  // whose projection falls at the screen offset (dx, dy).
  void one_star(float dx, float dy) {
    // A positive z is behind a camera that looks along -Z, so these stars can't add pixels or
    // points to the counts.
    for (int32_t i = 0; i < STAR_COUNT; ++i) world->m_pStars[i] = {0.0f, 0.0f, 512.0f, 210, -1};
    // The y is negated because screen rows grow downward while the camera's Y points up, so a
    // positive dy lands below the centre.
    world->m_pStars[1] = {dx / FOCAL, -dy / FOCAL, -1.0f, 211, -1};
  }
  // Shields and armour are summed together, so damage shows as the same drop whichever of the two
  // takes it.
  int32_t total_protection() {
    int32_t sum = 0;
    for (int f = 0; f < 4; ++f) sum += player().m_Shields[f] + player().m_Armour[f];
    return sum;
  }
};

TEST_F(Backdrop, APixelStarOnTheScreensEdgeIsNotDrawn) {
  struct Case {
    float dx;
    int32_t column;
    bool drawn;
  };
  // Half a pixel in from the edge keeps the projection clear of rounding.
  const Case cases[] = {{-320.5f, 0, false}, {-319.5f, 1, true}, {319.5f, 639, true}};
  for (const Case& c : cases) {
    std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    one_star(c.dx, 0.5f);
    // The point list keeps growing from case to case, so only the difference across the draw
    // counts.
    const int32_t points = dirty_points.m_Count;
    draw_starfield(world.get());
    EXPECT_EQ(screen_rows[240][c.column] == 211, c.drawn) << c.dx;
    EXPECT_EQ(dirty_points.m_Count - points, c.drawn ? 1 : 0) << c.dx;
  }
}

TEST_F(Backdrop, TheSunIsAFlarePointWhereItIsSeen) {
  for (int32_t i = 1; i < STAR_COUNT; ++i) world->m_pStars[i] = {0.0f, 0.0f, 512.0f, 210, -1};
  // Star 0 is the sun. It projects 80.5 right of the centre and 60.5 below it, and the flare point
  // keeps these as whole offsets from the centre, not as screen coordinates.
  world->m_pStars[0] = {80.5f / FOCAL, -60.5f / FOCAL, -1.0f, SUN_COLOUR, SUN_SHAPE};
  world->m_FlareCount = 0;
  draw_starfield(world.get());
  ASSERT_EQ(world->m_FlareCount, 1);
  EXPECT_EQ(world->m_Flares[0][0], 80);
  EXPECT_EQ(world->m_Flares[0][1], 60);
}

TEST_F(Backdrop, TheFlareDrawsItsSixRingsOnlyOverTheSunsPixelWithGraphicDetail) {
  struct Case {
    bool detail;
    uint8_t pixel;  // at the sun's point
    int32_t rings;
  };
  const Case cases[] = {{true, SUN_COLOUR, 6}, {false, SUN_COLOUR, 0}, {true, 17, 0}};
  for (const Case& c : cases) {
    game_settings.m_GraphicDetail = c.detail;
    world->m_FlareCount = 0;
    add_flare_source(world.get(), 400, 300);
    // The point (400, 300) is stored as (80, 60). If the flare looked up its pixel by the stored
    // offset, it would find the sun's colour in row 60 and wrongly draw rings in the third case,
    // where the real pixel is 17.
    std::memset(FRAME_BUFFER, SUN_COLOUR, size_t(SCREEN_WIDTH) * 100);  // the rows the stored offset names
    screen_rows[300][400] = c.pixel;
    draw_log.m_Count = 0;
    draw_lens_flare(world.get());
    EXPECT_EQ(draw_log.m_Count, c.rings) << c.detail << " " << int(c.pixel);
  }
}

TEST_F(Backdrop, TenFlarePointsAFrameAndNoneAtTheOrigin) {
  world->m_FlareCount = 0;
  add_flare_source(world.get(), 0, 0);
  EXPECT_EQ(world->m_FlareCount, 0);
  // The tenth point, (100, 5), is the last one kept, as (-220, -235). The eleventh is dropped
  // without overwriting an earlier one.
  for (int32_t i = 1; i <= 11; ++i) add_flare_source(world.get(), 10 * i, 5);
  ASSERT_EQ(world->m_FlareCount, 10);
  EXPECT_EQ(world->m_Flares[9][0], 100 - 320);
  EXPECT_EQ(world->m_Flares[9][1], 5 - 240);
}

// Both ends of the warning band are excluded, as is the damage limit: exactly 13, 15 and 10 do
// nothing.
TEST_F(Backdrop, APlanetWarnsBetweenThirteenAndFifteenAndHurtsBelowTen) {
  struct Case {
    float distance;
    bool warns;
    bool hurts;
  };
  const Case cases[] = {{13.0f, false, false}, {15.0f, false, false}, {14.0f, true, false},
                        {10.0f, false, false}, {9.9f, false, true}};
  game_settings.m_GlobalSound = 1;
  for (const Case& c : cases) {
    world->m_ArrivalMode = 0;
    world->m_Cooldown[3] = 0;
    world->m_PlanetDistance = c.distance;
    ves::clear_placeholder_calls();
    const int32_t before = total_protection();
    update_backdrop(world.get());
    const int32_t after_one = total_protection();
    // The second update shows that damage recurs each frame, while a cooldown of 120 set by a
    // warning is still 120 afterwards.
    update_backdrop(world.get());
    EXPECT_EQ(world->m_Cooldown[3], c.warns ? 120 : 0) << c.distance;
    bool spoken = false;
    // The spaces around 349 make it match as a whole argument, not as part of a longer number.
    for (const std::string& call : ves::placeholder_calls()) spoken |= call.find("play_speech") == 0 && call.find(" 349 ") != std::string::npos;
    EXPECT_EQ(spoken, c.warns) << c.distance;
    // The 150 are shared by the four facings.
    EXPECT_EQ(before - after_one, c.hurts ? 4 * (150 / 4) : 0) << c.distance;
    // Whole-number division gives each facing 150 / 4 = 37, so a frame costs 148 in total and the
    // remaining 2 are lost.
    EXPECT_EQ(after_one - total_protection(), c.hurts ? 4 * (150 / 4) : 0) << "every frame, " << c.distance;
  }
}

TEST_F(Backdrop, ALandingEndsAtTheNearestPlanetAfterItsDelay) {
  world->m_ArrivalMode = 1;
  world->m_ArrivalDelay = 100;
  world->m_NearestPlanet = 5;
  // Outside a landing this distance is below 10 and would hurt.
  world->m_PlanetDistance = 5.0f;  // no damage while landing
  const int32_t before = total_protection();
  // Ninety-nine updates leave the end code at -1; the hundredth uses up the delay and sets it to
  // the planet's number.
  for (int32_t frame = 1; frame < 100; ++frame) update_backdrop(world.get());
  EXPECT_EQ(world->m_EndCode, -1);
  update_backdrop(world.get());
  EXPECT_EQ(world->m_EndCode, 5);
  EXPECT_EQ(total_protection(), before);
}

TEST_F(Backdrop, TheBackdropPlanetsSitAtAThirtySecondOfTheirOffsetAndTheStarsOnTheirSphere) {
  // This puts the planet 10 cells along X and -4 along Z from the centre. At 16 units a cell that
  // is (160, 0, -64); less the camera's (32, 64, 0) and divided by 32 it becomes (4, -2, -2).
  world->m_CentreX = world->m_Backdrop[2].m_Cell[0] - 10;
  world->m_CentreY = world->m_Backdrop[2].m_Cell[1];
  world->m_CentreZ = world->m_Backdrop[2].m_Cell[2] + 4;
  float* camera = object(world->m_CameraObject).m_pPosition;
  camera[0] = 32.0f, camera[1] = 64.0f, camera[2] = 0.0f;
  update_backdrop(world.get());
  const float* p = world->m_Backdrop[2].m_pPosition;
  EXPECT_FLOAT_EQ(p[0], (160.0f - 32.0f) / 32.0f);
  EXPECT_FLOAT_EQ(p[1], -64.0f / 32.0f);
  EXPECT_FLOAT_EQ(p[2], -64.0f / 32.0f);
  EXPECT_EQ(world->m_Backdrop[2].m_Number, 3);
  EXPECT_EQ(world->m_Backdrop[2].m_pActor->m_Kind, KIT_ACTOR_NONE) << "hidden until local space shows it";
  EXPECT_EQ(world->m_pStars[0].m_Shape, SUN_SHAPE);
  for (int32_t i = 1; i < STAR_COUNT; ++i) {
    const STAR& s = world->m_pStars[i];
    // The squared length is compared, so the radius is 512 times the root of 3. The tolerance of 8
    // is tiny beside 786432 and only absorbs float rounding.
    EXPECT_NEAR(s.m_X * s.m_X + s.m_Y * s.m_Y + s.m_Z * s.m_Z, 3.0f * 512.0f * 512.0f, 8.0f) << i;
    EXPECT_TRUE(s.m_Colour >= 207 && s.m_Colour <= 222) << i;
  }
}

TEST_F(Backdrop, DustIsDrawnOnlyAheadWithinItsConeAndLogsEveryPixel) {
  for (int32_t i = 0; i < DUST_COUNT; ++i) world->m_pDust[i] = {0.0f, 0.0f, 20.0f, 0.0f};
  world->m_pDust[0] = {1.0f, 1.0f, -4.0f, 0.0f};  // 4 ahead: the nearest shade, four pixels
  const int32_t points = dirty_points.m_Count;
  // At depth 4 the offset is 461.0357 / 4, cut to 115, so the speck's first pixel is column 435,
  // row 125.
  draw_space_dust(world.get());
  // The copies 32 and 64 farther ahead are drawn too, dimmer.
  const int32_t sx = 320 + int32_t(FOCAL * 1.0f / 4.0f), sy = 240 - int32_t(FOCAL * 1.0f / 4.0f);
  EXPECT_EQ(screen_rows[sy][sx], 207);
  EXPECT_EQ(screen_rows[sy + 1][sx + 1], 207);
  EXPECT_EQ(screen_rows[sy][sx + 1], 207);
  int32_t drawn = 0;
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
    for (int32_t x = 0; x < SCREEN_WIDTH; ++x) drawn += screen_rows[y][x] != 0;
  // Specks can share a pixel, so the log may hold more points than there are lit pixels; fewer
  // would mean that a pixel was drawn without being logged.
  EXPECT_GE(dirty_points.m_Count - points, drawn);
}

}  // namespace
