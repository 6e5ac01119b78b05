// The choreography of the booth, counted in presents, with the fixture's
// one-pixel frames showing where each was drawn last: the logo, the opening
// and closing animations, and a panel opening and closing.
#include "game/booth/panel/booth_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/display.h"
#include "engine/gfx/palette.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_transitions.h"
#include "tests/game/booth/booth_fixture.h"

namespace {

using namespace booth_test;

class BoothPanel : public BoothTest {
 protected:
  // Enters the panel's form and loads its set as A and B.
  BOOTH_PANEL_VALUES enter(BOOTH_PANEL panel, int32_t variant = 0) {
    open_booth();
    const BOOTH_PANEL_VALUES v = booth_panel_values(panel, variant);
    enter_booth_form(m_Booth.get(), v.m_FormA);
    m_Booth->m_pSetA = m_Booth->m_pSetB = load_booth_shapes(m_Booth.get(), ves::make_id("SHP1"));
    return v;
  }
  void TearDown() override {
    mem_free(m_Booth->m_pSetA);
    m_Booth->m_pSetA = m_Booth->m_pSetB = nullptr;
    BoothTest::TearDown();
  }
  void open(const BOOTH_PANEL_VALUES& v) { open_booth_panel(m_Booth.get(), m_Booth->m_pSetA, m_Booth->m_pSetB, v); }
  void close(const BOOTH_PANEL_VALUES& v) {
    close_booth_panel(m_Booth.get(), m_Booth->m_pSetA, m_Booth->m_pSetB, v);
  }
  uint8_t saved_at(int32_t x, int32_t y) const {
    return m_Booth->m_SavedPanel.m_Bitmap.m_pPixels[size_t(y) * SCREEN_WIDTH + size_t(x)];
  }
};

TEST_F(BoothPanel, OpeningPresentsAndFades) {
  struct CASE {
    const char* what;
    BOOTH_PANEL panel;
    int32_t direct;
    uint64_t presents;  // 0: not counted (a fade)
    bool fades;
  };
  const CASE cases[] = {
      {"a panel", BOOTH_PANEL::COMM, 0, 18, false},
      {"with the second sprite animation", BOOTH_PANEL::RECD, 0, 26, false},
      {"direct", BOOTH_PANEL::COMM, 1, 0, true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const BOOTH_PANEL_VALUES v = enter(c.panel);
    m_Booth->m_DirectEntry = c.direct;
    const uint64_t p = presents(), b = vblanks();
    open(v);
    if (c.presents) {
      EXPECT_EQ(presents() - p, c.presents);
    }
    EXPECT_EQ(vblanks() != b, c.fades);
    // The panel's records were read and its picture kept.
    EXPECT_EQ(m_Booth->m_nHotspots, c.panel == BOOTH_PANEL::COMM ? 2 : 1);
    EXPECT_EQ(m_Booth->m_nButtons, c.panel == BOOTH_PANEL::COMM ? 2 : 0);
    EXPECT_EQ(saved_at(0, 0), PANEL_PICTURE_COLOUR);
    EXPECT_EQ(m_Booth->m_Input.m_CursorFrame, 0);
    TearDown();
    SetUp();
  }
}

TEST_F(BoothPanel, TheEasedSpriteStopsAPixelShortOfItsRestPoint) {
  const BOOTH_PANEL_VALUES v = enter(BOOTH_PANEL::COMM);
  open(v);
  // The ninth travelling frame drew the sprite at (363, 257) before the
  // panel was kept; the sprite rests at (403 - 40, 298 - 40).
  EXPECT_EQ(saved_at(363, 257), SPRITE_COLOUR + 8);
  EXPECT_EQ(saved_at(363, 258), 0);
  EXPECT_EQ(screen_at(363, 257), SPRITE_COLOUR + 8);
  EXPECT_EQ(screen_at(363, 258), SPRITE_COLOUR + 8);
  // The last background frame under the panel, its label at (100, 100).
  EXPECT_EQ(saved_at(160, 0), BACKGROUND_COLOUR + 8);
  EXPECT_EQ(screen_at(160, 0), BACKGROUND_COLOUR + 8);
  EXPECT_EQ(saved_at(100, 100), 1);
}

TEST_F(BoothPanel, TheLabelChunkOfTheVariant) {
  for (int32_t variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    const BOOTH_PANEL_VALUES v = enter(BOOTH_PANEL::RECD, variant);
    EXPECT_EQ(v.m_X1, 80 + 160 * variant);
    open(v);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(saved_at(100, 200 + 10 * k), k == variant ? 1 : 0) << k;
    // The alt sprite rests at (x2 - 63, y2 - 88).
    EXPECT_EQ(screen_at(525 - 63, 240 - 88), ALT_COLOUR + 43 - 28);
    TearDown();
    SetUp();
  }
}

TEST_F(BoothPanel, ClosingDrawsOverTheScreenUnlessTheSecondAnimationRestoresIt) {
  struct CASE {
    const char* what;
    BOOTH_PANEL panel;
    uint64_t presents;
    bool marker_kept;
  };
  const CASE cases[] = {
      {"a panel", BOOTH_PANEL::COMM, 17, true},
      {"with the second sprite animation", BOOTH_PANEL::RECD, 25, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const BOOTH_PANEL_VALUES v = enter(c.panel);
    open(v);
    FRAME_BUFFER[5 * SCREEN_WIDTH + 5] = 250;  // drawn by the screen, not in the saved panel
    const uint64_t p = presents();
    close(v);
    EXPECT_EQ(presents() - p, c.presents);
    EXPECT_EQ(screen_at(5, 5) == 250, c.marker_kept);
    // Back to the first background frame, the sprite at its start.
    EXPECT_EQ(screen_at(160, 0), BACKGROUND_COLOUR);
    EXPECT_EQ(screen_at(v.m_X1 - 40, v.m_Y1 - 40), SPRITE_COLOUR);
    TearDown();
    SetUp();
  }
}

TEST_F(BoothPanel, DirectClosingFadesToABlackScreen) {
  const BOOTH_PANEL_VALUES v = enter(BOOTH_PANEL::COMM);
  m_Booth->m_DirectEntry = 1;
  open(v);
  const uint64_t b = vblanks();
  close(v);
  EXPECT_GT(vblanks(), b);
  EXPECT_TRUE(std::all_of(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, [](uint8_t c) { return c == 0; }));
  uint8_t rgb[3];
  get_palette_entry(PANEL_PICTURE_COLOUR, rgb);
  EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
}

using BoothTransitions = BoothTest;

TEST_F(BoothTransitions, TheLogoWithAndWithoutItsAnimation) {
  for (uint8_t animated : {1, 0}) {
    SCOPED_TRACE(int(animated));
    game_settings.m_AnimTrans = animated;
    open_booth(false);
    const uint64_t p = presents(), b = vblanks();
    booth_logo(m_Booth.get());
    EXPECT_GT(vblanks(), b);  // faded in
    // The background, its frames (2-32) only when animated.
    EXPECT_EQ(screen_at(0, 0), LOGO_BACKGROUND_COLOUR);
    EXPECT_EQ(screen_at(40, 25), animated ? 32 : 0);
    const uint64_t shown = presents() - p;
    static uint64_t with_frames = 0;
    if (animated)
      with_frames = shown;
    else
      EXPECT_EQ(with_frames - shown, 31u);
    // The logo's palette and its brightness tables: colour 200 (grey 50)
    // at 50 per cent is grey 25, first found at 100.
    uint8_t rgb[3];
    get_palette_entry(200, rgb);
    EXPECT_EQ(rgb[0], 50);
    EXPECT_EQ(m_Booth->m_BoothRemaps[REMAP_50][200], 100);
    m_Booth->m_BoothFile.iff_close();
    std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(0));
  }
}

TEST_F(BoothTransitions, OpeningTypesItsLineThenTilesTheScreen) {
  struct CASE {
    int32_t direct;
    uint64_t presents;  // "abc" typed, one more, and 17 tile frames unless direct
  };
  for (const CASE& c : {CASE{0, 3 + 1 + 17}, CASE{1, 3 + 1}}) {
    SCOPED_TRACE(c.direct);
    open_booth();
    m_Booth->m_DirectEntry = c.direct;
    const uint64_t p = presents();
    booth_open_anim(m_Booth.get());
    EXPECT_EQ(presents() - p, c.presents);
    EXPECT_EQ(screen_at(319, 400), 79);  // "T" centred, colour map 28
    EXPECT_EQ(screen_at(317, 430), 1);   // "abc" from 320 - 3
    EXPECT_EQ(screen_at(480, 360), c.direct ? 0 : TILE_COLOUR + 16);
    EXPECT_EQ(m_Booth->m_BoothFile.m_pForms->type, ves::make_id("BOOT"));
    TearDown();
    SetUp();
  }
}

TEST_F(BoothTransitions, ClosingShowsTheLogoBackgroundAndItsFrames) {
  for (int32_t direct : {0, 1}) {
    SCOPED_TRACE(direct);
    open_booth();
    m_Booth->m_DirectEntry = direct;
    // After a direct entry the screen has faded to black.
    const uint8_t black[3] = {0, 0, 0};
    for (int32_t i = 0; i < 256; ++i) set_palette_entry(i, black);
    const uint64_t p = presents(), b = vblanks();
    booth_close_anim(m_Booth.get());
    if (!direct) {
      EXPECT_EQ(presents() - p, 1u + 31u);
    }
    EXPECT_EQ(vblanks() != b, direct == 1);  // the palette fades in only after a direct entry
    EXPECT_EQ(screen_at(0, 0), LOGO_BACKGROUND_COLOUR);
    EXPECT_EQ(screen_at(40, 25), 63);
    EXPECT_EQ(screen_at(319, 400), 79);
    EXPECT_EQ(m_Booth->m_pSetA, nullptr);
    TearDown();
    SetUp();
  }
}

}  // namespace
