// The test booth's steps, one table of ids, values and limits, and the five
// vertical blanks of every press, counted headless on the screen's frames.
#include "game/booth/test_booth/test_booth_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>

#include "engine/input/mouse.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "platform/os/input_state.h"
#include "tests/game/booth/booth_fixture.h"

namespace {

using namespace booth_test;

// Sixteen hotspots in one row, 20 pixels wide and 30 apart, with a button for each in the same
// order. Id 3 covers x 100 to 120, and press() aims at its middle, 20 + 30 * 3 = 110; the two
// formulas have to change together.
std::string spec_source() {
  std::string hotspots, buttons;
  for (int32_t id = 0; id < 16; ++id) {
    const std::string x0 = std::to_string(10 + 30 * id), x1 = std::to_string(30 + 30 * id);
    hotspots += "      x0=" + x0 + " y0=10 x1=" + x1 + " y1=30 id=" + std::to_string(id) + "\n";
    buttons += "      x=" + std::to_string(12 + 30 * id) + " y=12 set=0 first=44 hover=46 click=48\n";
  }
  std::string source = fixture_source();
  source.insert(source.find("  FORM MENU\n"), "  FORM SPEC\n    SHP1 shapes panel\n    TXT1 labels\n    END\n"
                                              "    HOT1 hotspots\n" + hotspots + "    END\n    BUT1 buttons\n" +
                                                  buttons + "    END\n  END\n");
  return source;
}

class TestBooth : public BoothInputTest {
 protected:
  void SetUp() override {
    BoothInputTest::SetUp();
    static const ves::tools::Bytes file = build_booth_file(spec_source());
    m_Dir->write("booth.iff", file);
    m_Player = player_state;
    // TearDown reads these back by index, so the order here and there must stay the same.
    m_Counters = {MILE, LAND, CURR, NPLA};
    open_booth();
    m_Booth->m_DirectEntry = 1;
  }
  void TearDown() override {
    player_state = m_Player;
    MILE = m_Counters[0], LAND = m_Counters[1], CURR = m_Counters[2], NPLA = m_Counters[3];
    BoothInputTest::TearDown();
  }
  static void press(int32_t id, bool down) {
    // Id 99 lands at x 2990, far to the right of the last hotspot, which ends at 480, and so
    // stands for a press on nothing.
    mouse_warp(int16_t(20 + 30 * id), 20);
    ves::os::input::set_mouse_button(0, down);
  }

  PLAYER_STATE m_Player;
  std::array<int32_t, 4> m_Counters;
};

TEST_F(TestBooth, EachIdStepsItsValueWithinItsLimits) {
  struct CASE {
    int32_t m_Id;
    int32_t* m_Value;
    int32_t m_Before, m_After;
  };
  PLAYER_STATE& p = player_state;
  // Even ids raise a value and the following odd id lowers it. The limits also pull in a value
  // that starts outside them: location 20 goes to 7 and ship type 17 to 16, although both ids step
  // upwards. Credits move by 1,000, so 500 lowered stops at 0.
  const CASE cases[] = {
      {2, &MILE, 0, 1},
      {3, &MILE, 1, 0},
      {3, &MILE, 0, 0},
      {2, &MILE, INT_MAX, INT_MAX},
      {4, &LAND, 7, 8},
      {5, &LAND, 0, 0},
      {6, &p.m_Credits, 500, 1500},
      {6, &p.m_Credits, INT_MAX - 10, INT_MAX},  // stops rather than wraps
      {7, &p.m_Credits, 500, 0},
      {7, &p.m_Credits, 2500, 1500},
      {8, &p.m_Location, 3, 4},
      {8, &p.m_Location, 7, 7},
      {8, &p.m_Location, 20, 7},
      {9, &p.m_Location, 0, 0},
      {10, &p.m_ShipType, -1, 0},  // no ship up gives type 0
      {10, &p.m_ShipType, 16, 16},  // 17 is out of reach
      {10, &p.m_ShipType, 17, 16},
      {11, &p.m_ShipType, 0, 0},   // never back to no ship
      {11, &p.m_ShipType, -1, 0},
      {12, &CURR, 100, 101},
      {12, &CURR, 233, 233},
      {13, &CURR, 0, 0},
      {14, &NPLA, 6, 7},
      {14, &NPLA, 7, 7},
      {15, &NPLA, 1, 0},
      {15, &NPLA, 0, 0},
  };
  for (const CASE& c : cases) {
    *c.m_Value = c.m_Before;
    // The action is called directly, without pointer, frame or an opened screen, so only the
    // stepping itself is tested here.
    test_booth_action(m_Booth.get(), c.m_Id);
    EXPECT_EQ(*c.m_Value, c.m_After) << "id " << c.m_Id << " from " << c.m_Before;
  }
  // Ids 1 and past 15 change nothing; 0 leaves.
  const PLAYER_STATE before = p;
  for (int32_t id : {1, 16, 99}) test_booth_action(m_Booth.get(), id);
  // The whole record is compared byte by byte, so a change to any field counts, not just to the
  // three that the table steps.
  EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0);
  EXPECT_EQ(m_Booth->m_Exit, 0);
  test_booth_action(m_Booth.get(), 0);
  EXPECT_EQ(m_Booth->m_Exit, 1);
}

TEST_F(TestBooth, EveryPressWaitsFiveVerticalBlanksAlsoAtALimit) {
  player_state.m_ShipType = 3;
  // Location 7 is already the upper limit, so id 8 has nothing to change and still has to wait;
  // CURR at 10 leaves id 12 room for a step.
  player_state.m_Location = 7;
  CURR = 10, NPLA = 2;
  open_test_booth(m_Booth.get());
  press(1, false);
  uint64_t blanks = vblanks();
  test_booth_frame(m_Booth.get());
  EXPECT_EQ(vblanks() - blanks, 0u);  // no press; audio closed, the frame waits for nothing
  for (int32_t id : {1, 8, 12, 99}) {  // nothing, a value at its limit, a step, outside every hotspot
    // The button is not released between ids, so each frame has to act on a button that is still
    // held over a new hotspot.
    press(id, true);
    blanks = vblanks();
    test_booth_frame(m_Booth.get());
    EXPECT_EQ(vblanks() - blanks, id == 99 ? 0u : 5u) << id;
  }
  EXPECT_EQ(player_state.m_Location, 7);
  // One step only: the five blanks pass within a single frame call and do not repeat the action.
  EXPECT_EQ(CURR, 11);
  press(0, true);
  blanks = vblanks();
  test_booth_frame(m_Booth.get());
  // Leaving waits like any other press, and the exit flag is set by the same frame.
  EXPECT_EQ(vblanks() - blanks, 5u);
  EXPECT_EQ(m_Booth->m_Exit, 1);
  close_test_booth(m_Booth.get());
}

}  // namespace
