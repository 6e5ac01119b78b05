// The end credits against the headless display, with a small credits.iff
// from the credits writer: the script's pages, the places of their texts,
// holds on timer_ticks, the fades, the keys that end them, and the refusal
// of a damaged file.
#include "game/flow/title/credits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/data/byte_order.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/palette.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "game/flow/planet_screen.h"
#include "platform/display/ddraw.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"
#include "space/resources/space_resources.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/game/credits_writer.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

using ves::tools::Bytes;

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

constexpr int32_t GLYPH_HEIGHT = 10, GLYPH_INK = 6, GLYPH_WIDTH = 8;
constexpr uint8_t INK = 1;  // glyph value 1 through the identity map

// Every printable glyph a block of ink GLYPH_INK wide and GLYPH_HEIGHT high
// at its left; the space is blank.
Bytes block_font() {
  std::vector<ves::tools::FontGlyph> glyphs(128);
  for (size_t c = 0; c < glyphs.size(); ++c) {
    glyphs[c].width = c < 32 ? 0 : GLYPH_WIDTH;
    glyphs[c].pixels.assign(size_t(glyphs[c].width) * GLYPH_HEIGHT, 0);
    if (c <= 32) continue;
    for (int32_t y = 0; y < GLYPH_HEIGHT; ++y)
      for (int32_t x = 0; x < GLYPH_INK; ++x) glyphs[c].pixels[size_t(y * GLYPH_WIDTH + x)] = 1;
  }
  return ves::tools::write_font(GLYPH_HEIGHT, glyphs);
}

ves::tools::Palette6 test_palette(int32_t shift) {
  ves::tools::Palette6 p{};
  for (size_t i = 3; i < p.size(); ++i) p[i] = uint8_t((i * 7 + size_t(shift)) % 50 + 10);
  return p;
}

ves::tools::CreditsSource test_source(int32_t texts = CREDITS_TEXT_COUNT) {
  ves::tools::CreditsSource source;
  source.font1 = source.font2 = block_font();
  source.palette = test_palette(0);
  source.closing_palette = test_palette(5);
  for (int i = 0; i < 256; ++i) source.colour_map[size_t(i)] = uint8_t(i);
  for (size_t n = 0; n < ves::tools::CREDIT_PICTURE_COUNT; ++n) {
    ves::tools::IndexedImage& img = source.pictures[n].image;
    img.width = img.height = 4;
    img.pixels.assign(16, uint8_t(20 + n));
  }
  for (int32_t n = 0; n < texts; ++n) source.texts += std::to_string(n) + ": t" + std::to_string(n) + "\n";
  return source;
}

Bytes credits_file(const ves::tools::CreditsSource& source) {
  std::string error;
  const auto file = ves::tools::write_credits(source, &error);
  EXPECT_TRUE(file) << error;
  return file.value_or(Bytes{});
}

// The file with its chunks replaced (or left out, for nullopt), in order.
Bytes credits_with(const std::map<std::string, std::optional<Bytes>>& changes, const char* form = "CRED") {
  ves::tools::CreditsSource source = test_source();
  source.deflate = false;
  std::string error;
  const auto texts = ves::tools::parse_text_source(source.texts, &error);
  std::map<std::string, Bytes> chunks = {{"FNT1", source.font1},
                                         {"FNT2", source.font2},
                                         {"PICS", ves::tools::write_credit_pictures(source)},
                                         {"CRAP", ves::tools::write_text_table(*texts)}};
  ves::tools::IffWriter w;
  w.begin_form(form);
  for (const char* id : {"FNT1", "FNT2", "PICS", "CRAP"}) {
    const auto change = changes.find(id);
    if (change == changes.end())
      w.chunk(id, chunks[id]);
    else if (change->second)
      w.chunk(id, *change->second);
  }
  w.end_form();
  return w.finish();
}

// Adds 1 to timer_ticks every 10 ms of virtual time, as the audio timer
// does, and calls the watcher after each tick.
class Ticker {
 public:
  explicit Ticker(std::function<void(int32_t)> watch = {}) : m_Watch(std::move(watch)) {
    m_Thread = ves::os::start_thread(
        [this] {
          while (!m_Stop.load()) {
            ves::os::sleep_ms(10);
            const int32_t ticks = ++timer_ticks;
            if (m_Watch) m_Watch(ticks);
          }
        },
        1 << 16, "ticker");
  }
  ~Ticker() {
    m_Stop = true;
    m_Thread.join();
  }

 private:
  std::function<void(int32_t)> m_Watch;
  std::atomic<bool> m_Stop{false};
  ves::os::Thread m_Thread;
};

// Presses a key (its latch) once the virtual clock has moved on by ms.
class LateKey {
 public:
  LateKey(int32_t scan, uint32_t ms) {
    m_Thread = ves::os::start_thread(
        [scan, ms] {
          ves::os::sleep_ms(ms);
          key_state.m_Pressed[scan] = 1;
        },
        1 << 16, "late key");
  }
  ~LateKey() { m_Thread.join(); }

 private:
  ves::os::Thread m_Thread;
};

class Credits : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_headless);
    ASSERT_EQ(start_display(), 0);
    ASSERT_EQ(mem_init(), 1);
    game_settings.install_path = game_settings.cd_path = dir.path();
    // The screen buffers' set-up opens the model and texture archives.
    dir.write("spacegeo.iff", ves::tools::bigf_archive({}));
    dir.write("spacetex.iff", ves::tools::bigf_archive({}));
    alloc_screen_buffers();
    clear_keys();
    black_palette();
    timer_ticks = 0;
  }
  void TearDown() override {
    clear_keys();
    close_space_resources();
    free_screen_buffers();
    free_inflate();
    mem_shutdown();  // a block left behind would end the test
    stop_display();
  }

  static void black_palette() {
    const uint8_t black[3] = {};
    for (int32_t i = 0; i < 256; ++i) set_palette_entry(i, black);
  }
  static std::vector<uint8_t> palette_now() {
    std::vector<uint8_t> out(RGB_PALETTE_SIZE);
    for (int32_t i = 0; i < 256; ++i) get_palette_entry(i, out.data() + 3 * i);
    return out;
  }
  static uint64_t presents() { return ves::dd::display_stats().presents; }

  // Loads the file written into the directory, plays the words, frees.
  int32_t play(const std::vector<uint16_t>& words) {
    dir.write("credits.iff", credits_file(test_source()));
    CREDITS_DATA data = load_credits_data();
    const int32_t result = play_credits_script(data, words.data(), words.size());
    free_credits_data(&data);
    return result;
  }

  ves::tools::ScratchDir dir;
};

// The script read back page by page: the command and its operands.
struct Page {
  uint16_t command;
  std::vector<uint16_t> operands;
};

std::vector<Page> pages_of_script(size_t* end) {
  std::vector<Page> pages;
  size_t at = 0;
  while (at < CREDITS_SCRIPT_SIZE && credits_script[at] != CREDITS_END) {
    Page page{credits_script[at++], {}};
    size_t n = 0;
    if (page.command == 1) n = 3;
    if (page.command >= 2 && page.command <= 4) n = size_t(credits_script[at]) + 1;
    page.operands.assign(credits_script + at, credits_script + at + n);
    at += n;
    pages.push_back(page);
  }
  *end = at;
  return pages;
}

TEST_F(Credits, TheScriptHoldsEveryPageInOrder) {
  size_t end = 0;
  const std::vector<Page> pages = pages_of_script(&end);
  EXPECT_EQ(end, CREDITS_SCRIPT_SIZE - 1);
  EXPECT_EQ(credits_script[CREDITS_SCRIPT_SIZE - 1], CREDITS_END);
  // The last two pages are no pages: the words 225 and 226.
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[pages.size() - 2].command, 225);
  EXPECT_EQ(pages.back().command, 226);

  std::vector<uint16_t> pictures, wide_texts;
  std::multiset<uint16_t> texts;
  size_t wide_lists = 0;
  for (const Page& p : pages) {
    if (p.command == 1) {
      pictures.push_back(p.operands[0]);
      texts.insert(p.operands.begin() + 1, p.operands.end());
    } else if (p.command >= 2 && p.command <= 4) {
      texts.insert(p.operands.begin() + 1, p.operands.end());
      if (p.command == 2) {
        EXPECT_EQ(p.operands[0], 2);
      }
      if (p.command != 4) continue;
      ++wide_lists;
      EXPECT_GE(p.operands[0], 6);
      EXPECT_LE(p.operands[0], 14);
      wide_texts.insert(wide_texts.end(), p.operands.begin() + 1, p.operands.end());
    }
  }
  EXPECT_EQ(pictures, (std::vector<uint16_t>{4, 5, 14, 9, 7, 10, 8, 11, 12, 3, 2, 13, 6, 15}));
  // Fourteen lists at x 80 for 72-216 and one for 219-224.
  EXPECT_EQ(wide_lists, 15u);
  std::vector<uint16_t> expected;
  for (uint16_t t = 72; t <= 216; ++t) {
    expected.push_back(t);
    if (t == 88 || t == 133) expected.push_back(217);
  }
  for (uint16_t t = 219; t <= 224; ++t) expected.push_back(t);
  EXPECT_EQ(wide_texts, expected);
  // Every text but 217 and the closing page's 218 appears exactly once.
  for (uint16_t t = 0; t <= 224; ++t) {
    if (t == 217 || t == 218) continue;
    EXPECT_EQ(texts.count(t), 1u) << t;
  }
  EXPECT_EQ(texts.count(217), 7u);  // five short lists and two long ones
}

// A key ends each page during its first fade, leaving what it drew in the
// frame buffer.
TEST_F(Credits, PagesPutTheirTextsInPlace) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    int32_t first_x;   // left edge of the first line's ink
    int32_t first_y;   // its top
    int32_t lines;     // lines, 30 apart, for lists
  };
  // "t10" is 3 glyphs, 24 pixels wide: centred at 320 it starts at 308.
  const Case cases[] = {
      {"8 centred lines", {2, 8, 10, 11, 12, 13, 14, 15, 16, 17, CREDITS_END}, 308, 120, 8},
      {"1 line at x 120", {3, 1, 0, CREDITS_END}, 120, 225, 1},
      {"14 lines at x 80", {4, 14, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, CREDITS_END}, 80, 30, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key_state.m_Pressed[1] = 1;
    EXPECT_EQ(play(c.words), 1);
    for (int32_t line = 0; line < c.lines; ++line) {
      const int32_t y = c.first_y + 30 * line;
      EXPECT_EQ(FRAME_BUFFER[size_t(y) * SCREEN_WIDTH + size_t(c.first_x)], INK) << line;
      EXPECT_EQ(FRAME_BUFFER[size_t(y) * SCREEN_WIDTH + size_t(c.first_x - 1)], 0) << line;
      EXPECT_EQ(FRAME_BUFFER[size_t(y - 1) * SCREEN_WIDTH + size_t(c.first_x)], 0) << line;
    }
    EXPECT_EQ(FRAME_BUFFER[size_t(c.first_y + 30 * c.lines) * SCREEN_WIDTH + size_t(c.first_x)], 0);
  }

  // A picture page: the picture at (239, 60), its texts centred at y 270
  // and 300 ("t1" and "t2" start at 312).
  key_state.m_Pressed[1] = 1;
  EXPECT_EQ(play({1, 4, 1, 2, CREDITS_END}), 1);
  EXPECT_EQ(FRAME_BUFFER[60 * SCREEN_WIDTH + 239], 20 + 2);  // picture 4 is the third
  EXPECT_EQ(FRAME_BUFFER[59 * SCREEN_WIDTH + 239], 0);
  EXPECT_EQ(FRAME_BUFFER[270 * SCREEN_WIDTH + 312], INK);
  EXPECT_EQ(FRAME_BUFFER[300 * SCREEN_WIDTH + 312], INK);
  // The closing page: picture 17 at (289, 200), text 218 at y 465.
  key_state.m_Pressed[1] = 1;
  EXPECT_EQ(play({5, CREDITS_END}), 1);
  EXPECT_EQ(FRAME_BUFFER[200 * SCREEN_WIDTH + 289], 20 + 14);
  EXPECT_EQ(FRAME_BUFFER[465 * SCREEN_WIDTH + 304], INK);  // "t218": 32 pixels
  EXPECT_EQ(FRAME_BUFFER[465 * SCREEN_WIDTH + 303], 0);
  // Words that are no command draw nothing.
  const uint64_t before = presents();
  EXPECT_EQ(play({225, 226, 7, CREDITS_END, 3, 1, 0}), 0);
  EXPECT_EQ(presents(), before);
}

// The page stays from the end of its fade-in until the tick count reaches
// its start plus the hold, then fades out.
TEST_F(Credits, HoldsCountTimerTicks) {
  struct Case {
    std::vector<uint16_t> words;
    int32_t hold;
    int32_t palette;  // the entry faded in to
  };
  const Case cases[] = {
      {{1, 2, 1, 2, CREDITS_END}, 180, 0},
      {{2, 2, 1, 2, CREDITS_END}, 120, 0},
      {{3, 1, 1, CREDITS_END}, 85, 0},
      {{4, 1, 1, CREDITS_END}, 85, 0},
      {{5, CREDITS_END}, 85, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    black_palette();
    const ves::tools::Palette6 target = test_palette(c.palette ? 5 : 0);
    const std::vector<uint8_t> full(target.begin(), target.end());
    int32_t reached = -1, left = -1;
    {
      Ticker ticker([&](int32_t ticks) {
        const bool at_target = palette_now() == full;
        if (at_target && reached < 0) reached = ticks;
        if (!at_target && reached >= 0 && left < 0) left = ticks;
      });
      EXPECT_EQ(play(c.words), 0);
    }
    ASSERT_GE(reached, 0);
    ASSERT_GE(left, 0);
    EXPECT_GE(left - reached, c.hold);
    EXPECT_LE(left - reached, c.hold + 3);
    EXPECT_EQ(palette_now(), std::vector<uint8_t>(RGB_PALETTE_SIZE, 0));
  }
}

TEST_F(Credits, FadesStepByOneAFrame) {
  ves::tools::Palette6 target{};
  target[0] = 40;
  target[100] = 17;
  target[767] = 0xC0 | 25;  // taken as its low 6 bits
  uint64_t before = presents();
  EXPECT_EQ(credits_fade_in(target.data()), 0);
  EXPECT_EQ(presents() - before, 40u);
  std::vector<uint8_t> expected(target.begin(), target.end());
  expected[767] = 25;
  EXPECT_EQ(palette_now(), expected);

  // Only components below the target rise.
  ves::tools::Palette6 lower{};
  lower[0] = 10;
  lower[3] = 5;
  before = presents();
  EXPECT_EQ(credits_fade_in(lower.data()), 0);
  EXPECT_EQ(presents() - before, 5u);
  EXPECT_EQ(palette_now()[0], 40);
  EXPECT_EQ(palette_now()[3], 5);

  before = presents();
  EXPECT_EQ(credits_fade_out(), 0);
  EXPECT_EQ(presents() - before, 40u);
  EXPECT_EQ(palette_now(), std::vector<uint8_t>(RGB_PALETTE_SIZE, 0));
}

TEST_F(Credits, KeysButShiftEndAFade) {
  struct Case {
    int32_t scan;
    bool ends;
  };
  const Case cases[] = {{1, true}, {30, true}, {57, true}, {82, true}, {42, false}, {54, false}, {83, false}, {0x9C, false}};
  ves::tools::Palette6 target{};
  target[5] = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan);
    black_palette();
    clear_keys();
    key_state.m_Current[c.scan] = 1;  // held, and pressed since last asked
    key_state.m_Pressed[c.scan] = 1;
    const uint64_t before = presents();
    EXPECT_EQ(credits_fade_in(target.data()), c.ends ? 1 : 0);
    EXPECT_EQ(presents() - before, c.ends ? 0u : 30u);
    EXPECT_EQ(key_state.m_Pressed[c.scan].load(), c.ends ? 0 : 1);
  }
  // Held Shift does not end a hold either.
  clear_keys();
  key_state.m_Current[42] = key_state.m_Pressed[42] = 1;
  Ticker ticker;
  EXPECT_EQ(credits_hold(20), 0);
  EXPECT_GE(timer_ticks.load(), 20);
}

TEST_F(Credits, AKeyDuringAFadeEndsItThere) {
  ves::tools::Palette6 target;
  target.fill(63);
  uint64_t before = presents();
  {
    LateKey key(30, 200);  // 12 frames into the fade
    EXPECT_EQ(credits_fade_in(target.data()), 1);
  }
  const uint64_t frames = presents() - before;
  EXPECT_GE(frames, 11u);
  EXPECT_LE(frames, 13u);
  EXPECT_EQ(palette_now(), std::vector<uint8_t>(RGB_PALETTE_SIZE, uint8_t(frames)));
}

// Ended by a key, the credits still return on a black screen with the
// palette faded out, the install directory current.
TEST_F(Credits, ShowCreditsEndsOnBlackAfterAKey) {
  dir.write("credits.iff", credits_file(test_source()));
  const ves::tools::ScratchDir install(false);
  game_settings.install_path = install.path();
  change_dir(install.path().c_str());
  std::memset(FRAME_BUFFER, 7, FRAME_PIXELS);
  const uint8_t grey[3] = {20, 20, 20};
  for (int32_t i = 0; i < 256; ++i) set_palette_entry(i, grey);
  {
    Ticker ticker;
    LateKey key(30, 1800);  // during the first page's hold
    show_credits();
  }
  EXPECT_EQ(std::vector<uint8_t>(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS), std::vector<uint8_t>(FRAME_PIXELS, 0));
  EXPECT_EQ(palette_now(), std::vector<uint8_t>(RGB_PALETTE_SIZE, 0));
  EXPECT_EQ(get_current_dir(), install.path());
  EXPECT_LT(timer_ticks.load(), 500);
}

// A credits.iff the pages cannot be drawn from ends through the fatal exit,
// naming the file and the chunk.
TEST_F(Credits, ADamagedFileIsRefused) {
  ves::tools::CreditsSource source = test_source();
  // Entry 16 a picture instead of a palette.
  ves::tools::ShapeSetWriter no_palette;
  no_palette.add_palette(source.palette);
  no_palette.add_encoded(Bytes(source.colour_map.begin(), source.colour_map.end()));
  for (int n = 2; n <= 17; ++n) no_palette.add_shape(source.pictures[0].image, 0, 0, 0);
  // Entry 9 a palette instead of a picture.
  Bytes palette_at_9;
  {
    ves::tools::ShapeSetWriter w;
    w.add_palette(source.palette);
    w.add_encoded(Bytes(source.colour_map.begin(), source.colour_map.end()));
    for (int n = 2; n <= 15; ++n)
      if (n == 9)
        w.add_palette(source.palette);
      else
        w.add_shape(source.pictures[0].image, 0, 0, 0);
    w.add_palette(source.closing_palette);
    w.add_shape(source.pictures[0].image, 0, 0, 0);
    palette_at_9 = w.finish();
  }
  // Entry 1 moved to 100 bytes at the set's end.
  Bytes short_map = ves::tools::write_credit_pictures(source);
  ves::write_le32(short_map.data() + 8 + 8, uint32_t(short_map.size()));
  for (int i = 0; i < 100; ++i) short_map.push_back(uint8_t(i));
  Bytes no_magic = ves::tools::write_credit_pictures(source);
  no_magic[0] = 'X';
  std::string error;
  const auto few = ves::tools::parse_text_source(test_source(200).texts, &error);

  struct Case {
    const char* what;
    Bytes file;
    const char* message;
  };
  const Case cases[] = {
      {"no form", credits_with({}, "CRXD"), "ID_CRED not found in credits.iff"},
      {"no FNT2", credits_with({{"FNT2", std::nullopt}}), "ID_FNT2 not found in credits.iff"},
      {"bad FNT1", credits_with({{"FNT1", Bytes(12, 0xFF)}}), "Bad chunk FNT1 in credits.iff: not a font"},
      {"no PICS", credits_with({{"PICS", std::nullopt}}), "ID_PICS not found in credits.iff"},
      {"no set", credits_with({{"PICS", no_magic}}), "Bad chunk PICS in credits.iff: no \"1.40\" shape set"},
      {"entry 16", credits_with({{"PICS", no_palette.finish()}}), "Bad chunk PICS in credits.iff: no palette at entry 16"},
      {"short map", credits_with({{"PICS", short_map}}), "Bad chunk PICS in credits.iff: no 256-byte colour map at entry 1"},
      {"entry 9", credits_with({{"PICS", palette_at_9}}), "Bad chunk PICS in credits.iff: no picture at entry 9"},
      {"200 texts", credits_with({{"CRAP", ves::tools::write_text_table(*few)}}),
       "Bad chunk CRAP in credits.iff: 200 texts, fewer than 227"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("credits.iff", c.file);
    EXPECT_EXIT(load_credits_data(), testing::ExitedWithCode(1),
                std::string("Vessarion 2 - The Gloamfall.: ") + c.message);
  }
  // The whole test file loads.
  dir.write("credits.iff", credits_with({}));
  CREDITS_DATA data = load_credits_data();
  EXPECT_EQ(data.m_ColourMap[0], 255);
  EXPECT_EQ(data.m_ColourMap[1], 1);
  EXPECT_EQ(data.m_ColourMap[255], 0);
  free_credits_data(&data);
}

TEST_F(Credits, AMissingFileEndsInTheFileObject) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        load_credits_data();
      },
      testing::ExitedWithCode(1), "Fatal Error - Open failed on file: CREDITS.IFF");
}

}  // namespace
