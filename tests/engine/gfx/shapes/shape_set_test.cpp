// Validation of shape sets as they are loaded: one corrupt fixture for each
// fault that is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/data/byte_order.h"
#include "engine/data/iff_file.h"
#include "engine/memory/memory.h"
#include "tests/engine/gfx/shapes/shape_support.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/common/scratch_dir.h"

using ves::tools::Bytes;

namespace {

Bytes good_set() { return test::one_shape_set(test::picture({"AAB.", ".C.D"})); }

// A shape whose row codes are given, in a set of its own.
Bytes shape_set(int32_t l, int32_t t, int32_t r, int32_t b, std::initializer_list<uint8_t> rows) {
  return test::set_with({test::raw_shape(l, t, r, b, rows)});
}

}  // namespace

TEST(ShapeSet, RefusesEachCorruption) {
  Bytes no_magic = good_set();
  no_magic[3] = '1';
  Bytes huge_count = good_set();
  ves::write_le32(huge_count.data() + 4, 0x20000000);
  Bytes offset_outside = good_set();
  ves::write_le32(offset_outside.data() + 8, uint32_t(offset_outside.size()));
  Bytes header_cut = good_set();
  header_cut.resize(16 + 20);
  Bytes rows_cut = good_set();
  rows_cut.resize(rows_cut.size() - 1);
  Bytes patch_outside = good_set();
  ves::write_le32(patch_outside.data() + 12, uint32_t(patch_outside.size() - 2));
  Bytes patch_count = good_set();
  patch_count.insert(patch_count.end(), {1, 0, 0, 0, 5, 1, 2});  // one record, 3 of its 4 bytes
  ves::write_le32(patch_count.data() + 12, uint32_t(patch_count.size() - 7));

  struct Case {
    const char* name;
    Bytes set;
    const char* problem;
  } cases[] = {
      {"too short", Bytes{'1', '.', '4'}, "no \"1.40\" shape set"},
      {"no magic", no_magic, "no \"1.40\" shape set"},
      {"table outside", huge_count, "entry table outside the set"},
      {"offset outside", offset_outside, "entry 0: offset 54 outside the set"},
      {"header cut", header_cut, "entry 0: header outside the set"},
      {"rows cut", rows_cut, "entry 0: row 1 runs past the end of the set"},
      {"literal past the box", shape_set(0, 0, 2, 0, {7, 1, 2, 3, 3, 4, 0}), "entry 0: row 0 covers 4 pixels, more than its box"},
      {"repeat past the box", shape_set(0, 0, 2, 0, {8, 1, 0}), "entry 0: row 0 covers 4 pixels, more than its box"},
      {"skip past the box", shape_set(0, 0, 2, 0, {1, 4, 0}), "entry 0: row 0 covers 4 pixels, more than its box"},
      {"literal bytes cut", shape_set(0, 0, 9, 0, {9, 1, 2}), "entry 0: row 0 runs past the end of the set"},
      {"skip count cut", shape_set(0, 0, 9, 0, {1}), "entry 0: row 0 runs past the end of the set"},
      {"too few rows", shape_set(0, 0, 1, 2, {2, 1, 0, 2, 1, 0}), "entry 0: row 2 runs past the end of the set"},
      {"box out of range", shape_set(0, 0, 40000, 0, {0}), "entry 0: box out of range"},
      {"patch outside", patch_outside, "entry 0: palette patch outside the set"},
      {"patch records cut", patch_count, "entry 0: palette patch outside the set"},
  };
  for (const Case& k : cases) EXPECT_EQ(shape_set_problem(k.set.data(), k.set.size()), k.problem) << k.name;
  const Bytes good = good_set();
  EXPECT_EQ(shape_set_problem(good.data(), good.size()), "");
}

TEST(ShapeSet, PalettesAreEntriesOfExactly768Bytes) {
  // A palette whose first bytes read as a bad shape header: a sane box of
  // one pixel whose row is a literal of 2.
  ves::tools::Palette6 palette{};
  palette[24] = 5;
  ves::tools::ShapeSetWriter writer;
  writer.add_palette(palette);
  writer.add_shape(test::picture({"AB"}), 0, 0, 0);
  writer.add_palette(palette);
  const Bytes set = writer.finish();
  EXPECT_EQ(shape_set_problem(set.data(), set.size()), "");
  EXPECT_FALSE(shape_entry_is_shape(set.data(), set.size(), 0));
  EXPECT_TRUE(shape_entry_is_shape(set.data(), set.size(), 1));
  EXPECT_EQ(shape_entry_kind(set.data(), set.size(), 0), SHAPE_ENTRY_KIND::PALETTE);
  EXPECT_EQ(shape_entry_kind(set.data(), set.size(), 1), SHAPE_ENTRY_KIND::SHAPE);
  // A black palette reads as a well-formed shape of one pixel, yet leaves
  // most of its bytes unused: a palette, never drawn.
  ves::tools::ShapeSetWriter black;
  black.add_palette({});
  black.add_shape(test::picture({".", "A"}), 0, 0, 0);
  black.add_encoded(test::raw_shape(1, 0, 0, 0, {}));
  const Bytes black_set = black.finish();
  EXPECT_FALSE(shape_entry_is_shape(black_set.data(), black_set.size(), 0));
  EXPECT_TRUE(shape_entry_is_shape(black_set.data(), black_set.size(), 2));
  EXPECT_EQ(shape_entry_kind(black_set.data(), black_set.size(), 0), SHAPE_ENTRY_KIND::PALETTE);
  EXPECT_EQ(shape_entry_kind(black_set.data(), black_set.size(), 1), SHAPE_ENTRY_KIND::SHAPE);
  EXPECT_EQ(shape_entry_kind(black_set.data(), black_set.size(), 2), SHAPE_ENTRY_KIND::EMPTY_SHAPE);
  EXPECT_EQ(shape_entry_kind(black_set.data(), black_set.size(), 3), SHAPE_ENTRY_KIND::BAD);
  // Cut short, the last one is neither a palette nor a shape.
  EXPECT_EQ(shape_set_problem(set.data(), set.size() - 1), "entry 2: row 0 covers 2 pixels, more than its box");
  // A bad shape with 768 bytes behind it that belong to another entry is
  // not taken for a palette.
  ves::tools::ShapeSetWriter bad;
  bad.add_encoded(test::raw_shape(0, 0, 0, 0, {5, 1, 2, 0}));
  bad.add_palette(palette);
  const Bytes bad_set = bad.finish();
  EXPECT_EQ(shape_set_problem(bad_set.data(), bad_set.size()), "entry 0: row 0 covers 2 pixels, more than its box");
}

// A colour map kept as an entry: bytes whose header cannot begin a shape
// are raw data, which only the KEEP_DATA check accepts and nothing draws; a
// shape with broken rows is refused by both checks.
TEST(ShapeSet, RawDataEntriesAreKeptOnlyWhenAsked) {
  Bytes map(256);
  for (size_t i = 0; i < map.size(); ++i) map[i] = uint8_t(i);
  ves::tools::ShapeSetWriter writer;
  writer.add_shape(test::picture({"AB"}), 0, 0, 0);
  writer.add_encoded(map);
  writer.add_shape(test::picture({"C"}), 0, 0, 0);
  writer.add_encoded(Bytes{1, 2, 3});  // too short for a header
  const Bytes set = writer.finish();
  EXPECT_EQ(shape_set_problem(set.data(), set.size()), "entry 1: box out of range");
  EXPECT_EQ(shape_set_problem(set.data(), set.size(), SHAPE_SET_CHECK::KEEP_DATA), "");
  EXPECT_EQ(shape_entry_kind(set.data(), set.size(), 1), SHAPE_ENTRY_KIND::DATA);
  EXPECT_EQ(shape_entry_kind(set.data(), set.size(), 2), SHAPE_ENTRY_KIND::SHAPE);
  EXPECT_EQ(shape_entry_kind(set.data(), set.size(), 3), SHAPE_ENTRY_KIND::DATA);
  EXPECT_EQ(shape_entry_extent(set.data(), set.size(), 1), 256u);
  EXPECT_EQ(shape_entry_extent(set.data(), set.size(), 3), 3u);
  EXPECT_EQ(shape_entry_extent(set.data(), set.size(), 4), 0u);

  ves::tools::ShapeSetMemory kept(set.data(), set.size(), SHAPE_SET_CHECK::KEEP_DATA);
  ASSERT_NE(kept.set(), nullptr);
  test::Surface s(4, 2);
  EXPECT_EQ(draw_shape(&s.canvas, kept.set(), 1, 0, 0), GFX_EMPTY_BITMAP);
  EXPECT_EQ(draw_shape(&s.canvas, kept.set(), 3, 0, 0), GFX_EMPTY_BITMAP);
  EXPECT_EQ(draw_shape(&s.canvas, kept.set(), 2, 0, 0), GFX_DONE);
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"C---", "----"}));
  EXPECT_EQ(std::memcmp(shape_data(kept.set(), 1), map.data(), map.size()), 0);

  // A shape whose rows are broken is no raw data.
  const Bytes broken = test::set_with({map, test::raw_shape(0, 0, 2, 0, {8, 1, 0})});
  EXPECT_EQ(shape_set_problem(broken.data(), broken.size(), SHAPE_SET_CHECK::KEEP_DATA),
            "entry 1: row 0 covers 4 pixels, more than its box");
}

TEST(ShapeSet, EmptyShapesNeedNoRows) {
  const test::Shapes set(shape_set(INT32_MAX, INT32_MAX, -INT32_MAX, -INT32_MAX, {}));
  EXPECT_EQ(set.problem(), "");
  test::Surface s(4, 4);
  EXPECT_EQ(draw_shape(&s.canvas, test::set_of(set), 0, 0, 0), GFX_EMPTY_SOURCE);
  EXPECT_EQ(draw_shape(&s.canvas, test::set_of(set), 0, INT32_MIN, INT32_MAX), GFX_EMPTY_SOURCE);
}

// The engine heaps come from the folder's test environment (text_test.cpp).
TEST(ShapeSetDeathTest, ABadSetEndsThroughTheFileObjectsExit) {
  const Bytes bad = shape_set(0, 0, 2, 0, {8, 1, 0});
  // The exit prints on the standard output, sent to the error output here.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        shape_set_require(bad.data(), bad.size(), "INSERT.SHP", "");
      },
      testing::ExitedWithCode(1), "Fatal Error - Bad shape set INSERT.SHP: entry 0: row 0 covers 4 pixels");
  const Bytes good = good_set();
  SHAPE_FILE* required = shape_set_require(good.data(), good.size(), "INSERT.SHP", "");
  ASSERT_NE(required, nullptr);
  EXPECT_EQ(shape_set_size(required), good.size());
  EXPECT_EQ(std::memcmp(shape_bytes(required), good.data(), good.size()), 0);
  mem_free(required);

  // Loaded from a chunk: a good set comes back, a bad one names the file
  // and the chunk.
  ves::tools::ScratchDir dir;
  ves::tools::IffWriter w;
  w.begin_form("INIT").chunk("MSCR", good).chunk("BAD!", bad).end_form();
  dir.write("gameflow.iff", w.finish());
  IFF_FILE file;
  file.iff_open_read("GAMEFLOW.IFF");
  ASSERT_TRUE(file.iff_find_form(ves::make_id("INIT"), 0));
  ASSERT_TRUE(file.iff_find_chunk(ves::make_id("MSCR"), 0));
  SHAPE_FILE* set = iff_load_shape_set(&file);
  test::Surface s(4, 2);
  EXPECT_EQ(draw_shape(&s.canvas, set, 0, 0, 0), GFX_DONE);
  mem_free(set);
  ASSERT_TRUE(file.iff_find_chunk(ves::make_id("BAD!"), 0));
  EXPECT_EXIT(
      {
        dup2(2, 1);
        iff_load_shape_set(&file);
      },
      testing::ExitedWithCode(1), "Fatal Error - Bad shape set in chunk BAD! of GAMEFLOW.IFF: entry 0: row 0 covers");
  file.iff_close();
}
