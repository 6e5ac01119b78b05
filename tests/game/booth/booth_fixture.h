// A small booth.iff built by the writer, whose shapes tell what was drawn
// where: each animation frame is one pixel of its own colour at its draw
// point, so that a pixel of the screen names the last frame drawn there.
//
// Shape colours (sets logo, tiles, standard, panel):
//   logo      0 palette, 1 background (2 x 2, colour 7), frame n (2-63) colour n
//   tiles     frame k (0-16) colour 100 + k
//   standard  0 shadow, 2-4 backgrounds, cursor frame f (5-14) a 3 x 3 block of
//             colour 200 + f, glow f (15-24) a 5 x 5 block of shade row 1 + f % 6
//   panel     0 picture (colour 9), 1 palette, background 2-10 colour 20 + i,
//             overlay 11-18 colour 40 + j, sprite 19-27 colour 60 + i, the alt
//             frames 28-43 colour 80 + n - 28, button frames 44-48 colour 44-48
//   menu      shape n (0-32) colour 150 + n
// Palettes: entry i is a grey of i / 4 (logo), of 63 - i / 4 (panel).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "game/booth/booth_terminal.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/game/booth_writer.h"

namespace booth_test {

constexpr uint8_t LOGO_BACKGROUND_COLOUR = 7;
constexpr uint8_t PANEL_PICTURE_COLOUR = 9;
constexpr uint8_t TILE_COLOUR = 100, CURSOR_COLOUR = 200;
constexpr uint8_t BACKGROUND_COLOUR = 20, OVERLAY_COLOUR = 40, SPRITE_COLOUR = 60, ALT_COLOUR = 80;
constexpr uint8_t MENU_COLOUR = 150;

// The fixture's source: BOOT with LOG1, LOG2, STD_, FONT, a COMM panel, the
// MENU with its three pages (page 12: exchange at (100, 200), leave at
// (300, 200), page 13 at (500, 200); page 13: repair at (100, 200), page 12
// at (300, 200); page 14: records 0 at (100, 200), page 12 at (300, 200))
// and a RECD panel with four label chunks. Text 121 is "abc", 122 "T", 132 + r
// reporter r's name "Rep<r>".
std::string fixture_source();
// The assets the fixture's source names (fonts: glyphs 2 wide, ink 1).
ves::tools::BoothAssetResolver fixture_assets();
// A booth.iff from a source with the fixture's assets; fails the test when
// the writer refuses it.
ves::tools::Bytes build_booth_file(const std::string& source);

// A headless display and the engine's heaps (built once for the program), a
// scratch directory (current) holding the fixture as booth.iff, and a booth
// object of the test's own. Every test gives back the heap blocks it took.
class BoothTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens booth.iff and enters BOOT (and, with assets, loads them).
  void open_booth(bool assets = true);
  // The screen's pixel.
  static uint8_t screen_at(int32_t x, int32_t y);
  static uint64_t presents();
  static uint64_t vblanks();

  std::unique_ptr<ves::tools::ScratchDir> m_Dir;
  std::unique_ptr<BOOTH_TERMINAL> m_Booth;
  bool m_Loaded = false;
  size_t m_BlocksBefore = 0;
};

// With the program's window and input devices started, so that a test
// gives the pointer and the buttons through the platform's input state (a
// booth entry warps the pointer to (320, 300) first).
class BoothInputTest : public BoothTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
};

}  // namespace booth_test
