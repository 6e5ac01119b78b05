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

}  // namespace
