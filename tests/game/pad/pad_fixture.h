// A small pad.iff built by the writer, and a GAMEFLOW.IFF holding only the
// story texts, in a scratch directory with the engine's heaps and a headless
// display; the pointer and buttons come through the platform's input state.
//
// Shape colours: FLIC shape n is a pixel of colour 100 + n (0 the palette, a
// grey ramp; 15 a 2 x 2 block); standard shape n a pixel of colour 200 + n
// (the pointer frames 3 x 3); SCRN shape n a pixel of colour 150 + n; MESS
// shape n a pixel of colour 170 + n; TMAP shape n (a test's "map") a pixel of
// colour 90 + n, a map picture's shape n ("picture") one of 60 + n. Fonts: every glyph 2 wide, 3 high,
// ink 1. Sounds: 0.3 s each.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/pad/pad.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/game/pad_writer.h"

namespace pad_test {

constexpr uint8_t FLIC_COLOUR = 100, STANDARD_COLOUR = 200, PAGE_COLOUR = 150, MESS_COLOUR = 170;
constexpr uint8_t MAP_COLOUR = 90, PICTURE_COLOUR = 60;

// The fixture's source: FLIC, FONT, STD_, SCRN (TXT1 status, TXT2 ship with
// its second list, TXT3 cargo with its second list, TXT4, TXT5) and MESS.
std::string fixture_source();
ves::tools::PadAssetResolver fixture_assets();
// A pad.iff from a source with the fixture's assets; fails the test when the
// writer refuses it.
ves::tools::Bytes build_pad_file(const std::string& source);
// Story texts 0-2 ("story zero" ...), as GAMEFLOW.IFF's INIT TXT2.
ves::tools::Bytes story_gameflow();

class PadTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Moves the pointer from where the pad puts it (320, 300) to the screen
  // point and holds the left button down.
  static void hold_at(int32_t x, int32_t y);
  static uint8_t screen_at(int32_t x, int32_t y);

  std::unique_ptr<ves::tools::ScratchDir> m_Dir;
  std::unique_ptr<PAD> m_Pad;
  size_t m_BlocksBefore = 0;
};

}  // namespace pad_test
