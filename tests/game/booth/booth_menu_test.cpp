// The menu's own rules: entry boxes, the entry marked when a page opens, the
// marker's slide between pages, the columns' glow, and the dispatch of each
// result to its screen and back to its page.
#include "game/booth/booth_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/placeholder_log.h"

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

TEST(BoothMenu, EachResultReachesItsScreenAndItsPage) {
  const struct {
    int32_t result;
    const char* screen;
    int32_t page;
  } rows[] = {
      {1, "ship_dealer_screen", MENU_PAGE_SHIPS}, {2, "repair_screen", MENU_PAGE_SHIPS},
      {3, "equipment_screen", MENU_PAGE_SHIPS},   {4, "news_screen", MENU_PAGE_MAIN},
      {5, "bbs_screen", MENU_PAGE_MAIN},          {7, "records_screen", MENU_PAGE_RECORDS},
      {8, "records_screen", MENU_PAGE_RECORDS},   {9, "records_screen", MENU_PAGE_RECORDS},
      {10, "records_screen", MENU_PAGE_RECORDS},  {11, "test_booth_screen", MENU_PAGE_MAIN},
  };
  EXPECT_EQ(booth_dispatch_table[MENU_RESULT_LEAVE].m_Screen, nullptr);
  EXPECT_EQ(booth_dispatch_table[6].m_NextPage, MENU_PAGE_MAIN);  // the exchange, run by the entry tests
  for (const auto& row : rows) {
    ves::clear_placeholder_calls();
    booth_dispatch_table[row.result].m_Screen(nullptr, row.result);
    EXPECT_EQ(ves::placeholder_calls(), std::vector<std::string>{row.screen}) << row.result;
    EXPECT_EQ(booth_dispatch_table[row.result].m_NextPage, row.page) << row.result;
  }
}

}  // namespace
