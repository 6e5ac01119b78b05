// The shape drawers: clipping at every edge against an unclipped reference,
// the pixel rules of the remapped, tinted and shaded members, result codes
// and the draw log.
#include <gtest/gtest.h>

#include "engine/gfx/remap.h"
#include "tests/engine/gfx/shapes/shape_support.h"

using ves::tools::Bytes;

namespace {

// A shape with skips, literals and repeats crossing every column, and
// pixels of value 0.
const ves::tools::IndexedImage& mixed_picture() {
  static const ves::tools::IndexedImage image = test::picture({
      "ABCDDDDD..EF",
      "...GGGGGGGG.",
      "H.I.J.K.L.MN",
      "OOOOOOOOOOOO",
      "..PQ....RS..",
  });
  return image;
}

using Drawer = int32_t (*)(const CANVAS*, const SHAPE_FILE*, int32_t, int32_t, int32_t);

}  // namespace

TEST(ShapeDraw, ClippingAtEveryEdgeMatchesTheUnclippedShape) {
  test::CleanLog log;
  const test::Shapes set(test::one_shape_set(mixed_picture(), 3, 2));
  const Drawer drawers[] = {draw_shape, draw_shape_remapped, draw_shape_tinted, draw_shape_shaded};
  for (int i = 0; i < 256; ++i) remap_table[i] = uint8_t(i ^ 0x20);
  for (int p = 0; p < 256; ++p)
    for (int d = 0; d < 256; ++d) shade_table[p][d] = uint8_t(p + d);
  // A 10x8 canvas clip inside a 14x12 bitmap; the shape is 12x5.
  for (Drawer draw : drawers) {
    for (int32_t y = -6; y <= 12; ++y) {
      for (int32_t x = -12; x <= 14; ++x) {
        test::Surface clipped(14, 12);
        const CANVAS clip{&clipped.bitmap, 2, 3, 11, 10};
        // The reference: the whole shape on a large surface at the same
        // place, with the same pixels beneath.
        test::Surface whole(60, 60);

        const int32_t rc = draw(&clip, test::set_of(set), 0, x, y);
        ASSERT_EQ(draw(&whole.canvas, test::set_of(set), 0, x + 22, y + 23), GFX_DONE);
        // The box (-3, -2)-(8, 2) about the draw point, in bitmap columns
        // x - 1 to x + 10 and rows y + 1 to y + 5, against 2-11 and 3-10.
        const bool outside = x + 10 < 2 || x - 1 > 11 || y + 5 < 3 || y + 1 > 10;
        EXPECT_EQ(rc, outside ? GFX_OUTSIDE : GFX_DONE) << x << "," << y;
        for (int32_t by = 0; by < 12; ++by)
          for (int32_t bx = 0; bx < 14; ++bx) {
            const bool inside = bx >= 2 && bx <= 11 && by >= 3 && by <= 10;
            const uint8_t want = inside ? whole.at(bx + 20, by + 20) : uint8_t('-');
            ASSERT_EQ(clipped.at(bx, by), want) << "at " << bx << "," << by << " drawn at " << x << "," << y;
          }
      }
    }
  }
}

TEST(ShapeDraw, ClipPartlyOutsideTheBitmapCountsFromTheUnclampedCorner) {
  test::CleanLog log;
  const test::Shapes set(test::one_shape_set(test::picture({"AB", "CD"})));
  test::Surface s(4, 4);
  const CANVAS c{&s.bitmap, -1, -1, 10, 10};
  EXPECT_EQ(draw_shape(&c, test::set_of(set), 0, 0, 0), GFX_DONE);
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"D---", "----", "----", "----"}));
  EXPECT_EQ(draw_log.m_Boxes[0].m_X0, -1);
  EXPECT_EQ(draw_log.m_Boxes[0].m_Y1, 0);
}

TEST(ShapeDraw, MembersPixelRules) {
  // One row: literal {0, 'a'}, skip 1, repeat 2 of 0, repeat 2 of 'b'.
  const test::Shapes set(test::set_with({test::raw_shape(0, 0, 6, 0, {5, 0, 'a', 1, 1, 4, 0, 4, 'b', 0})}));
  for (int i = 0; i < 256; ++i) remap_table[i] = uint8_t(i + 1);
  for (int p = 0; p < 256; ++p)
    for (int d = 0; d < 256; ++d) shade_table[p][d] = uint8_t(p == 'a' ? d + 10 : p == 'b' ? d + 20 : 0xEE);
  struct Case {
    Drawer draw;
    const char* want;
  } cases[] = {
      {draw_shape, "\x00" "a-\x00\x00" "bb"},
      {draw_shape_remapped, "\x01" "b-\x01\x01" "cc"},
      {draw_shape_tinted, "-.---.."},  // '-' + 1 is '.', only under non-zero pixels
      {draw_shape_shaded, "-7---AA"},  // '-' + 10 = '7', '-' + 20 = 'A'
  };
  for (const Case& k : cases) {
    test::CleanLog log;
    test::Surface s(7, 1);
    ASSERT_EQ(k.draw(&s.canvas, test::set_of(set), 0, 0, 0), GFX_DONE);
    EXPECT_EQ(std::string(s.pixels.begin(), s.pixels.end()), std::string(k.want, 7));
  }
}

TEST(ShapeDraw, ResultCodesAndTheDrawLog) {
  const Bytes good_bytes = test::one_shape_set(test::picture({"AB", "CD"}));
  const test::Shapes good(good_bytes);
  // An inverted box (right < left).
  const test::Shapes inverted(test::set_with({test::raw_shape(3, 0, 2, 0, {})}));
  // A set's bytes that were never checked are no set.
  const auto* unchecked = reinterpret_cast<const SHAPE_FILE*>(good_bytes.data());
  test::Surface s(8, 8);
  GFX_BITMAP empty{s.pixels.data(), -1, -1};
  const CANVAS empty_bitmap{&empty, 0, 0, 7, 7};
  const CANVAS empty_clip{&s.bitmap, 9, 0, 12, 7};
  struct Case {
    const char* name;
    const CANVAS* canvas;
    const SHAPE_FILE* set;
    int32_t n, x, y;
    int32_t rc;
    bool logged;        // draw_shape, remapped, shaded
    DIRTY_RECT box;
  } cases[] = {
      {"done", &s.canvas, good.set(), 0, 1, 2, GFX_DONE, true, {1, 2, 2, 3}},
      {"null set", &s.canvas, nullptr, 0, 0, 0, GFX_EMPTY_BITMAP, false, {}},
      {"index = count", &s.canvas, good.set(), 1, 0, 0, GFX_EMPTY_BITMAP, false, {}},
      {"negative index", &s.canvas, good.set(), -1, 0, 0, GFX_EMPTY_BITMAP, false, {}},
      {"unchecked bytes", &s.canvas, unchecked, 0, 0, 0, GFX_EMPTY_BITMAP, false, {}},
      {"empty bitmap", &empty_bitmap, good.set(), 0, 0, 0, GFX_EMPTY_BITMAP, false, {}},
      {"empty clip", &empty_clip, good.set(), 0, 0, 0, GFX_EMPTY_CLIP, false, {}},
      {"off the canvas", &s.canvas, good.set(), 0, 20, 3, GFX_OUTSIDE, true, {20, 3, 21, 4}},
      {"inverted box", &s.canvas, inverted.set(), 0, 1, 1, GFX_EMPTY_SOURCE, true, {4, 1, 3, 1}},
  };
  const Drawer logging[] = {draw_shape, draw_shape_remapped, draw_shape_shaded};
  for (const Case& k : cases) {
    const SHAPE_FILE* set = k.set;
    for (Drawer draw : logging) {
      test::CleanLog log;
      EXPECT_EQ(draw(k.canvas, set, k.n, k.x, k.y), k.rc) << k.name;
      ASSERT_EQ(draw_log.m_Count, k.logged ? 1 : 0) << k.name;
      if (k.logged) {
        const DIRTY_RECT& b = draw_log.m_Boxes[0];
        EXPECT_EQ((std::vector<int32_t>{b.m_X0, b.m_Y0, b.m_X1, b.m_Y1}),
                  (std::vector<int32_t>{k.box.m_X0, k.box.m_Y0, k.box.m_X1, k.box.m_Y1}))
            << k.name;
      }
    }
    test::CleanLog log;
    EXPECT_EQ(draw_shape_tinted(k.canvas, set, k.n, k.x, k.y), k.rc) << k.name;
    EXPECT_EQ(draw_log.m_Count, 0) << k.name;
  }
}

// A palette-sized entry passes the set check as a palette even when its
// bytes read as a shape whose rows overrun its box: here a box of one pixel
// with runs of 127. No drawer may run those rows.
TEST(ShapeDraw, APaletteEntryIsABadEntryForEveryDrawer) {
  Bytes crafted(RGB_PALETTE_SIZE, 0);
  const Bytes header = test::raw_shape(0, 0, 0, 0, {});
  std::copy(header.begin(), header.end(), crafted.begin());
  for (size_t at = SHAPE_HEADER_SIZE; at + 2 < crafted.size(); at += 2) {
    crafted[at] = 254;
    crafted[at + 1] = 'X';
  }
  ASSERT_EQ(crafted.size(), RGB_PALETTE_SIZE);
  const test::Shapes set(test::set_with({crafted, test::raw_shape(0, 0, 0, 0, {3, 'A', 0})}));
  ASSERT_EQ(set.problem(), "");
  ASSERT_EQ(shape_entry_kind(shape_bytes(set.set()), shape_set_size(set.set()), 0), SHAPE_ENTRY_KIND::PALETTE);

  const Drawer drawers[] = {draw_shape, draw_shape_remapped, draw_shape_tinted, draw_shape_shaded};
  for (Drawer draw : drawers) {
    test::CleanLog log;
    test::Surface s(4, 4);
    EXPECT_EQ(draw(&s.canvas, set.set(), 0, 1, 1), GFX_EMPTY_BITMAP);
    EXPECT_EQ(s.rows(), test::Surface(4, 4).rows());
    EXPECT_EQ(draw_log.m_Count, 0);
    // The shape beside it still draws.
    EXPECT_EQ(draw(&s.canvas, set.set(), 1, 1, 1), GFX_DONE);
  }
  test::Surface s(4, 4);
  uint8_t scratch[16];
  for (int32_t angle : {0, 900})
    EXPECT_EQ(draw_shape_rotated(&s.canvas, set.set(), 0, 1, 1, scratch, sizeof scratch, angle, -65536, 65536, 0),
              GFX_EMPTY_BITMAP);
  EXPECT_EQ(s.rows(), test::Surface(4, 4).rows());
}

TEST(ShapeDraw, TheEightHundredAndFirstBoxOverflows) {
  test::CleanLog log;
  const test::Shapes set(test::one_shape_set(test::picture({"A"})));
  test::Surface s(4, 4);
  for (int i = 0; i < 801; ++i) draw_shape(&s.canvas, test::set_of(set), 0, i % 4, 0);
  EXPECT_EQ(draw_log.m_Count, 800);
  EXPECT_EQ(draw_log.m_Overflow, 1);
  draw_log.m_Enabled = 0;
  draw_shape(&s.canvas, test::set_of(set), 0, 0, 0);
  EXPECT_EQ(draw_log.m_Overflow, 1);
}

TEST(ShapeDraw, Accessors) {
  ves::tools::ShapeSetWriter writer;
  writer.add_palette({});
  writer.add_shape(test::picture({"....", ".AB.", ".CD.", "...."}), 0, 3, 0);
  const test::Shapes set(writer.finish());
  const SHAPE_FILE* s = test::set_of(set);
  EXPECT_EQ(shape_size(s, 1), (2u << 16) | 2u);
  // Box (1, 1)-(2, 2) less the anchor (3, 0): left -2, top 1.
  EXPECT_EQ(shape_offset(s, 1), (0xFFFEu << 16) | 1u);
  EXPECT_EQ(shape_anchor(s, 1), (3u << 16) | 0u);
  EXPECT_EQ(shape_data(s, 0), shape_bytes(s) + 24);
  EXPECT_EQ(shape_data(s, 2), nullptr);
  EXPECT_EQ(shape_size(nullptr, 0), 0u);
}

TEST(ShapeDraw, PalettePatches) {
  ves::tools::ShapeSetWriter writer;
  writer.add_palette({});
  writer.set_patch(0, {{1, 10, 20, 30}, {255, 1, 2, 3}});
  test::Shapes set(writer.finish());
  ASSERT_EQ(set.problem(), "");
  uint8_t palette[768] = {};
  apply_palette_patch(test::set_of(set), 0, palette);
  EXPECT_EQ(palette[3], 10);
  EXPECT_EQ(palette[5], 30);
  EXPECT_EQ(palette[765], 1);
  uint8_t records[8];
  EXPECT_EQ(get_palette_patch(test::set_of(set), 0, nullptr), 2);
  EXPECT_EQ(get_palette_patch(test::set_of(set), 0, records), 2);
  EXPECT_EQ(records[4], 255);
  const uint8_t fresh[8] = {2, 4, 5, 6, 3, 7, 8, 9};
  EXPECT_EQ(put_palette_patch(set.set(), 0, fresh), 2);
  EXPECT_EQ(get_palette_patch(test::set_of(set), 0, records), 2);
  EXPECT_EQ(records[0], 2);
  EXPECT_EQ(records[7], 9);
  // An entry without a patch.
  ves::tools::ShapeSetWriter plain;
  plain.add_palette({});
  const test::Shapes none(plain.finish());
  EXPECT_EQ(get_palette_patch(test::set_of(none), 0, records), 0);
}
