/*
 * Makes the pad tests' files from writer-built assets and runs the fixture their suites share. A
 * source text names its assets, the resolver builds each from kind and name, and the writer turns
 * both into the bytes of pad.iff. SetUp writes the game files to a scratch folder before it makes
 * the PAD, and resets the global screen, settings, mission slots and gamevars that tests change.
 * TearDown releases the pad and sound, then compares heap blocks.
 */
#include <cstdlib>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "platform/os/input_state.h"
#include "platform/os/window.h"
#include "tests/game/fixture_assets.h"
#include "tests/game/pad/pad_fixture.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/mission_writer.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/packing/huffman_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace pad_test {

namespace {

using ves::tools::Bytes;
using ves::tools::CHUNK_ASSET;
using ves::tools::IndexedImage;
using ves::tools::PAD_CHUNK_KIND;
using ves::tools::ShapeSetWriter;
using game_test::block;
using game_test::small_font;

// Initialisers in one source file run in order, so the variable is set before g_environment below
// is made.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

// Shapes first..last of one pixel of colour base + n (n = 1 + the size
// for the entries in wide).
Bytes pixel_set(uint8_t base, int32_t count, bool palette_first) {
  // A palette takes entry 0 and is part of count: "flic" asks for 23 entries and gets 22 shapes,
  // coloured base + 1 to base + 22. Colour follows the entry number, so a screen pixel tells which
  // shape was drawn.
  ShapeSetWriter set;
  int32_t n = 0;
  if (palette_first) {
    ves::tools::Palette6 p{};
    // Greys in 6-bit steps: i / 4 takes 0..255 to 0..63.
    for (int i = 0; i < 256; ++i) p[size_t(3 * i)] = p[size_t(3 * i + 1)] = p[size_t(3 * i + 2)] = uint8_t(i / 4);
    set.add_palette(p);
    n = 1;
  }
  for (; n < count; ++n) set.add_shape(block(1, 1, uint8_t(base + n)), 0, 0, 0);
  return set.finish();
}

Bytes standard_set() {
  ShapeSetWriter set;
  for (int n = 0; n < 29; ++n) set.add_shape(block(1, 1, uint8_t(STANDARD_COLOUR + n)), 0, 0, 0);
  for (int f = 0; f < 10; ++f) set.add_shape(block(3, 3, uint8_t(STANDARD_COLOUR + 29 + f)), 0, 0, 0);
  return set.finish();
}

Bytes sound_bank() { return game_test::tone_bank(6615, 6000, 0.2, 6); }

}  // namespace

// Tests search this text to edit it: some insert before "  FORM MESS", one replaces the whole TXT1
// block. If the spacing changes there, find gives npos, on which insert and replace throw.
std::string fixture_source() {
  return R"(FORM BOOT
  FORM FLIC
    SHP1 shapes flic
  END
  FORM FONT
    FNT1 font small
    FNT2 font small
  END
  FORM STD_
    SHP1 shapes standard
    SMP1 bank sounds
  END
  FORM SCRN
    SHP1 shapes pages
    TXT1 texts
      text=1 x=100 y=100 font=1 map=0 align=0
    END
    TXT2 texts
      text=1 x=100 y=100 font=1 map=0 align=0
      NEXT
      text=1 x=100 y=120 font=1 map=2 align=0
    END
    TXT3 texts
      text=1 x=100 y=100 font=1 map=0 align=0
      NEXT
      text=1 x=100 y=120 font=1 map=2 align=0
    END
    TXT4 texts
    END
    TXT5 texts
      text=1 x=100 y=140 font=0 map=4 align=2
    END
  END
  FORM MESS
    SHP1 shapes message
  END
END
)";
}

ves::tools::PadAssetResolver fixture_assets() {
  return [](PAD_CHUNK_KIND kind, const std::string& name, std::string* error) -> std::optional<CHUNK_ASSET> {
    if (kind == PAD_CHUNK_KIND::SHAPES) {
      if (name == "flic") return CHUNK_ASSET{pixel_set(FLIC_COLOUR, 23, true), false};
      if (name == "standard") return CHUNK_ASSET{standard_set(), false};
      if (name == "pages") return CHUNK_ASSET{pixel_set(PAGE_COLOUR, 6, false), false};
      if (name == "message") return CHUNK_ASSET{pixel_set(MESS_COLOUR, 5, false), false};
      if (name == "map") return CHUNK_ASSET{pixel_set(MAP_COLOUR, 4, false), false};
      if (name == "picture") return CHUNK_ASSET{pixel_set(PICTURE_COLOUR, 21, false), false};
    }
    if (kind == PAD_CHUNK_KIND::FONT && name == "small") return CHUNK_ASSET{small_font(), false};
    if (kind == PAD_CHUNK_KIND::BANK && name == "sounds") return CHUNK_ASSET{sound_bank(), false};
    *error = "no fixture asset";
    return std::nullopt;
  };
}

Bytes build_pad_file(const std::string& source) {
  std::string error;
  const auto file = ves::tools::write_pad_source(source, fixture_assets(), &error);
  // EXPECT, since ASSERT cannot stand in a function that returns a value; after a failed build the
  // caller goes on with empty bytes.
  EXPECT_TRUE(file) << error;
  return file ? *file : Bytes{};
}

Bytes story_gameflow() {
  ves::tools::IffWriter w;
  w.begin_form("INIT");
  w.chunk("TXT2", *ves::tools::huffman_table({"story zero", "story one", "story two"}));
  w.end_form();
  return w.finish();
}

testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new game_test::DisplayEnvironment(g_headless));

void PadTest::SetUpTestSuite() {
  // The static runs this once per process, though each suite calls SetUpTestSuite; only the input
  // is started and stopped per suite.
  static const bool window = [] {
    ves::os::register_window_class("pad test", [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t {
      return 0;
    });
    ves::os::create_window("pad test", "pad test");
    return true;
  }();
  ASSERT_TRUE(window);
  start_input(nullptr);
}

void PadTest::TearDownTestSuite() { stop_input(); }

void PadTest::SetUp() {
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(0));
  // Built once, while the folder is new for each test, so a pad.iff that one test rewrites does
  // not reach the next.
  static const Bytes fixture = build_pad_file(fixture_source());
  m_Dir = std::make_unique<ves::tools::ScratchDir>(true);
  m_Dir->write("pad.iff", fixture);
  m_Dir->write("GAMEFLOW.IFF", story_gameflow());
  // The mission boxes' texts: none, so each shows the fallback text.
  game_settings.install_path = m_Dir->path();
  for (const char* name : mission_file_table) m_Dir->write(name, ves::tools::write_mission_file({}));
  m_Pad = std::make_unique<PAD>();
  init_pad(m_Pad.get());
  game_settings.m_AnimTrans = 0;
  game_settings.m_BoothSfx = game_settings.m_GlobalSound = 0;
  for (MISSION_SLOT& s : mission_slots) s.m_State = MISSION_FREE;
  gamevars[GAMEVAR_STORY_TEXT] = 0;
  gamevars[GAMEVAR_STORY_OBJECTIVE] = -1;
  ves::clear_placeholder_calls();
  ves::os::input::reset();
  // Counted after init_pad, so a test must free what it allocates itself: one block more or less
  // at TearDown fails it.
  m_BlocksBefore = mem_blocks_in_use();
}

void PadTest::TearDown() {
  ves::os::input::reset();
  destroy_pad(m_Pad.get());
  m_Pad.reset();
  audio_close();
  m_Dir.reset();
  EXPECT_EQ(mem_blocks_in_use(), m_BlocksBefore) << "heap blocks left behind";
}

void PadTest::hold_at(int32_t x, int32_t y) {
  // The motion is relative and taken from (320, 300): 524, 330 moves by 204, 30. Motions add up
  // and the button stays down, so reset the input before holding another point.
  ves::os::input::add_mouse_motion(x - 320, y - 300);
  ves::os::input::set_mouse_button(0, true);
}

uint8_t PadTest::screen_at(int32_t x, int32_t y) { return FRAME_BUFFER[size_t(y) * SCREEN_WIDTH + size_t(x)]; }

}  // namespace pad_test
