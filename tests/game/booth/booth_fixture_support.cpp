/*
 * Builds a small booth.iff in memory and gives each test a cleared screen, a scratch directory
 * with that file and a booth object. The shape sets are drawn as plain colour blocks, the resolver
 * hands them to the writer by the names used in the source text, and the finished bytes are
 * written out by SetUp for open_booth to read. TearDown undoes this in reverse and compares the
 * heap's block count with the one taken at the start. The input variant adds a window and input
 * devices on top of the same steps.
 */
#include <cstdlib>

#include "engine/core/display.h"
#include "engine/data/iff_packed.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/booth/booth_terminal.h"
#include "platform/display/ddraw.h"
#include "platform/os/input_state.h"
#include "platform/os/window.h"
#include "tests/game/booth/booth_fixture.h"
#include "tests/game/fixture_assets.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace booth_test {

namespace {

using ves::tools::BOOTH_ASSET;
using ves::tools::BOOTH_CHUNK_KIND;
using ves::tools::Bytes;
using ves::tools::IndexedImage;
using ves::tools::ShapeSetWriter;
using game_test::block;
using game_test::small_font;

// Set during static initialisation, so the variable is in place before the display is started. The
// comma expression always yields true; the value is there to be passed to the environment further
// down, which must therefore stay below this line.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

// Components are 6-bit, 0 to 63, so four neighbouring entries share a grey. Entry 200 is 50 in the
// plain ramp and 13 in the inverted one, which lets a test tell which palette is set.
ves::tools::Palette6 grey_palette(bool inverted) {
  ves::tools::Palette6 p{};
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) p[size_t(3 * i + c)] = uint8_t(inverted ? 63 - i / 4 : i / 4);
  return p;
}

Bytes logo_set() {
  ShapeSetWriter set;
  set.add_palette(grey_palette(false));
  set.add_shape(block(2, 2, LOGO_BACKGROUND_COLOUR), 0, 0, 0);
  // The palette takes index 0 and the background 1, so starting at 2 makes a frame's index equal
  // to its colour.
  for (int n = 2; n <= 63; ++n) set.add_shape(block(1, 1, uint8_t(n)), 0, 0, 0);
  return set.finish();
}

Bytes tiles_set() {
  ShapeSetWriter set;
  for (int k = 0; k <= 16; ++k) set.add_shape(block(1, 1, uint8_t(TILE_COLOUR + k)), 0, 0, 0);
  return set.finish();
}

// The order of the calls fixes the indices: 0, then 1-4, then ten cursor frames from 5 and ten
// glow frames from 15. Glow values repeat after six, so f = 7 gives 2.
Bytes standard_set() {
  ShapeSetWriter set;
  set.add_shape(block(2, 2, 1), 0, 0, 0);
  for (int n = 1; n <= 4; ++n) set.add_shape(block(1, 1, 3), 0, 0, 0);
  for (int f = 0; f < 10; ++f) set.add_shape(block(3, 3, uint8_t(CURSOR_COLOUR + f)), 0, 0, 0);
  for (int f = 0; f < 10; ++f) set.add_shape(block(5, 5, uint8_t(1 + f % 6)), 0, 0, 0);
  return set.finish();
}

// Indices come from the order of the calls: the picture is 0, the palette 1, and the groups of 9,
// 8 and 9 shapes then start at 2, 11 and 19, which brings the next loop to 28. Adding or dropping
// one shape shifts all that follow, and the buttons' first=44 in the source would point at another
// frame.
Bytes panel_set() {
  ShapeSetWriter set;
  set.add_shape(block(1, 1, PANEL_PICTURE_COLOUR), 0, 0, 0);
  set.add_palette(grey_palette(true));
  for (int i = 0; i < 9; ++i) set.add_shape(block(1, 1, uint8_t(BACKGROUND_COLOUR + i)), 0, 0, 0);
  for (int j = 0; j < 8; ++j) set.add_shape(block(1, 1, uint8_t(OVERLAY_COLOUR + j)), 0, 0, 0);
  for (int i = 0; i < 9; ++i) set.add_shape(block(1, 1, uint8_t(SPRITE_COLOUR + i)), 0, 0, 0);
  for (int n = 28; n <= 43; ++n) set.add_shape(block(1, 1, uint8_t(ALT_COLOUR + n - 28)), 0, 0, 0);
  for (int n = 44; n <= 48; ++n) set.add_shape(block(1, 1, uint8_t(n)), 0, 0, 0);
  return set.finish();
}

Bytes menu_set() {
  ShapeSetWriter set;
  for (int n = 0; n <= 32; ++n) set.add_shape(block(1, 1, uint8_t(MENU_COLOUR + n)), 0, 0, 0);
  return set.finish();
}

Bytes sound_bank() { return game_test::tone_bank(11025, 8000, 0.1, 8); }

}  // namespace

// The names after shapes, bank and font are looked up by fixture_assets, so a new name needs an
// entry there too. The indentation and the closing END of the TEXT chunk matter as well, because a
// test cuts that chunk out by searching for them.
std::string fixture_source() {
  return R"(FORM BOOT
  FORM LOG1
    SHP1 shapes logo
  END
  FORM LOG2
    TXT1 data "not read"
    SHP1 shapes tiles
  END
  FORM STD_
    SMP1 bank sounds
    SHP1 shapes standard
    TEXT texts
      64: Credits
      121: abc
      122: T
      132: Rep0
      133: Rep1
    END
    TXT1 strings
      0: first
      23: last
    END
  END
  FORM FONT
    FT30 font small
    FT14 font small
    FT12 font small
    FT11 font small
    FT10 font small
  END
  FORM COMM
    SHP1 shapes panel
    TXT1 labels
      text=64 x=100 y=100 font=2 map=0 align=0
    END
    HOT1 hotspots
      x0=10 y0=10 x1=20 y1=20 id=0
      x0=30 y0=10 x1=40 y1=20 id=1
    END
    BUT1 buttons
      x=12 y=12 set=0 first=44 hover=46 click=48
      x=32 y=12 set=1 first=44 hover=46 click=48
    END
  END
  FORM MENU
    SHP1 shapes menu
    FORM MEN0
      DAT1 menu
        x=100 y=200 id=6 link=0
        x=300 y=200 id=0 link=-1
        x=500 y=200 id=13 link=0
      END
      TXT1 labels
      END
    END
    FORM MEN1
      DAT1 menu
        x=100 y=200 id=2 link=0
        x=300 y=200 id=12 link=-1
      END
      TXT1 labels
      END
    END
    FORM MEN2
      DAT1 menu
        x=100 y=200 id=7 link=0
        x=300 y=200 id=12 link=-1
      END
      TXT1 labels
      END
    END
  END
  FORM RECD
    SHP1 shapes panel
    TXT1 labels
      text=64 x=100 y=200 font=1 map=0 align=0
    END
    TXT2 labels
      text=64 x=100 y=210 font=1 map=0 align=0
    END
    TXT3 labels
      text=64 x=100 y=220 font=1 map=0 align=0
    END
    TXT4 labels
      text=64 x=100 y=230 font=1 map=0 align=0
    END
    HOT1 hotspots
      x0=10 y0=10 x1=20 y1=20 id=0
    END
    BUT1 buttons
    END
  END
END
)";
}

// Both the kind and the name have to match; an unknown name of a known kind falls through to the
// error at the end. That error is written without a null check, so the caller must pass a string.
ves::tools::BoothAssetResolver fixture_assets() {
  return [](BOOTH_CHUNK_KIND kind, const std::string& name, std::string* error) -> std::optional<BOOTH_ASSET> {
    if (kind == BOOTH_CHUNK_KIND::SHAPES) {
      if (name == "logo") return BOOTH_ASSET{logo_set(), false};
      if (name == "tiles") return BOOTH_ASSET{tiles_set(), false};
      if (name == "standard") return BOOTH_ASSET{standard_set(), false};
      if (name == "panel") return BOOTH_ASSET{panel_set(), false};
      if (name == "menu") return BOOTH_ASSET{menu_set(), false};
    }
    if (kind == BOOTH_CHUNK_KIND::FONT && name == "small") return BOOTH_ASSET{small_font(), false};
    if (kind == BOOTH_CHUNK_KIND::BANK && name == "sounds") return BOOTH_ASSET{sound_bank(), false};
    *error = "no fixture asset";
    return std::nullopt;
  };
}

// Uses EXPECT and not ASSERT because the function returns a value. After a refusal the test is
// marked failed but goes on with an empty file.
Bytes build_booth_file(const std::string& source) {
  std::string error;
  const auto file = ves::tools::write_booth_source(source, fixture_assets(), &error);
  EXPECT_TRUE(file) << error;
  return file ? *file : Bytes{};
}

// Registered during static initialisation, so the display is set up before the first test runs.
// The test framework owns the object and deletes it.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new game_test::DisplayEnvironment(g_headless));

void BoothTest::SetUp() {
  // The limits are the last valid column and row, hence the - 1.
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(0));
  // Built once, on the first SetUp, and reused. Tests may overwrite booth.iff freely, since each
  // gets a fresh copy in its own directory.
  static const Bytes fixture = build_booth_file(fixture_source());
  m_Dir = std::make_unique<ves::tools::ScratchDir>(true);
  m_Dir->write("booth.iff", fixture);
  m_Booth = std::make_unique<BOOTH_TERMINAL>();
  game_settings.m_AnimTrans = 1;
  // Sound is off by default, so loading starts no ambient loops unless a test turns both settings
  // on before it opens the booth.
  game_settings.m_BoothSfx = game_settings.m_GlobalSound = 0;
  // Taken last, so that only blocks used by the test itself are compared in TearDown.
  m_BlocksBefore = mem_blocks_in_use();
}

// The release needs the booth object, so it comes before the reset, and the blocks are counted
// only when everything is down. A test that has released the assets itself must have cleared
// m_Loaded.
void BoothTest::TearDown() {
  if (m_Loaded) release_booth_assets(m_Booth.get());
  m_Loaded = false;
  m_Booth.reset();
  audio_close();
  m_Dir.reset();
  EXPECT_EQ(mem_blocks_in_use(), m_BlocksBefore) << "heap blocks left behind";
}

void BoothTest::open_booth(bool assets) {
  m_Booth->m_BoothFile.iff_open_read("booth.iff");
  enter_booth_form(m_Booth.get(), ves::make_id("BOOT"));
  // Without assets the file is left open inside BOOT and m_Loaded stays false, so closing it and
  // freeing anything loaded is up to the test.
  if (!assets) return;
  booth_load_assets(m_Booth.get());
  m_Loaded = true;
}

// Rows lie one after another from the top: (15, 2) is byte 2 x 640 + 15 = 1295. The coordinates
// are not checked, so they must lie on the screen.
uint8_t BoothTest::screen_at(int32_t x, int32_t y) { return FRAME_BUFFER[size_t(y) * SCREEN_WIDTH + size_t(x)]; }
uint64_t BoothTest::presents() { return ves::dd::display_stats().presents; }
uint64_t BoothTest::vblanks() { return ves::dd::display_stats().vblanks; }

void BoothInputTest::SetUpTestSuite() {
  // A function-local static, so the window class is registered and the window created once even
  // when several suites use this fixture. The input devices, in contrast, are started and stopped
  // for each suite.
  static const bool window = [] {
    ves::os::register_window_class("booth test", [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t {
      return 0;
    });
    ves::os::create_window("booth test", "booth test");
    return true;
  }();
  ASSERT_TRUE(window);
  start_input(nullptr);
}

void BoothInputTest::TearDownTestSuite() { stop_input(); }

void BoothInputTest::SetUp() {
  BoothTest::SetUp();
  // The input state outlives a test, so motion or a held button is cleared both before and after;
  // a leftover click could otherwise end the next booth visit early.
  ves::os::input::reset();
}

void BoothInputTest::TearDown() {
  ves::os::input::reset();
  BoothTest::TearDown();
}

}  // namespace booth_test
