// The menu's own rules: entry boxes, the entry marked when a page opens, the
// marker's slide between pages, the columns' glow, and the dispatch of each
// result to its screen and back to its page.
#include "game/booth/booth_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace {

TEST(BoothMenu, AnEntryIsAnEightyPixelBoxAroundItsCentre) {
  const BOOTH_HOTSPOT h = menu_entry_hotspot({100, 200, 1, -1});
  EXPECT_EQ(h.m_X0, 60);
  EXPECT_EQ(h.m_Y0, 160);
  EXPECT_EQ(h.m_X1, 140);
  EXPECT_EQ(h.m_Y1, 240);
  EXPECT_EQ(h.m_Id, 1);
  EXPECT_EQ(h.m_Link, -1);
}

TEST(BoothMenu, TheEntryMarkedWhenAPageOpens) {
  // Ids in page order: 13, 6, 0, 6 (a repeated id marks its last entry).
  BOOTH_HOTSPOT page[4];
  const int32_t ids[] = {13, 6, 0, 6};
  for (int32_t k = 0; k < 4; ++k) page[k].m_Id = ids[k];
  struct CASE {
    int32_t page, previous, selected;
  } cases[] = {
      {MENU_PAGE_MAIN, 0, -1},          // just entered, even with an id-0 entry
      {MENU_PAGE_MAIN, 6, 3},           // back from the exchange
      {MENU_PAGE_MAIN, 13, 0},          // back from the ship page
      {MENU_PAGE_MAIN, 4, -1},          // no entry of that id
      {MENU_PAGE_SHIPS, MENU_PAGE_MAIN, 0},
      {MENU_PAGE_RECORDS, MENU_PAGE_MAIN, 0},
      {MENU_PAGE_SHIPS, 6, 3},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(menu_selected_entry(page, 4, c.page, c.previous), c.selected) << c.page << " " << c.previous;
}

TEST(BoothMenu, TheMarkerSlidesBetweenTheEntriesThatChangePages) {
  struct CASE {
    int32_t id, page, a, b;
  } cases[] = {
      {12, MENU_PAGE_SHIPS, 108, 64}, {12, MENU_PAGE_RECORDS, 80, 320}, {12, MENU_PAGE_MAIN, 80, 320},
      {13, MENU_PAGE_MAIN, 64, 108},  {14, MENU_PAGE_MAIN, 320, 80},
  };
  for (const CASE& c : cases) {
    int32_t a = 0, b = 0;
    menu_slide_ends(c.id, c.page, &a, &b);
    EXPECT_EQ(a, c.a) << c.id << " from " << c.page;
    EXPECT_EQ(b, c.b) << c.id << " from " << c.page;
  }
}

TEST(BoothMenu, ColumnsGlowUnderThePointerAndFadeAfter) {
  MENU_COLUMN columns[MENU_COLUMN_COUNT];
  int32_t images[MENU_COLUMN_COUNT];
  // Over column 1 its target climbs 2 a frame, less the fall of 1, to 7;
  // each change shows the image of the level reached, then nothing changes.
  std::vector<int32_t> shown;
  for (int32_t f = 0; f < 9; ++f) {
    step_menu_columns(columns, 200, 100, images);
    shown.push_back(images[1]);
    EXPECT_EQ(images[0], -1);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{-1, 1, 1, 2, 2, 3, 3, -1, -1}));
  EXPECT_EQ(columns[1].m_Target, 7);
  // Away from it, the column fades image by image to 0.
  shown.clear();
  for (int32_t f = 0; f < 9; ++f) {
    step_menu_columns(columns, 639, 100, images);
    shown.push_back(images[1]);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{-1, 3, 2, 2, 1, 1, 0, 0, -1}));
  // The middle column does not light while the pointer is at y 380 or more.
  MENU_COLUMN middle[MENU_COLUMN_COUNT];
  step_menu_columns(middle, 320, 380, images);
  EXPECT_EQ(middle[2].m_Target, 0);
  step_menu_columns(middle, 320, 379, images);
  EXPECT_EQ(middle[2].m_Target, 2);
}

// The shapes three entries show over frames with the generator seeded, the
// entry at hover_entry hovered (frame 2) during the frames given.
std::vector<std::vector<int32_t>> menu_shapes(uint32_t seed, int32_t frames, int32_t hover_entry = -1,
                                              int32_t hover_from = 0, int32_t hover_to = 0) {
  srand15(seed);
  MENU_FLOURISH f;
  std::vector<std::vector<int32_t>> shapes(3);
  for (int32_t n = 0; n < frames; ++n) {
    start_menu_flourish(&f, 3);
    for (int32_t k = 0; k < 3; ++k) {
      const bool hovered = k == hover_entry && n >= hover_from && n < hover_to;
      shapes[size_t(k)].push_back(menu_entry_shape(&f, k, hovered ? 2 : 0));
    }
  }
  return shapes;
}

// The runs of flourish shapes (16-24) of one entry: {first frame, length}.
std::vector<std::pair<int32_t, int32_t>> flourish_runs(const std::vector<int32_t>& shapes) {
  std::vector<std::pair<int32_t, int32_t>> runs;
  bool open = false;
  for (int32_t n = 0; n < int32_t(shapes.size()); ++n) {
    const int32_t shape = shapes[size_t(n)], before = n ? shapes[size_t(n) - 1] : 0;
    const bool flourish = shape >= 16, starts = flourish && (before < 16 || (before == 24 && shape == 16));
    if (open && (!flourish || starts)) runs.back().second = n - runs.back().first, open = false;
    if (starts) runs.push_back({n, 0}), open = true;
  }
  if (open) runs.back().second = int32_t(shapes.size()) - runs.back().first;
  return runs;
}

TEST(BoothMenu, TheIdleFlourishRunsNowAndThenOnOneEntryAtRest) {
  const auto shapes = menu_shapes(7, 3000);
  EXPECT_EQ(menu_shapes(7, 3000), shapes);  // the seed decides it all
  EXPECT_NE(menu_shapes(8, 3000), shapes);
  int32_t flourishes = 0;
  for (int32_t k = 0; k < 3; ++k) {
    for (const auto& [first, length] : flourish_runs(shapes[size_t(k)])) {
      ++flourishes;
      if (first + 36 > 3000) continue;  // cut short by the end of the run
      ASSERT_EQ(length, 36) << k << " at " << first;
      for (int32_t i = 0; i < 36; ++i) EXPECT_EQ(shapes[size_t(k)][size_t(first + i)], 16 + i / 4);
    }
  }
  for (int32_t n = 0; n < 3000; ++n) {
    const int32_t playing = (shapes[0][size_t(n)] >= 16) + (shapes[1][size_t(n)] >= 16) + (shapes[2][size_t(n)] >= 16);
    ASSERT_LE(playing, 1) << "two flourishes at frame " << n;
  }
  // About one start in 100 frames while none runs: 3000 frames hold some 22.
  EXPECT_GT(flourishes, 10);
  EXPECT_LT(flourishes, 40);
}

TEST(BoothMenu, AHoveredEntryHoldsItsFlourishUntilItRestsAgain) {
  const auto plain = menu_shapes(7, 3000);
  // The run's first flourish: entry k from frame first.
  int32_t k = -1, first = 3000;
  for (int32_t j = 0; j < 3; ++j) {
    const auto runs = flourish_runs(plain[size_t(j)]);
    if (!runs.empty() && runs.front().first < first) k = j, first = runs.front().first;
  }
  ASSERT_NE(k, -1);
  // Hovered for 10 frames from its 5th: the hover frame shows meanwhile,
  // then the flourish goes on where it stood.
  const auto held = menu_shapes(7, first + 60, k, first + 4, first + 14);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(held[size_t(k)][size_t(first + i)], 16 + i / 4);
  for (int32_t i = 4; i < 14; ++i) EXPECT_EQ(held[size_t(k)][size_t(first + i)], 9 + 2);
  for (int32_t i = 14; i < 14 + 32; ++i) EXPECT_EQ(held[size_t(k)][size_t(first + i)], 16 + (i - 10) / 4);
  EXPECT_LT(held[size_t(k)][size_t(first + 46)], 16);
}

TEST(BoothMenu, EachResultReachesItsScreenAndItsPage) {
  EXPECT_EQ(booth_dispatch_table[MENU_RESULT_LEAVE].m_Screen, nullptr);
  // The news, the board, the exchange and the test booth (run by their own
  // tests and the entry tests) lead back to the main page.
  for (int32_t result : {4, 5, 6, 11}) EXPECT_EQ(booth_dispatch_table[result].m_NextPage, MENU_PAGE_MAIN) << result;
  for (int32_t result = 7; result <= 10; ++result)  // the records, likewise
    EXPECT_EQ(booth_dispatch_table[result].m_NextPage, MENU_PAGE_RECORDS) << result;
  // The ship screens (run by the end-to-end tests) lead back to the ship page.
  for (int32_t result : {1, 2, 3}) EXPECT_EQ(booth_dispatch_table[result].m_NextPage, MENU_PAGE_SHIPS) << result;
  for (int32_t result = 1; result < MENU_RESULT_COUNT; ++result)
    EXPECT_NE(booth_dispatch_table[result].m_Screen, nullptr) << result;
}

}  // namespace
