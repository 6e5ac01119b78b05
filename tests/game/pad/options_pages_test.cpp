// The options, save and load pages: the rows and slots a pad point falls
// on, edges included, and when the save page offers its Save button.
#include <gtest/gtest.h>

#include <cstring>

#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"
#include "tests/game/pad/pad_fixture.h"

namespace {

using namespace pad_test;
using ves::make_id;

// Each point goes to the row test, both slot lists and the button test, because the pages use the
// same screen area: (200, 107) is options row 0, save slot 1 and load slot 0.
TEST(PadPageBoxes, PointsGiveTheirRowsSlotsAndButton) {
  struct CASE {
    const char* what;
    int32_t x, y;
    int32_t row, save_slot, load_slot;
    bool button;
  };
  // Neighbouring points pin the edges: on the load page y 107 is still slot 0 and y 108 is slot 1.
  // The strip under row 10 answers 11 down to y 316, and -1 means no hit.
  const CASE cases[] = {
      {"options row 0's top", 131, 102, 0, 0, 0, false},
      {"left of the rows", 130, 102, -1, 0, 0, false},
      {"right of the rows and slots", 400, 150, -1, -1, -1, false},
      {"row 10's last line", 379, 298, 10, 9, 9, false},
      {"the strip below row 10", 200, 316, 11, -1, -1, false},
      {"below the rows", 200, 317, -1, -1, -1, false},
      {"above every box", 200, 81, -1, -1, -1, false},
      {"save slot 0's top", 101, 82, -1, 0, -1, false},
      {"save page y 104", 200, 104, 0, 1, 0, false},
      {"load page y 107", 200, 107, 0, 1, 0, false},
      {"load page y 108", 200, 108, 0, 1, 1, false},
      {"save slot 9's bottom", 399, 310, -1, 9, 9, false},
      {"load slot 9's bottom", 399, 314, -1, -1, 9, false},
      {"the button's corners", 211, 326, -1, -1, -1, true},
      {"", 309, 347, -1, -1, -1, true},
      {"beside the button", 210, 330, -1, -1, -1, false},
      {"", 310, 330, -1, -1, -1, false},
      {"under the button", 250, 348, -1, -1, -1, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(options_row_hit(c.x, c.y), c.row);
    EXPECT_EQ(save_slot_hit(SLOTS_SAVE, c.x, c.y), c.save_slot);
    EXPECT_EQ(save_slot_hit(SLOTS_LOAD, c.x, c.y), c.load_slot);
    EXPECT_EQ(in_slot_button(c.x, c.y), c.button);
  }
}

class SlotList : public PadTest {};

TEST_F(SlotList, SavingIsAllowedForASelectedSlotWithAName) {
  load_pad(m_Pad.get());
  // The shapes are loaded from the form entered here, so this has to come first.
  pad_enter_form(m_Pad.get(), make_id("SCRN"));
  pad_load_form_shapes(m_Pad.get());
  const char* names[PAD_SAVE_SLOTS] = {"EMPTY", "empty", "", "AB", "Empty x", "x", "EMPTY", "EMPTY", "EMPTY", "Z"};
  for (int32_t i = 0; i < PAD_SAVE_SLOTS; ++i) std::strcpy(m_Pad->m_SaveNames[i], names[i]);
  struct CASE {
    int32_t mode, selected, allowed;
  };
  // Slot 1 is refused because "empty" counts as free in any case, and slot 2 because its name is
  // blank. Slot 4, "Empty x", is allowed since only the whole word marks a free slot. Load mode
  // gives 0 even for the named slot 3.
  const CASE cases[] = {{SLOTS_SAVE, -1, 0}, {SLOTS_SAVE, 0, 0}, {SLOTS_SAVE, 1, 0}, {SLOTS_SAVE, 2, 0},
                        {SLOTS_SAVE, 3, 1},  {SLOTS_SAVE, 4, 1}, {SLOTS_LOAD, 3, 0}, {SLOTS_LOAD, 0, 0}};
  for (const CASE& c : cases) {
    // 7 is neither answer, so a draw that left the field alone would fail instead of passing on
    // the previous case's value.
    m_Pad->m_SaveAllowed = 7;
    draw_save_slots(m_Pad.get(), &m_Pad->m_BackCanvas, c.mode, c.selected);
    EXPECT_EQ(m_Pad->m_SaveAllowed, c.allowed) << c.mode << " " << c.selected;
  }
  // Undone in reverse order of the set-up: shapes, form, then the pad.
  pad_free_form_shapes(m_Pad.get());
  m_Pad->m_File.iff_leave_form();
  unload_pad(m_Pad.get());
}

}  // namespace
