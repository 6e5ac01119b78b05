/*
 * Draws text into small in-memory bitmaps and compares single pixels, returned positions and
 * logged boxes with values worked out by hand. Fonts are built as bytes by the font writer, copied
 * to the engine's heap and turned into a handle, which then owns them. Two fonts serve different
 * ends: tiny_font has numbered pixels for clipping and maps, code_font lets a drawn row be read
 * back as its text. The draw log is one global shared by the tests, so a test that counts its
 * boxes needs it reset first.
 */
#include "engine/gfx/text/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "tools/writers/gfx/font_writer.h"

namespace {

using ves::tools::Bytes;

void reset_draw_log() {
  draw_log.m_Enabled = 1;
  draw_log.m_Count = 0;
  draw_log.m_Overflow = 0;
}
using ves::tools::FontGlyph;

// Font bytes on the heap the handle frees them from.
FONT_DATA font_bytes(const Bytes& bytes) {
  auto* p = static_cast<uint8_t*>(mem_alloc(bytes.size()));
  std::memcpy(p, bytes.data(), bytes.size());
  return FONT_DATA{p, uint32_t(bytes.size())};
}

TEXT_FONT* make_font(const Bytes& bytes) {
  FONT_DATA data = font_bytes(bytes);
  TEXT_FONT* font = make_text_font(data);
  // A refused font leaves its bytes with the caller; only a handle that was made frees them.
  if (font == nullptr) mem_free(data.m_pBytes);
  return font;
}

// Glyph 'A' 3x2 with pixels 1..6, 'B' 2x2 with pixels 7..10, ' ' 1x2 blank,
// '!' 2x2 of 0 and 9 (drawn through maps), glyph count 100.
Bytes tiny_font() {
  // Codes 0 to 99 exist, and those not filled in below have width 0: 'C' (67) is inside the count
  // but has nothing to draw, while 150 is beyond it.
  std::vector<FontGlyph> glyphs(100);
  glyphs['A'] = {3, {1, 2, 3, 4, 5, 6}};
  glyphs['B'] = {2, {7, 8, 9, 10}};
  glyphs[' '] = {1, {0, 0}};
  glyphs['!'] = {2, {0, 9, 9, 0}};
  return ves::tools::write_font(2, glyphs);
}

// A bitmap and its canvas, both pointing into the object itself, so it must not be copied: the
// copy would still draw into the first one's pixels.
struct Screen {
  explicit Screen(int w, int h, uint8_t fill = 0) : pixels(size_t(w) * h, fill) {
    bitmap.m_pPixels = pixels.data();
    bitmap.m_LastX = w - 1;
    bitmap.m_LastY = h - 1;
    canvas = {&bitmap, 0, 0, w - 1, h - 1};
  }
  uint8_t at(int x, int y) const { return pixels[size_t(y) * (bitmap.m_LastX + 1) + x]; }
  std::vector<uint8_t> pixels;
  GFX_BITMAP bitmap;
  CANVAS canvas;
};

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = make_font(tiny_font());
    ASSERT_NE(font, nullptr);
    reset_draw_log();
  }
  void TearDown() override { free_text_font(font); }
  TEXT_FONT* font = nullptr;
};

TEST_F(TextTest, CachesWidthsAndMeasures) {
  EXPECT_EQ(font->m_Widths[uint8_t('A')], 3);
  EXPECT_EQ(font->m_Widths[uint8_t('B')], 2);
  EXPECT_EQ(font->m_Widths[uint8_t('C')], 0);
  EXPECT_EQ(font->m_Widths[200], 0);  // beyond the count
  EXPECT_EQ(glyph_width(&font->m_Font, 'A'), 3u);
  EXPECT_EQ(glyph_width(&font->m_Font, 100), 0u);
  EXPECT_EQ(glyph_width(&font->m_Font, 255), 0u);
  EXPECT_EQ(font_height(&font->m_Font), 2);
  EXPECT_EQ(text_width(font, "AB A"), 9);
  EXPECT_EQ(text_width(font, ""), 0);
}

TEST_F(TextTest, DrawsGlyphPixelsWithAndWithoutMap) {
  Screen s(8, 4, 99);
  EXPECT_EQ(draw_glyph(&s.canvas, 1, 1, &font->m_Font, 'A', nullptr), 3);
  // The middle three columns are the glyph's; the 99s beside them, and rows 0 and 3 checked below,
  // show that nothing is written outside its 3x2 box.
  const uint8_t copied[2][5] = {{99, 1, 2, 3, 99}, {99, 4, 5, 6, 99}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.at(x, y + 1), copied[y][x]) << x << "," << y;
  EXPECT_EQ(s.at(1, 0), 99);
  EXPECT_EQ(s.at(1, 3), 99);

  // Through a map: pixel 0 maps to 255 (transparent), 9 to 40.
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(i + 100);
  map[0] = TEXT_TRANSPARENT;
  map[9] = 40;
  Screen t(4, 2, 7);
  EXPECT_EQ(draw_glyph(&t.canvas, 0, 0, &font->m_Font, '!', map), 2);
  EXPECT_EQ(t.at(0, 0), 7);
  EXPECT_EQ(t.at(1, 0), 40);
  EXPECT_EQ(t.at(0, 1), 40);
  EXPECT_EQ(t.at(1, 1), 7);
  // Without a map every value is opaque, 0 included.
  EXPECT_EQ(draw_glyph(&t.canvas, 2, 0, &font->m_Font, '!', nullptr), 2);
  EXPECT_EQ(t.at(2, 0), 0);
  EXPECT_EQ(t.at(3, 0), 9);
}

TEST_F(TextTest, ClipsGlyphsButAdvancesByTheFullWidth) {
  Screen s(6, 4);
  // The clip starts at column 2, row 1; the glyph starts one column left of it.
  CANVAS clip{&s.bitmap, 2, 1, 4, 1};
  // Positions count from the canvas's corner: -1 puts the glyph at bitmap column 1, so its pixel 1
  // is cut and 2 and 3 land in columns 2 and 3. The result is still 3, so text after a cut glyph
  // keeps its place.
  EXPECT_EQ(draw_glyph(&clip, -1, 0, &font->m_Font, 'A', nullptr), 3);
  EXPECT_EQ(s.at(1, 1), 0);
  EXPECT_EQ(s.at(2, 1), 2);
  EXPECT_EQ(s.at(3, 1), 3);
  EXPECT_EQ(s.at(2, 2), 0);  // second row is outside the clip
  // Wholly outside: nothing drawn, full width returned.
  EXPECT_EQ(draw_glyph(&clip, 10, 0, &font->m_Font, 'A', nullptr), 3);
  // A clip that reaches past the bitmap draws only inside it.
  CANVAS wide{&s.bitmap, 4, 3, 20, 20};
  // 'B' starts at bitmap column 4, row 3, the last row; its second row, pixels 9 and 10, would
  // fall on row 4 and is dropped.
  EXPECT_EQ(draw_glyph(&wide, 0, 0, &font->m_Font, 'B', nullptr), 2);
  EXPECT_EQ(s.at(4, 3), 7);
  EXPECT_EQ(s.at(5, 3), 8);
  // No glyph beyond the count, no glyph of width 0.
  std::vector<uint8_t> before = s.pixels;
  EXPECT_EQ(draw_glyph(&s.canvas, 0, 0, &font->m_Font, 150, nullptr), 0);
  EXPECT_EQ(draw_glyph(&s.canvas, 0, 0, &font->m_Font, 'C', nullptr), 0);
  EXPECT_EQ(s.pixels, before);
}

TEST_F(TextTest, InvalidCanvasReturnsTheCode) {
  Screen s(4, 4);
  GFX_BITMAP empty;
  CANVAS no_bitmap{&empty, 0, 0, 3, 3};
  CANVAS outside{&s.bitmap, 10, 10, 20, 20};
  // The codes are below 0 and so cannot be mistaken for a glyph's width.
  EXPECT_EQ(draw_glyph(&no_bitmap, 0, 0, &font->m_Font, 'A', nullptr), -1);
  EXPECT_EQ(draw_glyph(&outside, 0, 0, &font->m_Font, 'A', nullptr), -2);
}

TEST_F(TextTest, StringsAdvanceAndLogRelativeToTheCanvas) {
  Screen s(20, 60);
  CANVAS c{&s.bitmap, 2, 50, 19, 59};
  // The result is the x after the last glyph, 1 + 3 + 2 = 6, not the width 5.
  EXPECT_EQ(draw_string(&c, 1, 3, &font->m_Font, "AB", nullptr), 6);
  EXPECT_EQ(s.at(3, 53), 1);
  EXPECT_EQ(s.at(6, 53), 7);
  ASSERT_EQ(draw_log.m_Count, 1);
  const DIRTY_RECT& box = draw_log.m_Boxes[0];
  // The box stays in canvas coordinates, and its far edges are one past the last pixel: the text
  // covers columns 1 to 5 and rows 3 to 4.
  EXPECT_EQ(box.m_X0, 1);
  EXPECT_EQ(box.m_Y0, 3);
  EXPECT_EQ(box.m_X1, 6);
  EXPECT_EQ(box.m_Y1, 5);
  draw_log.m_Enabled = 0;
  draw_string(&c, 1, 3, &font->m_Font, "AB", nullptr);
  EXPECT_EQ(draw_log.m_Count, 1);
}

TEST_F(TextTest, DrawTextMovesItsBoxToBitmapCoordinates) {
  Screen s(200, 60);
  CANVAS c{&s.bitmap, 100, 50, 199, 59};
  draw_string(&c, 5, 2, &font->m_Font, "A", nullptr);
  draw_text(&c, 5, 2, font, "A", nullptr, ALIGN_LEFT);
  ASSERT_EQ(draw_log.m_Count, 2);
  // The same text at the same place, yet draw_text adds the canvas's corner: x 5 is logged as 105
  // and y 2 as 52.
  EXPECT_EQ(draw_log.m_Boxes[1].m_X0, draw_log.m_Boxes[0].m_X0 + 100);
  EXPECT_EQ(draw_log.m_Boxes[1].m_X1, draw_log.m_Boxes[0].m_X1 + 100);
  EXPECT_EQ(draw_log.m_Boxes[1].m_Y0, draw_log.m_Boxes[0].m_Y0 + 50);
  EXPECT_EQ(draw_log.m_Boxes[1].m_Y1, draw_log.m_Boxes[0].m_Y1 + 50);
}

// A font whose glyphs are one pixel of their own code and 1 wide, except
// 'W' (5 wide): a drawn row reads back as the text.
Bytes code_font() {
  // Codes 0 and 254 keep width 0. No glyph has a pixel 0, which row_text takes as the end of the
  // text.
  std::vector<FontGlyph> glyphs(255);
  for (int c = 1; c < 254; ++c) glyphs[c] = {1, {uint8_t(c)}};
  glyphs['W'] = {5, {'W', 'W', 'W', 'W', 'W'}};
  return ves::tools::write_font(1, glyphs);
}

// A space is drawn as pixel 32, so a space left at the end of a line would show in the result.
std::string row_text(const Screen& s, int y) {
  std::string out;
  for (int x = 0; x <= s.bitmap.m_LastX && s.at(x, y) != 0; ++x) out += char(s.at(x, y));
  return out;
}

TEST(TextAlign, PlacesTextByAlignment) {
  // 100 glyphs of width 1 make a text 100 wide; 101 for the odd case.
  TEXT_FONT* font = make_font(code_font());
  ASSERT_NE(font, nullptr);
  const std::string hundred(100, 'x'), odd(101, 'x');
  // The columns the text must fill around x = 320: right ends at 319, centre starts at 320 - 100 /
  // 2 = 270. A text 101 wide also starts at 270, since 101 / 2 rounds down to 50, and the
  // alignment 7 acts as left.
  struct Case {
    const std::string* text;
    int32_t align;
    int first, last;
  } cases[] = {
      {&hundred, ALIGN_RIGHT, 220, 319},  {&hundred, ALIGN_CENTRE, 270, 369}, {&hundred, ALIGN_LEFT, 320, 419},
      {&odd, ALIGN_CENTRE, 270, 370},     {&hundred, 7, 320, 419},
  };
  for (const Case& c : cases) {
    Screen s(640, 1);
    reset_draw_log();
    draw_text(&s.canvas, 320, 0, font, c.text->c_str(), nullptr, c.align);
    EXPECT_EQ(s.at(c.first - 1, 0), 0) << c.align;
    EXPECT_EQ(s.at(c.first, 0), 'x') << c.align;
    EXPECT_EQ(s.at(c.last, 0), 'x') << c.align;
    EXPECT_EQ(s.at(c.last + 1, 0), 0) << c.align;
  }
  Screen s(640, 1);
  // Drawn with its commas, -1,234,567 is ten characters of width 1 and so fills columns 310 to
  // 319.
  draw_number(&s.canvas, 320, 0, font, -1234567, nullptr, ALIGN_RIGHT);
  EXPECT_EQ(s.at(310, 0), '-');
  EXPECT_EQ(s.at(319, 0), '7');
  free_text_font(font);
}

TEST(FormatNumber, GroupsDigitsInThrees) {
  // The length counts the sign and the digits but not the commas: -1,234,567 has ten characters
  // and gives 8.
  struct Case {
    int64_t value;
    const char* text;
    int32_t length;
  } cases[] = {
      {0, "0", 1},
      {7, "7", 1},
      {999, "999", 3},
      {1000, "1,000", 4},
      {100000, "100,000", 6},
      {1234567, "1,234,567", 7},
      {-1, "-1", 2},
      {-999, "-999", 4},
      {-1000, "-1,000", 5},
      {-123456, "-123,456", 7},
      {-1234567, "-1,234,567", 8},
      {INT32_MAX, "2,147,483,647", 10},
      {INT32_MIN, "-2,147,483,648", 11},
      {int64_t{INT32_MAX} * 100, "214,748,364,700", 12},
      {INT64_MIN, "-9,223,372,036,854,775,808", 20},
  };
  for (const Case& c : cases) {
    char out[NUMBER_TEXT_SIZE + 4];
    // The z fill makes a missing terminator show up as extra text.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(format_number(out, c.value), c.length) << c.value;
    EXPECT_STREQ(out, c.text);
    EXPECT_LE(std::strlen(out) + 1, size_t(NUMBER_TEXT_SIZE));
  }
}

// One text to wrap and the lines expected from it. The width is in pixels, which equals characters
// in code_font except for 'W'; a limit of 0 or below means no limit.
struct WrapCase {
  const char* name;
  std::string text;
  int32_t width;
  int32_t limit;
  std::vector<std::string> lines;
};

TEST(WrappedText, BreaksLinesByTheRules) {
  TEXT_FONT* font = make_font(code_font());
  ASSERT_NE(font, nullptr);
  const std::string br(1, char(TEXT_LINE_BREAK));
  // A line with no space or hyphen to break at is cut one short to make room for a hyphen: width 5
  // gives ABCD- and then EFGH. That needs two characters to fit, so width 1 cuts without one. A
  // hyphen of the text's own may overhang: ABCDE- is 6 wide in a width of 5.
  const WrapCase cases[] = {
      {"break at the space", "AAAA BBBB", 7, 0, {"AAAA", "BBBB"}},
      {"all fits", "AAAA BBBB", 9, 0, {"AAAA BBBB"}},
      {"width used up exactly, space next", "ABCDE FGH", 5, 0, {"ABCDE", "FGH"}},
      {"last space wins", "AB CD EFGH", 7, 0, {"AB CD", "EFGH"}},
      {"after an inner hyphen", "AB-CDEF", 5, 0, {"AB-", "CDEF"}},
      {"the hyphen that did not fit ends the line", "ABCDE-FG", 5, 0, {"ABCDE-", "FG"}},
      {"cut with a hyphen", "ABCDEFGH", 5, 0, {"ABCD-", "EFGH"}},
      {"two characters fit", "ABC", 2, 0, {"A-", "BC"}},
      {"one character fits", "ABC", 1, 0, {"A", "B", "C"}},
      // A line forced at the text's last character leaves an empty last
      // line, as a break at the end does.
      {"none fits", "ABC", 0, 0, {"A", "B", "C", ""}},
      {"a wide glyph that never fits", "WW", 3, 0, {"W", "W", ""}},
      {"a hyphen alone when none fits", "-W", 0, 0, {"-", "W", ""}},
      {"a space at the end counts a last empty line", "AAAA ", 4, 0, {"AAAA", ""}},
      {"forced break", "AB" + br + "CD", 10, 0, {"AB", "CD"}},
      {"two breaks make an empty line", "AB" + br + br + "CD", 10, 0, {"AB", "", "CD"}},
      {"a break at the end counts a last empty line", "AB" + br, 10, 0, {"AB", ""}},
      {"line limit", "AAAA BBBB CCCC", 4, 1, {"AAAA"}},
      {"limit 2", "AAAA BBBB CCCC", 4, 2, {"AAAA", "BBBB"}},
      {"limit below 0 never stops", "AAAA BBBB", 4, -1, {"AAAA", "BBBB"}},
  };
  for (const WrapCase& c : cases) {
    Screen s(40, 8);
    const int32_t lines = draw_wrapped_text(&s.canvas, 0, 0, font, c.text.c_str(), nullptr, c.width, 1, c.limit);
    EXPECT_EQ(lines, int32_t(c.lines.size())) << c.name;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      std::string got = row_text(s, int(i));
      // A drawn 'W' is five equal pixels; each run of five becomes the one letter again.
      for (size_t w; (w = got.find("WWWWW")) != std::string::npos;) got.replace(w, 5, "W");
      EXPECT_EQ(got, c.lines[i]) << c.name << ", line " << i;
    }
    EXPECT_EQ(row_text(s, int(c.lines.size())), "") << c.name;
  }
  free_text_font(font);
}

TEST(WrappedText, StepsDownAndLogsCanvasRelativeBoxes) {
  TEXT_FONT* font = make_font(code_font());
  ASSERT_NE(font, nullptr);
  Screen s(20, 20);
  CANVAS c{&s.bitmap, 2, 3, 19, 19};
  reset_draw_log();
  // Width 3 holds AB but not CD after it, and the step of 4 puts the second line at canvas row 5,
  // bitmap row 8.
  EXPECT_EQ(draw_wrapped_text(&c, 1, 1, font, "AB CD", nullptr, 3, 4, 0), 2);
  EXPECT_EQ(s.at(3, 4), 'A');
  EXPECT_EQ(s.at(3, 8), 'C');
  ASSERT_EQ(draw_log.m_Count, 2);
  EXPECT_EQ(draw_log.m_Boxes[1].m_X0, 1);
  EXPECT_EQ(draw_log.m_Boxes[1].m_Y0, 5);
  EXPECT_EQ(draw_wrapped_text(&c, 0, 0, font, "", nullptr, 3, 4, 0), 0);
  EXPECT_EQ(draw_wrapped_text(&c, 0, 0, font, nullptr, nullptr, 3, 4, 0), 0);
  free_text_font(font);
}

TEST(WrappedText, CutsALineAt1023Characters) {
  TEXT_FONT* font = make_font(code_font());
  ASSERT_NE(font, nullptr);
  Screen s(1100, 2);
  const std::string text(1500, 'A');
  // Width 2000 leaves no reason to wrap; the characters past the limit are dropped rather than
  // moved to a second line, hence the count of 1.
  EXPECT_EQ(draw_wrapped_text(&s.canvas, 0, 0, font, text.c_str(), nullptr, 2000, 1, 0), 1);
  EXPECT_EQ(s.at(WRAP_LINE_MAX - 1, 0), 'A');
  EXPECT_EQ(s.at(WRAP_LINE_MAX, 0), 0);
  free_text_font(font);
}

// Corrupt fonts are refused when the handle is made.
TEST(FontCheck, RefusesMalformedFonts) {
  const Bytes good = tiny_font();
  ASSERT_TRUE(font_data_valid(good.data(), uint32_t(good.size())));
  // Changes a copy of the good font, so that a case has just the faults it writes.
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  // The offset table follows 16 header bytes with 4 bytes a glyph, so 'A' (65) has its entry at
  // 276; the offset counts from the start of the data and leads to the glyph's width, with the
  // pixels behind it.
  const uint32_t a_offset = ves::read_le32(good.data() + 16 + 4 * 'A');
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"shorter than the header", Bytes(good.begin(), good.begin() + 15)},
      {"offset table past the end", Bytes(good.begin(), good.begin() + 16 + 4 * 99)},
      {"negative height", with([](Bytes& b) { ves::write_le32(b.data() + 8, uint32_t(-1)); })},
      {"glyph offset past the end", with([](Bytes& b) { ves::write_le32(b.data() + 16 + 4 * 'A', 0xFFFFFFF0u); })},
      {"width field cut off", with([&](Bytes& b) { ves::write_le32(b.data() + 16 + 4 * 'A', uint32_t(b.size() - 2)); })},
      {"pixels past the end", with([&](Bytes& b) { ves::write_le32(b.data() + a_offset, 1000); })},
      {"width beyond 16 bits", with([&](Bytes& b) {
         // A height of 0 makes the pixel count 0 whatever the width, so only a check on the width
         // itself can refuse 65536.
         ves::write_le32(b.data() + 8, 0);
         ves::write_le32(b.data() + a_offset, 0x10000u);
       })},
      {"height overflowing the pixel count", with([](Bytes& b) { ves::write_le32(b.data() + 8, 0x7FFFFFFF); })},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(font_data_valid(c.bytes.data(), uint32_t(c.bytes.size()))) << c.name;
    FONT_DATA data = font_bytes(c.bytes);
    EXPECT_EQ(make_text_font(data), nullptr) << c.name;
    mem_free(data.m_pBytes);
  }
  // A font without glyphs is fine and measures everything as 0.
  Bytes empty(16, 0);
  // Sixteen zero bytes are a whole header with a count of 0, so no offset table has to follow.
  TEXT_FONT* none = make_font(empty);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(text_width(none, "AB"), 0);
  free_text_font(none);
}

}  // namespace
