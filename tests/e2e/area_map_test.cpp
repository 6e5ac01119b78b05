// The area map as a player meets it: the plaza's port map builds up the
// spaceport's map with the places the player knows, the port bar absent
// until it has been visited; a double click on the bar takes the player
// there. The moon's film ends in the base's map, whose ring takes the
// player to the base.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

// A click at (x, y) on a scene: the pointer first into the bottom right
// corner, where the screen stops it, so that the move is the same from
// anywhere.
Script& scene_click(Script& s, int ms, int x, int y) {
  return s.at(ms, "mouse move 1000 1000")
      .at(ms + 20, "mouse move " + std::to_string(x - 639) + " " + std::to_string(y - 479))
      .at(ms + 100, "mouse down 0")
      .at(ms + 150, "mouse up 0");
}

// The map puts the pointer at (320, 300) when it opens.
const char* const MAP_TO_RING = "mouse move 204 30";  // (524, 330)
const char* const MAP_TO_BAR = "mouse move 120 -27";  // (440, 273): the bar's point

TEST(AreaMap, ThePortMapShowsTheKnownPlacesAndTakesThePlayerToTheBar) {
  Install install;
  Script s;
  scene_click(s, 8000, 380, 315);  // the port map on the hall's wall
  s.shot(11200, "building").shot(12600, "map").click(12700, MAP_TO_RING);
  scene_click(s, 16000, 85, 412);   // the bar's door: the bar is known now
  scene_click(s, 17600, 590, 250);  // the way out to the plaza
  scene_click(s, 19200, 380, 315);
  s.shot(23800, "map_bar")
      .at(23900, MAP_TO_BAR)
      .at(24000, "mouse down 0").at(24050, "mouse up 0")
      .at(24100, "mouse down 0").at(24150, "mouse up 0")
      .shot(26500, "bar")
      .at(26600, "close");
  const Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* shot : {"building", "map", "map_bar", "bar"}) {
    SCOPED_TRACE(shot);
    ASSERT_TRUE(r.has_shot(shot));
    EXPECT_EQ(check_golden_picture(std::string("area_map_") + shot + ".png", r.shots / (std::string(shot) + ".png")),
              "");
  }
}

}  // namespace
