// The booth entries as a scene script calls them, on the fixture's booth.iff
// with the pointer and a click given through the input devices: each runs
// the whole visit, leaves the booth on a click on hotspot 0 and gives every
// block back.
#include "game/booth/booth_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "platform/os/input_state.h"
#include "tests/game/booth/booth_fixture.h"

namespace {

using namespace booth_test;
namespace os_input = ves::os::input;

class BoothEntries : public BoothInputTest {
 protected:
  void SetUp() override {
    BoothInputTest::SetUp();
    ves::clear_placeholder_calls();
    player_state.m_ShipType = 3;
  }
  void TearDown() override {
    EXPECT_EQ(m_Booth->m_BoothFile.m_fOpen, 0);
    player_state.m_ShipType = NO_SHIP;
    BoothInputTest::TearDown();
  }
  // The booth warps the pointer to (320, 300); the motion given here moves
  // it onto hotspot 0 of the fixture's COMM panel at its first read, with
  // the left button down.
  static void click_leave_at_first_frame() {
    os_input::add_mouse_motion(15 - 320, 15 - 300);
    os_input::set_mouse_button(0, true);
  }
};

TEST_F(BoothEntries, DirectEntriesFadeInAndOutOfThePanel) {
  // The repair and equipment screens' direct entries: the end-to-end tests.
  for (auto entry : {booth_commodities}) {
    click_leave_at_first_frame();
    const uint64_t p = presents();
    entry(m_Booth.get());
    EXPECT_GT(presents() - p, 0u);
    EXPECT_EQ(m_Booth->m_DirectEntry, 1);
    // A direct entry closes to a black screen and plays the logo's closing.
    EXPECT_EQ(screen_at(40, 25), 63);
    EXPECT_EQ(screen_at(160, 0), 0);
  }
}

TEST_F(BoothEntries, TheTerminalWithAndWithoutAnimatedTransitions) {
  for (uint8_t animated : {1, 0}) {
    SCOPED_TRACE(int(animated));
    game_settings.m_AnimTrans = animated;
    // Page 12's leave entry at (300, 200), clicked at the first frame.
    os_input::add_mouse_motion(300 - 320, 200 - 300);
    os_input::set_mouse_button(0, true);
    booth_main(m_Booth.get());
    EXPECT_EQ(m_Booth->m_DirectEntry, 0);
    if (animated) {
      EXPECT_EQ(screen_at(40, 25), 63);  // the closing animation's last frame
    } else {
      // The menu's wipe ends on the background tile.
      EXPECT_EQ(screen_at(160, 0), MENU_COLOUR + 8);
    }
  }
}

TEST_F(BoothEntries, WithoutAShipRepairAndEquipmentDoNothing) {
  player_state.m_ShipType = NO_SHIP;
  // Not even open booth.iff: without it an open would end the program.
  std::filesystem::remove(m_Dir->file("booth.iff"));
  const uint64_t p = presents();
  booth_repair(m_Booth.get());
  booth_equipment(m_Booth.get());
  EXPECT_EQ(presents(), p);
  EXPECT_TRUE(ves::placeholder_calls().empty());
}

}  // namespace
