// The hit test and the button step on the fixture's COMM panel: hotspot 0 is
// (10, 10)-(20, 20) and hotspot 1 (30, 10)-(40, 20), bounds exclusive; both
// buttons run first 44, hover 46, click 48.
#include <gtest/gtest.h>

#include "engine/memory/memory.h"
#include "game/booth/booth_terminal.h"
#include "game/booth/panel/panel_records.h"
#include "tests/game/booth/booth_fixture.h"

namespace {

// Reads the COMM panel's hotspots and buttons from the file without loading the booth's assets,
// then closes it; the records stay in the booth object. Each find_booth_chunk must come right
// before its read, which works on the chunk just found. As m_Loaded stays false, TearDown releases
// nothing, and a test that loads a set frees it itself.
class BoothButtons : public booth_test::BoothTest {
 protected:
  void SetUp() override {
    BoothTest::SetUp();
    open_booth(false);
    enter_booth_form(m_Booth.get(), ves::make_id("COMM"));
    find_booth_chunk(m_Booth.get(), ves::make_id("HOT1"));
    read_panel_hotspots(m_Booth.get());
    find_booth_chunk(m_Booth.get(), ves::make_id("BUT1"));
    read_panel_buttons(m_Booth.get());
    m_Booth->m_BoothFile.iff_close();
  }
  // Plays one frame with the given pointer and button, and returns the id of the hotspot under the
  // pointer, or -1 when there is none.
  int32_t frame(int16_t x, int16_t y, int16_t pressed) {
    m_Booth->m_Input.m_MouseX = x;
    m_Booth->m_Input.m_MouseY = y;
    m_Booth->m_Input.m_Pressed = pressed;
    return update_booth_buttons(m_Booth.get());
  }
};

TEST_F(BoothButtons, AnEdgeIsOutside) {
  struct CASE {
    int16_t x, y;
    int32_t id;
  };
  const CASE cases[] = {
      {15, 15, 0}, {11, 11, 0}, {19, 19, 0},  {10, 15, -1}, {20, 15, -1}, {15, 10, -1},
      {15, 20, -1}, {35, 15, 1}, {25, 15, -1}, {39, 19, 1},  {40, 19, -1}, {0, 0, -1},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(frame(c.x, c.y, 0), c.id) << c.x << ", " << c.y;
    // In the fixture the ids equal the table indices, so one expected number serves both
    // functions; the next test tells them apart.
    EXPECT_EQ(find_hotspot_index(m_Booth.get(), c.x, c.y), c.id) << c.x << ", " << c.y;
  }
}

TEST_F(BoothButtons, TheFirstHotspotInTableOrderWins) {
  // Overlapping boxes whose ids are not their indices: the index and the id
  // of the first one that contains the point.
  m_Booth->m_Hotspots[0] = {0, 0, 100, 100, 7, -1};
  // Both boxes contain (10, 10). The first wins with index 0 and id 7; once it is moved away to
  // 60-100, the second answers with index 1 and id 3.
  m_Booth->m_Hotspots[1] = {0, 0, 50, 50, 3, -1};
  EXPECT_EQ(find_hotspot_index(m_Booth.get(), 10, 10), 0);
  EXPECT_EQ(frame(10, 10, 0), 7);
  m_Booth->m_Hotspots[0] = {60, 60, 100, 100, 7, -1};
  EXPECT_EQ(find_hotspot_index(m_Booth.get(), 10, 10), 1);
  EXPECT_EQ(frame(10, 10, 0), 3);
}

// The steps are one continuous run: each starts from the frames the step before left, so a row
// cannot be moved or removed alone. A press on a resting button jumps from 44 straight to 48,
// while from the hover frame it passes through 47. Letting go over the button returns from 48 to
// 46 at once, but leaving it falls one frame at a time. Both buttons move in the same call, so
// button 0 keeps falling while button 1 is pressed.
TEST_F(BoothButtons, HoverRisesAPressJumpsToTheClickAndLeavingFallsAFrameAFrame) {
  struct STEP {
    const char* what;
    int16_t x, y, pressed;
    int32_t id, current0, current1;
  };
  const STEP steps[] = {
      {"both at rest", 0, 0, 0, -1, 44, 44},
      {"hover rises a frame", 15, 15, 0, 0, 45, 44},
      {"to the hover frame", 15, 15, 0, 0, 46, 44},
      {"and stays there", 15, 15, 0, 0, 46, 44},
      {"pressed from the hover frame: on toward the click", 15, 15, 1, 0, 47, 44},
      {"the click frame", 15, 15, 1, 0, 48, 44},
      {"held on the click frame", 15, 15, 1, 0, 48, 44},
      {"left: a frame a frame", 0, 0, 0, -1, 47, 44},
      {"pressed on button 1 at rest: its click frame at once", 35, 15, 1, 1, 46, 48},
      {"released over it: back to the hover frame at once", 35, 15, 0, 1, 45, 46},
      {"a press outside every hotspot", 0, 0, 1, -1, 44, 45},
      {"falling to the first frame", 0, 0, 0, -1, 44, 44},
  };
  for (const STEP& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(frame(s.x, s.y, s.pressed), s.id);
    EXPECT_EQ(m_Booth->m_Buttons[0].m_Current, s.current0);
    EXPECT_EQ(m_Booth->m_Buttons[1].m_Current, s.current1);
    // The update also sets m_Shown, the frame that draw_booth_buttons reads, so it must follow
    // m_Current in every step.
    EXPECT_EQ(m_Booth->m_Buttons[0].m_Shown, s.current0);
    EXPECT_EQ(m_Booth->m_Buttons[1].m_Shown, s.current1);
  }
}

TEST_F(BoothButtons, ButtonsDrawTheirShownFrameFromTheirSet) {
  m_Booth->m_pSetA = nullptr;  // set 0: button 0 draws nothing without a set
  // SetUp closed the file, so it is opened again to load the shape set; the button records read
  // earlier are kept.
  open_booth(false);
  enter_booth_form(m_Booth.get(), ves::make_id("COMM"));
  m_Booth->m_pSetB = load_booth_shapes(m_Booth.get(), ves::make_id("SHP1"));
  m_Booth->m_Buttons[1].m_Shown = 47;
  draw_booth_buttons(m_Booth.get());
  EXPECT_EQ(screen_at(12, 12), 0);
  EXPECT_EQ(screen_at(32, 12), 47);
  m_Booth->m_Buttons[1].m_Shown = -1;  // not drawn
  // The pixel at (32, 12) still holds 47 from the first draw, so the button is moved to a clean
  // spot where a wrong draw would show.
  m_Booth->m_Buttons[1].m_X = 50;
  draw_booth_buttons(m_Booth.get());
  EXPECT_EQ(screen_at(50, 12), 0);
  // The set was loaded by the test itself and TearDown releases nothing here, so without this the
  // block count would fail.
  mem_free(m_Booth->m_pSetB);
  m_Booth->m_BoothFile.iff_close();
}

}  // namespace
