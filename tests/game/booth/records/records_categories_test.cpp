// The public records' rules: the row a click on the title list names, each
// entry's animation, and the story entries that act once.
#include "game/booth/records/records_categories.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/booth/records/records_screen.h"
#include "game/state/game_state.h"

namespace {

TEST(Records, AClickOnTheListNamesTheRowOfItsFormula) {
  struct CASE {
    int32_t top, mouse_y, row;
  };
  // Rows are 16 pixels from y 65, two rows above the list's first.
  const CASE cases[] = {{0, 116, 1}, {0, 100, 0}, {0, 132, 2}, {0, 179, 5}, {3, 116, 4}, {0, 96, -1}};
  for (const CASE& c : cases) EXPECT_EQ(records_row_at(c.top, c.mouse_y), c.row) << c.top << " " << c.mouse_y;
}

TEST(Records, EachEntryAnimatesFromItsSet) {
  struct CASE {
    int32_t k, i, first;
  };
  // Set 6 for (0, 0): 63 + 15 x 6; category 2 always 198-212; sets of the
  // last entries of categories 1 and 3.
  const CASE cases[] = {{0, 0, 153}, {0, 2, 63}, {0, 3, 198}, {2, 0, 198}, {2, 84, 198}, {1, 26, 78}, {3, 17, 183}};
  for (const CASE& c : cases) EXPECT_EQ(records_animation_base(c.k, c.i), c.first) << c.k << " " << c.i;
}

TEST(Records, AStoryEntryActsOnceThroughItsGuard) {
  std::memset(gameflow_flags, 0, sizeof gameflow_flags);
  gamevars[RECORDS_STORY_GAMEVAR] = -1;
  EXPECT_TRUE(read_story_entry(0, 28));
  EXPECT_TRUE(test_gameflow_flag(482));
  EXPECT_TRUE(test_gameflow_flag(364));
  EXPECT_EQ(gamevars[RECORDS_STORY_GAMEVAR], 4);
  // Once: with its guard set nothing changes again.
  gamevars[RECORDS_STORY_GAMEVAR] = 9;
  set_gameflow_flag(364, 0);
  EXPECT_FALSE(read_story_entry(0, 28));
  EXPECT_FALSE(test_gameflow_flag(364));
  EXPECT_EQ(gamevars[RECORDS_STORY_GAMEVAR], 9);
  // Companies 62 lists two wanted entries (flags 393 and 388).
  EXPECT_TRUE(read_story_entry(2, 62));
  EXPECT_TRUE(test_gameflow_flag(393) && test_gameflow_flag(388) && test_gameflow_flag(481));
  EXPECT_EQ(gamevars[RECORDS_STORY_GAMEVAR], 3);
  // An entry outside the table does nothing.
  EXPECT_FALSE(read_story_entry(3, 0));
}

}  // namespace
