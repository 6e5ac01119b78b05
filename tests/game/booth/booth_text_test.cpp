// The escapes of booth texts, with the fixture's booth texts (132 "Rep0",
// 133 "Rep1") and game texts of the test's own (427 "Karsa").
#include "game/booth/booth_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/display.h"
#include "game/flow/texts/game_texts.h"
#include "game/universe/universe.h"
#include "tests/game/booth/booth_fixture.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

class BoothText : public booth_test::BoothTest {
 protected:
  void SetUp() override {
    BoothTest::SetUp();
    open_booth();
    std::vector<std::string> texts(430);
    texts[427] = "Karsa";
    m_GameTexts = ves::tools::write_text_table(texts);
    game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(m_GameTexts.data());
    NPLA = 2;
    NREP = 1;
  }
  void TearDown() override {
    game_texts = nullptr;
    NPLA = NREP = 0;
    BoothTest::TearDown();
  }
  std::string expand(const std::string& text, int32_t capacity = BOOTH_TEXT_BUFFER_SIZE) {
    std::vector<char> out(size_t(capacity), 'x');
    const int32_t n = expand_booth_escapes(m_Booth.get(), text.c_str(), out.data(), capacity);
    EXPECT_EQ(size_t(n), std::strlen(out.data()));
    return out.data();
  }
  ves::tools::Bytes m_GameTexts;
};

TEST_F(BoothText, Escapes) {
  struct CASE {
    const char* what;
    std::string text;
    int32_t place, reporter;
    std::string expanded;
  };
  const CASE cases[] = {
      {"the place: game text 425 + NPLA", "At \xF9\x81 today", 2, 1, "At Karsa today"},
      {"the reporter: booth text 132 + NREP", "\xF9\x82 reports", 2, 1, "Rep1 reports"},
      {"another escape drops both bytes", "a\xF9\x7F" "b\xF9\xF9" "c", 2, 1, "abc"},
      {"upper case on and off", "\xFBhello\xFA world", 2, 1, "HELLO world"},
      {"upper case leaves other bytes", "\xFB" "caf\xE9 1-2", 2, 1, "CAF\xE9 1-2"},
      {"upper case leaves inserted texts", "\xFB\xF9\x81!", 2, 1, "Karsa!"},
      {"the escape byte last", "end\xF9", 2, 1, "end"},
      {"a place outside the game texts", "At \xF9\x81.", 5000, 1, "At ."},
      {"a place beyond 32 bits", "At \xF9\x81.", INT32_MAX, 1, "At ."},
      {"a reporter before the first text", "\xF9\x82.", 2, -200, "."},
      {"a reporter outside the booth texts", "\xF9\x82.", 2, 40, "."},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    NPLA = c.place;
    NREP = c.reporter;
    EXPECT_EQ(expand(c.text), c.expanded);
  }
}

TEST_F(BoothText, ALongExpansionIsCutAtTheBuffer) {
  EXPECT_EQ(expand(std::string(3000, 'a')), std::string(BOOTH_TEXT_BUFFER_SIZE - 1, 'a'));
  // An insert that crosses the end is cut too.
  EXPECT_EQ(expand(std::string(2047, 'a') + "\xF9\x81"), std::string(2047, 'a') + "Ka");
  EXPECT_EQ(expand("abc", 1), "");
}

TEST_F(BoothText, ExpandedTextIsDrawnWrapped) {
  // Glyphs 2 wide: "Rep1 Rep1" needs 18 pixels, so 10 give two lines.
  NREP = 1;
  const int32_t lines =
      expand_booth_text(m_Booth.get(), &screen_canvas, 100, 100, m_Booth->m_pTextFonts[FONT_FT12], "\xF9\x82 \xF9\x82",
                        m_Booth->m_BoothColourMaps[MAP_PLAIN], 10, 5, 0);
  EXPECT_EQ(lines, 2);
  EXPECT_STREQ(m_Booth->m_TextBuffer, "Rep1 Rep1");
  EXPECT_EQ(screen_at(100, 100), 1);  // glyph value 1 through map 0
  EXPECT_EQ(screen_at(100, 105), 1);
}

TEST_F(BoothText, TypedTextPresentsAFrameAGlyph) {
  const uint64_t before = presents();
  draw_typed_text(m_Booth.get(), &screen_canvas, 320, 430, m_Booth->m_pTextFonts[FONT_FT12], "abcd",
                  m_Booth->m_BoothColourMaps[MAP_PLAIN], ALIGN_CENTRE);
  EXPECT_EQ(presents() - before, 4u);
  // Centred: 8 pixels from 316 to 323.
  EXPECT_EQ(screen_at(315, 430), 0);
  EXPECT_EQ(screen_at(316, 430), 1);
  EXPECT_EQ(screen_at(323, 430), 1);
  EXPECT_EQ(screen_at(324, 430), 0);
}

// The board's description stops 50 pixels before its end, the records' 80:
// clicked down from the top until it no longer moves, then up to the top.
TEST(DescriptionScroll, MovesFourAClickAndStopsTheMarginBeforeItsEnd) {
  struct CASE {
    int32_t m_Height, m_Margin, m_Last;
  };
  const CASE cases[] = {
      {130, 50, 84},   // the board: 80 is the last at most 130 - 50
      {128, 50, 80},   // 76 + 4, then 80 > 78
      {130, 80, 52},   // the records: 48 + 4
      {80, 80, 4},     // 0 <= 0 moves once
      {79, 80, 0},     // shorter than the margin: no scroll
      {0, 50, 0},
  };
  for (const CASE& c : cases) {
    int32_t scroll = 0, clicks = 0;
    for (int32_t next; (next = step_description_scroll(scroll, c.m_Height, c.m_Margin, true)) != scroll; ++clicks) {
      EXPECT_EQ(next - scroll, DESCRIPTION_SCROLL_STEP);
      scroll = next;
    }
    EXPECT_EQ(scroll, c.m_Last) << c.m_Height << " " << c.m_Margin;
    EXPECT_EQ(clicks, c.m_Last / 4);
    while (clicks-- > 0) scroll = step_description_scroll(scroll, c.m_Height, c.m_Margin, false);
    EXPECT_EQ(scroll, 0);
    EXPECT_EQ(step_description_scroll(0, c.m_Height, c.m_Margin, false), 0);
  }
  // Up only while at least 4 remain above.
  EXPECT_EQ(step_description_scroll(3, 200, 50, false), 3);
  EXPECT_EQ(step_description_scroll(4, 200, 50, false), 0);
}

}  // namespace
