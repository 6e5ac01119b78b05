// Four ships flying together for 600 frames, their positions every 60th
// frame against a golden table: a leader on a slow turn, a wingman holding
// station off its right side, a pursuer leading it as gun aiming does and a
// second pursuer drifting after the first. A changed matrix order, rotation
// sign or truncation of the angles moves them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "space/motion/motion.h"
#include "tests/space/world/world_fixture.h"

namespace {

using ves::test::WorldTest;

const std::string golden_path = std::string(VES_SOURCE_DIR) + "/tests/space/motion/golden/formation.txt";

class FormationTest : public WorldTest {};

TEST_F(FormationTest, FourShipsKeepTheirGoldenPaths) {
  player_state.m_Rank = 1;  // agility 0.8 with the pilots' skill of 10
  const int32_t leader = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
  const int32_t wing = create_space_object(world.get(), 91, -1, 0, leader, 30, 5, 20);
  const int32_t chaser = create_space_object(world.get(), 90, -1, 0, -1, -80, -20, 150);
  const int32_t second = create_space_object(world.get(), 92, -1, 0, -1, 60, 40, 200);
  const int32_t ships[4] = {leader, wing, chaser, second};
  ASSERT_GE(second, 0);

  std::ostringstream out;
  out.precision(4);
  out << std::fixed;
  for (int32_t frame = 1; frame <= 600; ++frame) {
    world->m_FrameTime = 1 + (frame % 3 == 0);  // a headless frame is 1 or 2 ticks
    SPACE_OBJECT& l = object(leader);
    l.m_WantedSpeed = 0.8f;
    l.m_YawDemand = frame < 300 ? 0.3f : -0.2f;
    l.m_PitchDemand = 0.1f;
    l.m_RollDemand = frame < 200 ? 0.2f : 0.0f;
    approach_speed(world.get(), wing, leader, 1.0f, 0, {20, 0, 0});
    steer_toward(world.get(), wing, leader, 1.0f, 0, {20, 0, 0});
    const float lead = lead_distance(world.get(), chaser, leader, 1.0f);
    steer_toward(world.get(), chaser, leader, 4.0f, 0, {0, 0, lead});
    approach_speed(world.get(), chaser, leader, 4.0f, 0, {0, 0, lead});
    steer_toward(world.get(), second, chaser, 1.0f, 0);
    approach_speed(world.get(), second, chaser, 1.0f, 0);
    drift_toward(world.get(), second, chaser, 1.0f, {0, 15, 0});
    for (int32_t s : ships) move_space_object(world.get(), s);
    if (frame % 60 == 0) {
      out << frame;
      for (int32_t s : ships)
        for (int i = 0; i < 3; ++i) out << ' ' << object(s).m_pPosition[i];
      out << '\n';
    }
  }

  const char* update = std::getenv("VESSARION_UPDATE_GOLDEN");
  if (update && std::strcmp(update, "1") == 0) {
    std::ofstream(golden_path) << out.str();
    return;
  }
  std::ifstream in(golden_path);
  ASSERT_TRUE(in) << "no golden " << golden_path << " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  std::istringstream got(out.str());
  int32_t rows = 0;
  for (std::string want_line, got_line; std::getline(in, want_line);) {
    ASSERT_TRUE(std::getline(got, got_line));
    std::istringstream w(want_line), g(got_line);
    int32_t wf = 0, gf = 0;
    w >> wf;
    g >> gf;
    ASSERT_EQ(wf, gf);
    for (int v = 0; v < 12; ++v) {
      float a = 0, b = 0;
      w >> a;
      g >> b;
      EXPECT_NEAR(b, a, 2e-3f) << "frame " << wf << " ship " << v / 3 << " axis " << v % 3;
    }
    ++rows;
  }
  EXPECT_EQ(rows, 10);
}

}  // namespace
