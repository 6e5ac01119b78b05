// The drawing steps the screens share that the framework offers beside the
// panels: the menu's sliding marker, numbers over the saved panel, a blanked
// screen and the screen grab.
#include "game/booth/booth_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/display.h"
#include "engine/data/byte_order.h"
#include "engine/gfx/palette.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_text.h"
#include "tests/game/booth/booth_fixture.h"
#include "tools/common/file_bytes.h"

namespace {

using namespace booth_test;

using BoothDrawing = BoothTest;

TEST_F(BoothDrawing, TheMarkerSlidesOverTheSavedPanelInEightFrames) {
  open_booth();
  enter_booth_form(m_Booth.get(), ves::make_id("COMM"));
  SHAPE_FILE* set = load_booth_shapes(m_Booth.get(), ves::make_id("SHP1"));
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(5));
  save_booth_screen(m_Booth.get());
  const uint64_t p = presents();
  // Shape 9 is a background frame here, one pixel of colour 27.
  slide_booth_marker(m_Booth.get(), set, 100, 300);
  EXPECT_EQ(presents() - p, 8u);
  // The last frame stands where the half-cosine path ends, one short of 300
  // (the short pi), the earlier frames restored away.
  EXPECT_EQ(screen_at(299, 240), BACKGROUND_COLOUR + 7);
  EXPECT_EQ(screen_at(100, 240), 5);
  EXPECT_EQ(std::count(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, BACKGROUND_COLOUR + 7), 1);
  mem_free(set);
}

TEST_F(BoothDrawing, ANumberOverItsBoxOfTheSavedPanel) {
  open_booth();
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(5));
  save_booth_screen(m_Booth.get());
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(7));
  draw_booth_number(m_Booth.get(), 200, 100, 1234);
  // "1,234": five glyphs of 2 pixels from 200, the rest of the 81 x 21 box
  // restored, and nothing outside it.
  EXPECT_EQ(screen_at(200, 100), 1);
  EXPECT_EQ(screen_at(209, 100), 1);
  EXPECT_EQ(screen_at(210, 100), 5);
  EXPECT_EQ(screen_at(280, 120), 5);
  EXPECT_EQ(screen_at(281, 120), 7);
  EXPECT_EQ(screen_at(280, 121), 7);
  EXPECT_EQ(screen_at(199, 100), 7);
}

TEST_F(BoothDrawing, BlankingFadesToABlackScreen) {
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(9));
  const uint8_t grey[3] = {30, 30, 30};
  set_palette_entry(9, grey);
  const uint64_t b = vblanks();
  blank_booth_screen(m_Booth.get());
  EXPECT_GT(vblanks(), b);
  EXPECT_EQ(std::count(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 0), FRAME_PIXELS);
  uint8_t rgb[3];
  get_palette_entry(9, rgb);
  EXPECT_EQ(rgb[0], 0);
}

TEST_F(BoothDrawing, TheGrabIsAnEightBitPictureInTheCurrentPalette) {
  for (int32_t i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = uint8_t(i / SCREEN_WIDTH);
  const uint8_t colour[3] = {63, 32, 1};
  set_palette_entry(3, colour);
  ASSERT_EQ(grab_screen(), 1);
  const auto bmp = ves::tools::read_file(m_Dir->file("grabbed.bmp"));
  ASSERT_TRUE(bmp);
  ASSERT_EQ(bmp->size(), 14u + 40u + 1024u + 307200u);
  const uint8_t* b = bmp->data();
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(ves::read_le32(b + 2), bmp->size());
  EXPECT_EQ(ves::read_le32(b + 10), 1078u);
  EXPECT_EQ(ves::read_le32s(b + 18), 640);
  EXPECT_EQ(ves::read_le32s(b + 22), 480);
  EXPECT_EQ(ves::read_le16(b + 28), 8);
  // Colour 3 as {b, g, r, 0}, 6-bit values widened to 8 bits.
  EXPECT_EQ(b[54 + 12], 4);
  EXPECT_EQ(b[54 + 13], 130);
  EXPECT_EQ(b[54 + 14], 255);
  // Rows bottom up: the file's first row is the screen's last.
  EXPECT_EQ(b[1078], uint8_t(479));
  EXPECT_EQ(b[1078 + 479 * 640], 0);
  // Written through a temporary file renamed over: nothing else is left.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_Dir->path())) ++files;
  EXPECT_EQ(files, 2u);  // booth.iff and grabbed.bmp
}

}  // namespace
