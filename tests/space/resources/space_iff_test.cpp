// space.iff as a flight reads it: the standard shapes and sounds (the bank
// chosen by the largest free block), the fonts, the strategies, the loading
// screen drawn with them, the launch animation, text lists, keys and bytes,
// and the missing forms and chunks that end the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "platform/display/ddraw.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"
#include "tools/writers/space/space_iff_writer.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

using ves::tools::Bytes;

// Set while the globals are initialised, so the variable is in the environment before SetUp starts
// the display. The comma expression yields true, which SetUp checks.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

const std::string DEMO_SPACE_IFF = std::string(VES_DEMO_DIR) + "/install/space.iff";

// A font of 8 rows whose glyphs are 6-pixel blocks of ink value 9.
Bytes block_font() {
  // Codes below 32 stay empty and the space is 4 blank columns. A text without spaces is therefore
  // solid ink, 6 pixels to a letter: AB fills 12 x 8.
  std::vector<ves::tools::FontGlyph> glyphs(128);
  for (size_t c = 33; c < 128; ++c) glyphs[c] = {6, std::vector<uint8_t>(6 * 8, 9)};
  glyphs[32] = {4, std::vector<uint8_t>(4 * 8, 0)};
  return ves::tools::write_font(8, glyphs);
}

// A small space.iff: a shape set of a palette and one dot, banks of one
// (SMP1) and two (SMP2) sounds, block fonts, idle strategies.
ves::tools::SpaceIffSource small_source() {
  ves::tools::SpaceIffSource s;
  ves::tools::ShapeSetWriter shapes;
  ves::tools::Palette6 palette{};
  // There are three bytes to a palette entry, so this is the first component of entry 1.
  palette[3] = 63;
  shapes.add_palette(palette);
  shapes.add_shape(ves::tools::IndexedImage{1, 1, {5}}, 0, 0, 0);
  s.shapes = shapes.finish();
  s.launch_shapes = s.shapes;
  // One sound goes into the small bank and two into the large one, so the entry count tells which
  // bank was loaded.
  const auto sound = ves::tools::pcm16_sound(std::vector<int16_t>(50, 100), false, 1, 5);
  s.small_sounds = ves::tools::write_sound_bank({sound});
  s.large_sounds = ves::tools::write_sound_bank({sound, sound});
  s.font1 = s.font2 = block_font();
  s.strategies.assign(STRATEGY_COUNT, ves::tools::strategy_chunk(ves::tools::idle_strategy()));
  return s;
}

// The bytes with the first occurrence of a four-letter ID replaced.
Bytes renamed(Bytes bytes, const char* from, const char* to) {
  // The new ID is as long as the old one, so the sizes and offsets in the file still hold and only
  // the lookup by name fails. Just the first match is changed, and an ID that is not found fails
  // the test.
  const auto at = std::search(bytes.begin(), bytes.end(), from, from + 4);
  EXPECT_NE(at, bytes.end()) << from;
  if (at != bytes.end()) std::memcpy(&*at, to, 4);
  return bytes;
}

class SpaceIff : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_headless);
    ASSERT_EQ(start_display(), 0);
    ASSERT_EQ(mem_init(), 1);
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    world = std::make_unique<SPACE_WORLD>();
  }
  // The loaders' blocks go back before the world that points to them is destroyed and before the
  // heaps are shut down. A test may have closed the file itself, hence the check.
  void TearDown() override {
    free_strategies(world.get());
    free_space_fonts(world.get());
    free_space_std(world.get());
    if (world->m_SpaceFile.m_fOpen) world->m_SpaceFile.iff_close();
    world.reset();
    // The text table is a local of the test that set it and is gone by now, so the pointer must
    // not stay.
    game_texts = nullptr;
    free_inflate();
    mem_shutdown();  // a block left behind would end the test
    stop_display();
  }

  // Opens the bytes as SPACE.IFF and enters FORM BOOT, as the flight's
  // set-up does.
  void open(const Bytes& bytes) {
    dir.write("SPACE.IFF", bytes);
    world->m_SpaceFile.iff_open_read("SPACE.IFF");
    enter_space_form(world.get(), ves::make_id("BOOT"));
  }
  void open_demo() {
    const auto bytes = ves::tools::read_file(DEMO_SPACE_IFF);
    ASSERT_TRUE(bytes) << DEMO_SPACE_IFF;
    open(*bytes);
  }

  ves::tools::ScratchDir dir;
  std::unique_ptr<SPACE_WORLD> world;
};

TEST_F(SpaceIff, TheDemoFileLoadsWhole) {
  open_demo();
  load_space_std(world.get());
  load_space_fonts(world.get());
  load_strategies(world.get());
  ASSERT_TRUE(space_shapes);
  EXPECT_TRUE(shape_palette(space_shapes, 0)) << "entry 0 is the space palette";
  for (int32_t n : {27, 28, 29, 211}) EXPECT_NE(shape_size(space_shapes, n), 0u) << n;
  EXPECT_GE(sound_entry_count(space_sounds), 19) << "sample 18 is the afterburner";
  ASSERT_TRUE(world->m_pFonts[0]);
  ASSERT_TRUE(world->m_pFonts[1]);
  // The font points into the loaded chunk rather than at a copy, so the chunk has to live as long
  // as the font.
  EXPECT_EQ(world->m_FontChunks[0].m_pBytes, world->m_pFonts[0]->m_Font.m_pBytes);
  EXPECT_EQ(world->m_TextColours[0], TEXT_TRANSPARENT);
  for (int c = 1; c < 256; ++c) ASSERT_EQ(world->m_TextColours[c], c);
  // The player's program runs the controls and jumps back to them.
  ASSERT_EQ(world->m_StrategyLengths[2], 2);
  EXPECT_EQ(world->m_Strategies[2][0].m_Opcode, 25);
  EXPECT_EQ(world->m_Strategies[2][1].m_Opcode, 6);
  // The offset counts from the instruction after the jump: 1 + 1 - 2 is 0, the first instruction.
  EXPECT_EQ(world->m_Strategies[2][1].m_A2, -2);
  for (int32_t n = 0; n < STRATEGY_COUNT; ++n) EXPECT_GT(world->m_StrategyLengths[n], 0) << n;
}

TEST_F(SpaceIff, InstructionsAreReadFieldByFieldInFileOrder) {
  ves::tools::SpaceIffSource s = small_source();
  // Four different values, two of them negative and one the largest a signed 16-bit number holds,
  // show up a swapped field as well as a lost sign.
  s.strategies[0] = ves::tools::strategy_chunk({{-1, 2, -300, 32767}, {76, 0, 0, 0}, {5, 0, 1, 1}});
  s.strategies[173] = ves::tools::strategy_chunk({{3, 0, -1, -7}});
  Bytes bytes = ves::tools::write_space_iff(s);
  // Strategy n is the n-th chunk, whatever its ID.
  bytes = renamed(bytes, "0001", "ABCD");
  open(bytes);
  load_strategies(world.get());
  ASSERT_EQ(world->m_StrategyLengths[0], 3);
  const STRATEGY_INSTRUCTION& i = world->m_Strategies[0][0];
  EXPECT_EQ(i.m_Opcode, -1);
  EXPECT_EQ(i.m_A1, 2);
  EXPECT_EQ(i.m_A2, -300);
  EXPECT_EQ(i.m_A3, 32767);
  EXPECT_EQ(world->m_Strategies[0][2].m_Opcode, 5);
  // The renamed chunk is still taken as strategy 1, and 2 is the length of the idle program it
  // holds.
  EXPECT_EQ(world->m_StrategyLengths[1], 2);
  ASSERT_EQ(world->m_StrategyLengths[173], 1);
  EXPECT_EQ(world->m_Strategies[173][0].m_A3, -7);
}

TEST_F(SpaceIff, TheLargeBankNeedsAFreeBlockOfTwoMegabytes) {
  open(ves::tools::write_space_iff(small_source()));
  // Every engine heap's largest free block cut down to the size given.
  std::vector<std::pair<MEM_HEAP*, void*>> held;
  // Blocks held for an earlier target go back first, so both targets start from the same free
  // memory. On success the largest free block over all heaps is exactly the target, and the blocks
  // that make it so stay in held.
  auto squeeze = [&](int32_t target) {
    for (auto& [heap, p] : held) mem_heap_free(heap, p);
    held.clear();
    for (const MEM_HEAP_SLOT& slot : mem_heap_table) {
      MEM_HEAP* heap = slot.heap;
      if (!heap) continue;
      // A heap can have several free blocks above the target, so blocks are taken until none of
      // that size is left.
      while (mem_heap_largest_free(heap) > target) {
        const size_t ask = size_t(mem_heap_largest_free(heap) - target);
        void* p = mem_heap_alloc(heap, ask);
        // The block's header and rounding take a little more: once more,
        // asking for what lands on the target.
        const int32_t short_by = target - mem_heap_largest_free(heap);
        // If asking for 1000 bytes left the heap 16 short of the target, the block goes back and
        // 984 are asked for instead. The second condition keeps the unsigned subtraction from
        // reaching zero or wrapping round.
        if (short_by > 0 && size_t(short_by) < ask) {
          mem_heap_free(heap, p);
          p = mem_heap_alloc(heap, ask - size_t(short_by));
        }
        ASSERT_TRUE(p);
        held.push_back({heap, p});
      }
    }
    ASSERT_EQ(engine_largest_free_block(), target);
  };
  // The limit itself still gives the bank of two sounds, and 16 bytes less gives the bank of one,
  // so the comparison includes the limit.
  for (const auto& [largest, entries] : {std::pair{LARGE_SOUNDS_FREE_BLOCK, 2}, {LARGE_SOUNDS_FREE_BLOCK - 16, 1}}) {
    SCOPED_TRACE(largest);
    squeeze(largest);
    load_space_std(world.get());
    EXPECT_EQ(sound_entry_count(space_sounds), entries);
    // Freed before the next squeeze, which would otherwise start with less memory than the first.
    free_space_std(world.get());
  }
  for (auto& [heap, p] : held) mem_heap_free(heap, p);
}

// Runs the call in a child whose standard output goes to its standard error,
// where the file object's exit prints.
void expect_exit(const std::function<void()>& call, const std::string& message) {
  // Flushing first keeps text buffered earlier out of the output that is matched. A call that
  // returns ends with code 0 and so fails the check for 1. The message is searched for as a
  // regular expression. Whatever the call changes stays in the child, so the caller's world is as
  // it was.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        call();
        std::exit(0);
      },
      testing::ExitedWithCode(1), message);
}

TEST_F(SpaceIff, MissingFormsAndChunksEndTheProgramNamingThem) {
  const Bytes good = ves::tools::write_space_iff(small_source());
  SPACE_WORLD* w = world.get();
  // Dropping the last of the 174 strategies leaves chunks 0000 to 0172, so the loader stops at
  // 0173.
  auto without_last = [] {
    ves::tools::SpaceIffSource s = small_source();
    s.strategies.pop_back();
    return ves::tools::write_space_iff(s);
  };
  auto bad_strategy = [](size_t n, Bytes chunk) {
    ves::tools::SpaceIffSource s = small_source();
    s.strategies[n] = std::move(chunk);
    return ves::tools::write_space_iff(s);
  };
  struct Case {
    const char* what;
    Bytes file;
    std::function<void()> call;
    std::string message;
  };
  // The small file is damaged in one place per row, and the message must name that place. The goto
  // to stage 2 of strategy 3 fails because the idle program there has stages 0 and 1. The jump at
  // stage 1 fails because 1 + 1 + 1 is 3, past the last stage 2. In the fall-through row the
  // jump's 9999 is not reported, its first operand being 0; the error is that the last
  // instruction, 5 with operand 1, can carry on past the end.
  const Case cases[] = {
      {"no MAN_", renamed(good, "MAN_", "MANX"), [w] { load_strategies(w); }, "SPACE IFF - form MAN_"},
      {"no 0000", renamed(good, "0000", "X000"), [w] { load_strategies(w); }, "SPACE IFF - chunk 0000"},
      {"173 strategies", without_last(), [w] { load_strategies(w); }, "SPACE IFF - chunk 0173"},
      {"half an instruction", bad_strategy(5, Bytes(12, 0)), [w] { load_strategies(w); },
       "Fatal Error - Bad chunk 0005 in SPACE.IFF: not whole instructions"},
      {"an empty strategy", bad_strategy(7, {}), [w] { load_strategies(w); },
       "Fatal Error - Bad chunk 0007 in SPACE.IFF: not whole instructions"},
      {"a goto past a program's end", bad_strategy(9, ves::tools::strategy_chunk({{3, 0, 3, 2}})),
       [w] { load_strategies(w); }, "Fatal Error - Bad chunk 0009 in SPACE.IFF: stage 0: a stage past its program's end"},
      {"a call to strategy 174", bad_strategy(9, ves::tools::strategy_chunk({{4, 2, 174, 0}, {5, 0, 0, 0}})),
       [w] { load_strategies(w); }, "Fatal Error - Bad chunk 0009 in SPACE.IFF: stage 0: a strategy number outside 0-173"},
      {"a jump out", bad_strategy(2, ves::tools::strategy_chunk({{0, 0, 0, 0}, {6, 1, 1, 0}, {5, 0, 0, 0}})),
       [w] { load_strategies(w); }, "Fatal Error - Bad chunk 0002 in SPACE.IFF: stage 1: a relative jump leaving its program"},
      {"view 11", bad_strategy(2, ves::tools::strategy_chunk({{26, 11, 0, 0}, {5, 0, 0, 0}})),
       [w] { load_strategies(w); }, "Fatal Error - Bad chunk 0002 in SPACE.IFF: stage 0: a view outside 0-10"},
      {"speech 12", bad_strategy(2, ves::tools::strategy_chunk({{63, 12, 0, 0}, {5, 0, 0, 0}})),
       [w] { load_strategies(w); }, "Fatal Error - Bad chunk 0002 in SPACE.IFF: stage 0: a speech category outside 0-11"},
      {"chance 0", bad_strategy(2, ves::tools::strategy_chunk({{12, 0, 0, 0}, {5, 0, 0, 0}})),
       [w] { load_strategies(w); }, "Fatal Error - Bad chunk 0002 in SPACE.IFF: stage 0: test 12 with n below 1"},
      {"saved strategy -1", bad_strategy(2, ves::tools::strategy_chunk({{28, -1, 0, 0}, {5, 0, 0, 0}})),
       [w] { load_strategies(w); }, "Fatal Error - Bad chunk 0002 in SPACE.IFF: stage 0: a strategy number outside 0-173"},
      {"a fall through", bad_strategy(4, ves::tools::strategy_chunk({{6, 0, 9999, 0}, {5, 1, 0, 0}})),
       [w] { load_strategies(w); },
       "Fatal Error - Bad chunk 0004 in SPACE.IFF: stage 1: the last instruction can fall through past the end"},
      {"no STD_", renamed(good, "STD_", "STDX"), [w] { load_space_std(w); }, "SPACE IFF - form STD_"},
      {"no SHP1", renamed(good, "SHP1", "SHPX"), [w] { load_space_std(w); }, "SPACE IFF - chunk SHP1"},
      {"no SMP2", renamed(good, "SMP2", "SMPX"), [w] { load_space_std(w); }, "SPACE IFF - chunk SMP2"},
      {"no FONT", renamed(good, "FONT", "FONX"), [w] { load_space_fonts(w); }, "SPACE IFF - form FONT"},
      {"no FNT2", renamed(good, "FNT2", "FNTX"), [w] { load_space_fonts(w); }, "SPACE IFF - chunk FNT2"},
      {"no TAKE", renamed(good, "TAKE", "TAKX"), [w] { play_launch_animation(w); }, "SPACE IFF - form TAKE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened in the parent for the child to inherit, and closed again below so that the next row
    // can open its own file.
    open(c.file);
    expect_exit(c.call, c.message);
    world->m_SpaceFile.iff_close();
  }
}

// The frame buffer against a golden picture in the space palette
// (VESSARION_UPDATE_GOLDEN=1 writes it).
std::string check_golden(const std::string& name) {
  // The result is empty on a match and otherwise a text for the failure message. The palette is
  // read from space_shapes, so load_space_std must have run before.
  const std::string golden =
      std::string(VES_SOURCE_DIR) + "/tests/space/resources/golden/" + name + ".png";
  ves::tools::IndexedImage image{SCREEN_WIDTH, SCREEN_HEIGHT,
                                 std::vector<uint8_t>(FRAME_BUFFER, FRAME_BUFFER + SCREEN_WIDTH * SCREEN_HEIGHT)};
  ves::tools::Palette6 palette{};
  std::memcpy(palette.data(), shape_palette(space_shapes, 0), palette.size());
  std::string error;
  const char* update = std::getenv("VESSARION_UPDATE_GOLDEN");
  // With the variable set the picture is written and not compared, so such a run passes whatever
  // was drawn, as long as the file can be written.
  if (update && std::strcmp(update, "1") == 0) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    return ves::tools::write_png_indexed(golden, image, palette, &error) ? "" : error;
  }
  const auto read = ves::tools::read_png(golden, nullptr, 0, 0, &error);
  if (!read) return "no golden " + golden + " (VESSARION_UPDATE_GOLDEN=1 makes it): " + error;
  // Only the colour indices are compared, not the palette, and the first difference in row order
  // is reported.
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
    for (int32_t x = 0; x < SCREEN_WIDTH; ++x)
      if (read->image.at(x, y) != image.at(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(image.at(x, y)) +
               ", golden " + std::to_string(read->image.at(x, y));
  return "";
}

TEST_F(SpaceIff, TheLoadingScreenAndItsLines) {
  std::vector<std::string> texts(160);
  texts[141] = "LAUNCH SEQUENCE";
  for (int n = 142; n < 160; ++n) texts[size_t(n)] = "Loading line " + std::to_string(n);
  Bytes table = ves::tools::write_text_table(texts);
  // The table's bytes are used in place, so the vector has to live until the last line is drawn.
  game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(table.data());
  open_demo();
  load_space_std(world.get());
  load_space_fonts(world.get());
  // A known non-zero colour, so the comparison also shows which parts the loading screen covers
  // and which it leaves alone.
  std::memset(FRAME_BUFFER, 77, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  world->m_LoadLine = FIRST_LOADING_LINE;
  world->m_LoadLastLine = LAST_LOADING_LINE;
  world->m_LoadLineY = LOADING_LINE_TOP;
  draw_loading_screen(world.get());
  // Faded in to the space palette.
  const uint8_t* palette = shape_palette(space_shapes, 0);
  for (int i = 0; i < 256; ++i) {
    uint8_t rgb[3];
    get_palette_entry(i, rgb);
    ASSERT_EQ(std::memcmp(rgb, palette + 3 * i, 3), 0) << i;
  }
  EXPECT_EQ(check_golden("loading_screen"), "");
  // Twelve lines (142-153), each presented; the thirteenth call draws
  // nothing.
  for (int i = 0; i < 13; ++i) {
    const uint64_t before = ves::dd::display_stats().presents;
    add_loading_line(world.get());
    EXPECT_EQ(ves::dd::display_stats().presents - before, i < 12 ? 1u : 0u) << i;
  }
  // The counter stops one past the last line, the same state the resource fixture sets up to have
  // no loading lines. The height has moved down 20 pixels for each of the twelve lines, 240 in
  // all, and not for the thirteenth call.
  EXPECT_EQ(world->m_LoadLine, LAST_LOADING_LINE + 1);
  EXPECT_EQ(world->m_LoadLineY, LOADING_LINE_TOP + 12 * 20);
  EXPECT_EQ(check_golden("loading_lines"), "");
}

TEST_F(SpaceIff, TheLaunchAnimationShowsNinetyTwoFrames) {
  open_demo();
  load_space_std(world.get());
  const ves::dd::DISPLAY_STATS before = ves::dd::display_stats();
  // The palette goes black first, so that one put back by the animation can be told from one that
  // was never touched.
  uint8_t black[3] = {0, 0, 0};
  for (int i = 0; i < 256; ++i) set_palette_entry(i, black);
  play_launch_animation(world.get());
  const ves::dd::DISPLAY_STATS after = ves::dd::display_stats();
  EXPECT_EQ(after.presents - before.presents, 92u);
  EXPECT_GE(after.vblanks - before.vblanks, 92u * 5);
  uint8_t rgb[3];
  get_palette_entry(255, rgb);
  EXPECT_EQ(std::memcmp(rgb, shape_palette(space_shapes, 0) + 3 * 255, 3), 0) << "the space palette comes back";
  // The last frame fills the middle of the screen; the rest is untouched.
  EXPECT_EQ(FRAME_BUFFER[0], 0);
  int32_t drawn = 0;
  for (int32_t y = 120; y < 360; ++y)
    for (int32_t x = 160; x < 480; ++x) drawn += FRAME_BUFFER[y * SCREEN_WIDTH + x] != 0;
  EXPECT_GT(drawn, 0);
}

TEST_F(SpaceIff, TextListsDrawUntilAnEmptyText) {
  const Bytes font = block_font();
  // Only what draw_text_list needs: the two fonts, packed, and the list, unpacked. The extra byte
  // directly behind the list shows whether the reader stopped at the right place.
  auto file_with = [&](const Bytes& list) {
    ves::tools::IffWriter w;
    w.begin_form("BOOT");
    w.begin_form("FONT");
    w.chunk("FNT1", ves::tools::lz_pack(font));
    w.chunk("FNT2", ves::tools::lz_pack(font));
    w.end_form();
    Bytes data = list;
    data.push_back(0xAB);  // what follows the list
    w.chunk("LIST", data);
    w.end_form();
    return w.finish();
  };
  // The fields are x, y, font, colour, alignment and text. A colour of 0 keeps the glyphs' own
  // ink, which is 9 in this font.
  open(file_with(ves::tools::text_list({{10, 20, 0, 0, 0, "AB"}, {320, 100, 1, 96, 1, "ABCD"}, {600, 200, 0, 0, 2, "A"}})));
  load_space_fonts(world.get());
  find_space_chunk(world.get(), ves::make_id("LIST"));
  draw_text_list(world.get());
  EXPECT_EQ(read_space_byte(world.get()), 0xAB) << "the list is read to its end and no further";
  EXPECT_EQ(read_space_byte(world.get()), 0) << "past the chunk's end";
  // Each text's box of ink: left-aligned, centred and right-aligned; the
  // second in its solid colour, the others through the identity map.
  struct Box {
    int32_t x0, y0, x1, y1;
    uint8_t colour;
  };
  // The box corners are inclusive. ABCD is 24 pixels wide, so centred on 320 it starts at 308; the
  // right-aligned A ends at 599, just before its x of 600.
  for (const Box& b : {Box{10, 20, 21, 27, 9}, Box{308, 100, 331, 107, 96}, Box{594, 200, 599, 207, 9}}) {
    int32_t ink = 0;
    for (int32_t y = b.y0; y <= b.y1; ++y)
      for (int32_t x = b.x0; x <= b.x1; ++x) ink += FRAME_BUFFER[y * SCREEN_WIDTH + x] == b.colour;
    EXPECT_EQ(ink, (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1)) << b.x0;
  }
  int32_t all = 0;
  for (int32_t i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) all += FRAME_BUFFER[i] != 0;
  EXPECT_EQ(all, 12 * 8 + 24 * 8 + 6 * 8) << "nothing else drawn";
  // Closed and freed here because the loop below opens files and loads fonts of its own.
  world->m_SpaceFile.iff_close();
  free_space_fonts(world.get());

  // Entries the drawers cannot take end the program naming the file.
  SPACE_WORLD* w = world.get();
  // These are one step outside what is accepted: the fonts are 0 and 1, the alignments 0 to 2, and
  // a text has at most 255 characters.
  const struct {
    Bytes list;
    std::string message;
  } bad[] = {
      {ves::tools::text_list({{0, 0, 2, 0, 0, "A"}}), "Bad text list in SPACE.IFF: font 2"},
      {ves::tools::text_list({{0, 0, 0, 0, 3, "A"}}), "Bad text list in SPACE.IFF: alignment 3"},
      {ves::tools::text_list({{0, 0, 0, 0, 0, std::string(256, 'A')}}),
       "Bad text list in SPACE.IFF: text longer than 255"},
  };
  for (const auto& b : bad) {
    open(file_with(b.list));
    // The fonts are loaded in the parent, so an exit in the child comes from drawing the list and
    // not from loading.
    load_space_fonts(w);
    find_space_chunk(w, ves::make_id("LIST"));
    expect_exit([w] { draw_text_list(w); }, b.message);
    world->m_SpaceFile.iff_close();
    free_space_fonts(w);
  }
}

TEST_F(SpaceIff, AKeyCharacterOnlyWhenAPressIsPending) {
  clear_keys();
  EXPECT_EQ(read_key_char(), 0);
  key_state.m_Pressed[30] = 1;  // A
  EXPECT_EQ(read_key_char(), scan_char_table[30]);
  // Zero also stands for no key, so the comparison above only means something if the table's entry
  // is another value.
  EXPECT_NE(scan_char_table[30], 0);
  EXPECT_EQ(read_key_char(), 0) << "the press is taken";
}

}  // namespace
