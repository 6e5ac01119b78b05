// The news booth: the item marked read (the clamp past 234, GNEW lowered at
// every viewing of a generic item), and the pages: a body filling its 11
// lines offers a second page that starts with line 12, a shorter one leaves
// the page button idle and its click does nothing. The fixture's fonts draw
// every glyph as a 2 x 3 block of ink 1, so a line's length shows in its
// ink.
#include "game/booth/news/news_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/mouse.h"
#include "game/universe/universe.h"
#include "platform/os/input_state.h"
#include "tests/game/booth/booth_fixture.h"

namespace {

using namespace booth_test;

constexpr uint8_t INK = 1;
constexpr int32_t PAGE_BUTTON_X = 35, PAGE_BUTTON_Y = 15, IDLE_PAGE_BUTTON = 36;

// A body of lines ended by line breaks: 100 glyphs (200 pixels) each, line
// short_line (from 1) 20 glyphs (40 pixels).
std::string body(int32_t lines, int32_t short_line) {
  std::string text;
  for (int32_t k = 1; k <= lines; ++k) text += std::string(k == short_line ? 20 : 100, 'w') + (k < lines ? "\\xFE" : "");
  return text;
}

// Item 0 has a body of 10 lines, item 1 of 13 with line 12 short.
std::string news_source() {
  std::string source = fixture_source();
  source.insert(source.find("  FORM MENU\n"),
                "  FORM NEWS\n    SHP1 shapes panel\n    TXT2 huffman\n      0: Head\n      1: Sub\n      2: " +
                    body(10, 0) + "\n      4: Head\n      5: Sub\n      6: " + body(13, 12) +
                    "\n    END\n    TXT1 labels\n    END\n    HOT1 hotspots\n"
                    "      x0=10 y0=10 x1=20 y1=20 id=0\n      x0=30 y0=10 x1=40 y1=20 id=1\n    END\n"
                    "    BUT1 buttons\n      x=12 y=12 set=0 first=44 hover=46 click=48\n"
                    "      x=32 y=12 set=0 first=44 hover=46 click=48\n    END\n  END\n");
  return source;
}

class NewsScreen : public BoothInputTest {
 protected:
  void SetUp() override {
    BoothInputTest::SetUp();
    static const ves::tools::Bytes file = build_booth_file(news_source());
    m_Dir->write("booth.iff", file);
    m_Saved = {CURR, NDUR, GNEW, news_state};
    news_state = NEWS{};
    open_booth();
    m_Booth->m_DirectEntry = 1;  // the panel without its choreography
  }
  void TearDown() override {
    CURR = m_Saved.m_Curr, NDUR = m_Saved.m_Ndur, GNEW = m_Saved.m_Gnew;
    news_state = m_Saved.m_News;
    BoothInputTest::TearDown();
  }
  static void press(int32_t x, int32_t y, bool down) {
    mouse_warp(int16_t(x), int16_t(y));
    ves::os::input::set_mouse_button(0, down);
  }
  // Releases, then clicks the page button: one frame each.
  static void click_page(NEWS_SCREEN* s) {
    press(PAGE_BUTTON_X, PAGE_BUTTON_Y, false);
    news_screen_frame(s);
    press(PAGE_BUTTON_X, PAGE_BUTTON_Y, true);
    news_screen_frame(s);
  }
  void leave(NEWS_SCREEN* s) {
    press(15, 15, true);
    news_screen_frame(s);
    EXPECT_EQ(m_Booth->m_Exit, 1);
    close_news_screen(s);
  }

  struct {
    int32_t m_Curr, m_Ndur, m_Gnew;
    NEWS m_News;
  } m_Saved;
};

TEST_F(NewsScreen, MarkingTheItemReadClampsItAndLowersGnewForGenericItems) {
  struct CASE {
    int32_t m_Curr, m_Ndur;
    int32_t m_ShownCurr, m_ShownNdur, m_GnewDrop;
  };
  const CASE cases[] = {
      {240, 5, 234, 1, 0},  // past the last shown item
      {235, 3, 234, 1, 0},
      {234, 3, 234, 3, 0},
      {9, 2, 9, 2, 0},      // hourly and other items below the generic ones
      {10, 2, 10, 2, 1},    // the generic items 10-84
      {84, 2, 84, 2, 1},
      {85, 2, 85, 2, 0},    // the story pool
  };
  for (const CASE& c : cases) {
    news_state = NEWS{};
    CURR = c.m_Curr, NDUR = c.m_Ndur, GNEW = 40;
    mark_news_read();
    EXPECT_EQ(CURR, c.m_ShownCurr) << c.m_Curr;
    EXPECT_EQ(NDUR, c.m_ShownNdur) << c.m_Curr;
    EXPECT_EQ(GNEW, 40 - c.m_GnewDrop) << c.m_Curr;
    EXPECT_EQ(news_state.m_Used[c.m_ShownCurr], 1) << c.m_Curr;
  }
  // Shown twice, a generic item lowers GNEW twice.
  CURR = 50, GNEW = 40;
  mark_news_read();
  mark_news_read();
  EXPECT_EQ(GNEW, 38);
}

TEST_F(NewsScreen, TenBodyLinesGiveOnePageAndTheIdlePageButtonDoesNothing) {
  CURR = 0;
  NEWS_SCREEN s = open_news_screen(m_Booth.get());
  EXPECT_EQ(news_state.m_Used[0], 1);
  EXPECT_EQ(s.m_Pages, 1);
  click_page(&s);
  EXPECT_EQ(s.m_Shown, 0);
  EXPECT_EQ(m_Booth->m_Buttons[1].m_Shown, IDLE_PAGE_BUTTON);
  EXPECT_EQ(screen_at(32, 12), ALT_COLOUR + IDLE_PAGE_BUTTON - 28);
  leave(&s);
}

TEST_F(NewsScreen, ElevenBodyLinesGiveASecondPageStartingWithLine12) {
  CURR = 1;
  NEWS_SCREEN s = open_news_screen(m_Booth.get());
  EXPECT_EQ(s.m_Pages, 2);
  // The first page: the body's lines from y 249, 14 apart, all 200 wide.
  EXPECT_EQ(screen_at(300, 249), INK);
  EXPECT_EQ(screen_at(300, 249 + 10 * 14), INK);
  click_page(&s);
  EXPECT_EQ(s.m_Shown, 1);
  // Line 12 (short) at y 209 is the first, cut by the page's top at 210;
  // line 13 (full) follows 14 lower.
  EXPECT_EQ(screen_at(160, 210), INK);
  EXPECT_NE(screen_at(160, 209), INK);
  EXPECT_NE(screen_at(300, 210), INK);
  EXPECT_EQ(screen_at(300, 223), INK);
  click_page(&s);
  EXPECT_EQ(s.m_Shown, 0);
  leave(&s);
}

}  // namespace
