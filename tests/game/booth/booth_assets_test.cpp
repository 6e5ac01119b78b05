// Loading and releasing the booth's assets: what is held between, the
// ambient loops, no heap block left behind, and the messages of a booth file
// without a form or a chunk.
#include <gtest/gtest.h>

#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/booth/booth_terminal.h"
#include "game/flow/texts/text_table.h"
#include "tests/game/booth/booth_fixture.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

using booth_test::BoothTest;

using BoothAssets = BoothTest;

TEST_F(BoothAssets, LoadHoldsTheAssetsAndReleaseGivesEveryBlockBack) {
  // Counted before the file is opened, so blocks taken by opening and by loading must both be
  // returned.
  const size_t before = mem_blocks_in_use();
  open_booth();
  BOOTH_TERMINAL& b = *m_Booth;
  for (int32_t slot : {FONT_FT30, FONT_FT14, FONT_FT12, FONT_FT11, FONT_FT10}) EXPECT_NE(b.m_pTextFonts[slot], nullptr);
  EXPECT_EQ(b.m_pTextFonts[BOOTH_EMPTY_FONT_SLOT], nullptr);
  // m_pFontData points into the loaded fonts and owns nothing, so these pointers are valid only
  // until the release.
  EXPECT_EQ(b.m_pFontData[0], &b.m_pTextFonts[FONT_FT30]->m_Font);
  EXPECT_EQ(b.m_pFontData[4], &b.m_pTextFonts[FONT_FT10]->m_Font);
  EXPECT_STREQ(booth_text(&b, 121), "abc");
  // An unknown text number gives an empty string, not a null pointer.
  EXPECT_STREQ(booth_text(&b, 9999), "");
  EXPECT_STREQ(b.m_Strings[0], "first");
  // The fixture sets only strings 0 and 23; an entry between them must read as empty.
  EXPECT_STREQ(b.m_Strings[1], "");
  EXPECT_STREQ(b.m_Strings[23], "last");
  EXPECT_NE(b.m_SavedPanel.m_Bitmap.m_pPixels, nullptr);
  // The canvas and bitmap limits are the last valid coordinates, so 640 x 480 gives 639 and 479.
  EXPECT_EQ(b.m_SavedPanel.m_Canvas.m_Right, 639);
  EXPECT_EQ(b.m_Scratch.m_Bitmap.m_LastY, 479);
  EXPECT_EQ(b.m_BoothColourMaps[28][1], 79);
  EXPECT_EQ(b.m_AmbientOn, 0);  // the options are off
  // The file stands in BOOT again.
  EXPECT_EQ(b.m_BoothFile.m_pForms->type, ves::make_id("BOOT"));

  release_booth_assets(&b);
  // Tells TearDown that the assets are gone; otherwise it would release them a second time.
  m_Loaded = false;
  EXPECT_EQ(mem_blocks_in_use(), before);
  EXPECT_EQ(b.m_BoothFile.m_fOpen, 0);
  EXPECT_EQ(b.m_pBoothTexts, nullptr);
  EXPECT_EQ(b.m_pStandardShapes, nullptr);
}

TEST_F(BoothAssets, AmbientLoopsOnlyWithBoothSoundAndSound) {
  audio_startup();
  // Sound has to be open before open_booth, because the ambient loops are started while the assets
  // load. TearDown closes it.
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  struct CASE {
    uint8_t booth_sfx, global_sound;
    bool ambient;
  };
  const CASE cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {0, 0, false}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.booth_sfx) + " " + std::to_string(c.global_sound));
    // Both settings are written before the booth opens; a change afterwards would come too late
    // for the loading step that reads them.
    game_settings.m_BoothSfx = c.booth_sfx;
    game_settings.m_GlobalSound = c.global_sound;
    open_booth();
    EXPECT_EQ(m_Booth->m_AmbientOn, c.ambient ? 1 : 0);
    for (int32_t voice : m_Booth->m_AmbientVoices) {
      EXPECT_EQ(voice >= 0, c.ambient);
      EXPECT_EQ(voice_is_playing(voice) != 0, c.ambient);
    }
    // The voice number is kept from before the release, so the same voice can be asked about
    // afterwards. Without ambient sound it is negative, and voice_is_playing must answer 0 for
    // that as well.
    const int32_t voice = m_Booth->m_AmbientVoices[0];
    release_booth_assets(m_Booth.get());
    m_Loaded = false;
    EXPECT_EQ(m_Booth->m_AmbientOn, 0);
    EXPECT_EQ(voice_is_playing(voice), 0);  // every voice stopped
  }
}

using BoothAssetsDeathTest = BoothTest;

// EXPECT_EXIT runs open_booth in a child process, so the exit does not end the test program and
// the parent's booth stays unopened, with m_Loaded false.
TEST_F(BoothAssetsDeathTest, AMissingFormOrChunkIsNamed) {
  ves::tools::IffWriter without_std;
  without_std.begin_form("BOOT").begin_form("FONT").end_form().end_form();
  std::string source = booth_test::fixture_source();
  const size_t text = source.find("    TEXT texts");
  // Cuts from the TEXT line through the first END after it; the 4 is the length of "END" and its
  // line break. The rest of the source stays well formed, so only the chunk is missing.
  source.erase(text, source.find("END\n", text) + 4 - text);
  struct CASE {
    ves::tools::Bytes file;
    const char* message;
  };
  const CASE cases[] = {
      {without_std.finish(), "Vessarion 2 - The Gloamfall.: Booth IFF - form STD_"},
      {booth_test::build_booth_file(source), "Vessarion 2 - The Gloamfall.: Booth IFF - chunk TEXT"},
  };
  for (const CASE& c : cases) {
    m_Dir->write("booth.iff", c.file);
    EXPECT_EXIT(open_booth(), testing::ExitedWithCode(1), c.message);
  }
}

}  // namespace
