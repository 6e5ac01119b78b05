// Rotated and scaled shape drawing at the angles and scales the game uses,
// and at others, against hand-computed pixels and unclipped references.
#include <gtest/gtest.h>

#include "engine/gfx/remap.h"
#include "tests/engine/gfx/shapes/shape_support.h"


namespace {

// Scale 1.0 in 16.16 fixed point; a negative scale mirrors the shape along that axis.
constexpr int32_t ONE = 65536;

// "ABC" over "DEF", its draw point on A.
const test::Shapes& abc_set() {
  // Built on the first call and shared by the tests after that, which only draw from it.
  static const test::Shapes set(test::one_shape_set(test::picture({"ABC", "DEF"})));
  return set;
}

// Draws entry 0 on a fresh surface whose untouched pixels read '-', and returns the rows as text.
// The scratch needs one byte for each pixel of the shape's box, so shapes used here may cover at
// most 64. The result code is stored only when rc is given.
std::vector<std::string> rotated(const test::Shapes& set, int32_t w, int32_t h, int32_t x, int32_t y, int32_t angle,
                                 int32_t xs, int32_t ys, int32_t* rc = nullptr) {
  test::Surface s(w, h);
  uint8_t scratch[64];
  const int32_t r = draw_shape_rotated(&s.canvas, test::set_of(set), 0, x, y, scratch, sizeof scratch, angle, xs, ys, 0);
  if (rc) *rc = r;
  return s.rows();
}

}  // namespace

// Angles are in tenths of a degree, and positive ones turn clockwise on the screen: at 900, B
// lands below A and D to its left. Stretching runs from the first pixel's position to the last
// one's: at x 1 and scale 2, C lands on column 1 + 2 * 2 = 5, so A fills one column while B and C
// fill two each.
TEST(ShapeRotate, HandComputedTurnsAndStretches) {
  struct Case {
    const char* name;
    int32_t x, y, angle, xs, ys;
    std::vector<std::string> want;
  } cases[] = {
      {"mirrored", 4, 1, 0, -ONE, ONE, {"-------", "--CBA--", "--FED--", "-------"}},
      {"stretched x2", 1, 1, 0, 2 * ONE, ONE, {"-------", "-ABBCC-", "-DEEFF-", "-------"}},
      {"quarter turn", 4, 0, 900, ONE, ONE, {"---DA--", "---EB--", "---FC--", "-------"}},
      {"half turn", 4, 2, 1800, ONE, ONE, {"-------", "--FED--", "--CBA--", "-------"}},
      {"turned back", 2, 3, -900, ONE, ONE, {"-------", "--CF---", "--BE---", "--AD---"}},
      {"upside down", 2, 2, 0, ONE, -ONE, {"-------", "--DEF--", "--ABC--", "-------"}},
  };
  for (const Case& k : cases) {
    test::CleanLog log;
    int32_t rc = 0;
    EXPECT_EQ(rotated(abc_set(), 7, 4, k.x, k.y, k.angle, k.xs, k.ys, &rc), k.want) << k.name;
    EXPECT_EQ(rc, GFX_DONE) << k.name;
    EXPECT_EQ(draw_log.m_Count, 1) << k.name;
  }
}

TEST(ShapeRotate, NoTurnAndUnitScaleIsThePlainDrawer) {
  const test::Shapes set(test::one_shape_set(test::picture({"AB\xff", ".CD"}), 1, 0));
  for (int i = 0; i < 256; ++i) remap_table[i] = uint8_t(i == 'A' ? 'Z' : i);
  for (uint32_t flags : {0u, ROTATE_REMAPPED}) {
    test::CleanLog log;
    test::Surface a(6, 4), b(6, 4);
    uint8_t scratch[16];
    // The scratch capacity is 0, yet the draw succeeds: without a turn or a stretch the scratch is
    // not needed.
    EXPECT_EQ(draw_shape_rotated(&a.canvas, test::set_of(set), 0, 2, 1, scratch, 0, 0, ONE, ONE, flags), GFX_DONE);
    const int32_t rc = flags ? draw_shape_remapped(&b.canvas, test::set_of(set), 0, 2, 1)
                             : draw_shape(&b.canvas, test::set_of(set), 0, 2, 1);
    EXPECT_EQ(rc, GFX_DONE);
    EXPECT_EQ(a.rows(), b.rows());
    // The anchor is column 1 of the shape, so drawing at x 2 puts A on column 1.
    EXPECT_EQ(a.at(1, 1), flags ? 'Z' : 'A');
    EXPECT_EQ(a.at(3, 1), 0xFF);  // 255 is an ordinary colour there
    EXPECT_EQ(draw_log.m_Count, 2);
  }
}

TEST(ShapeRotate, PixelsOf255AreTransparentOnTheTurnedPath) {
  const test::Shapes set(test::one_shape_set(test::picture({"A\xff" "B"})));
  // Mirrored about column 3, A stays there, the 255 falls on column 2 and leaves the background,
  // and B lands on column 1.
  EXPECT_EQ(rotated(set, 5, 1, 3, 0, 0, -ONE, ONE), (std::vector<std::string>{"-B-A-"}));
}

// The 3 x 2 box needs exactly 6 scratch bytes: 5 bytes or a null scratch are refused, and 6 are
// enough. Refused calls leave both the surface and the draw log untouched.
TEST(ShapeRotate, ScratchTooSmallDrawsNothing) {
  test::CleanLog log;
  test::Surface s(8, 8);
  uint8_t scratch[6];
  EXPECT_EQ(draw_shape_rotated(&s.canvas, test::set_of(abc_set()), 0, 3, 3, scratch, 5, 0, -ONE, ONE, 0), GFX_EMPTY_SOURCE);
  EXPECT_EQ(draw_shape_rotated(&s.canvas, test::set_of(abc_set()), 0, 3, 3, nullptr, 100, 0, -ONE, ONE, 0), GFX_EMPTY_SOURCE);
  // The set holds one shape, so index 1 is a bad entry even though the scratch is large enough.
  EXPECT_EQ(draw_shape_rotated(&s.canvas, test::set_of(abc_set()), 1, 3, 3, scratch, 6, 0, -ONE, ONE, 0), GFX_EMPTY_BITMAP);
  EXPECT_EQ(s.rows(), test::Surface(8, 8).rows());
  EXPECT_EQ(draw_log.m_Count, 0);
  EXPECT_EQ(draw_shape_rotated(&s.canvas, test::set_of(abc_set()), 0, 3, 3, scratch, 6, 0, -ONE, ONE, 0), GFX_DONE);
}

// With ROTATE_SCRATCH_READY the pixels come from the caller's scratch, row by row, and not from
// the shape: the digits appear instead of the letters. The 255 in the second row is still
// transparent, which leaves the gap between 6 and 4.
TEST(ShapeRotate, ReadyScratchIsUsedAsItIs) {
  test::Surface s(5, 2);
  uint8_t scratch[6] = {'1', '2', '3', '4', 255, '6'};
  EXPECT_EQ(draw_shape_rotated(&s.canvas, test::set_of(abc_set()), 0, 3, 0, scratch, sizeof scratch, 0, -ONE, ONE,
                               ROTATE_SCRATCH_READY),
            GFX_DONE);
  EXPECT_EQ(s.rows(), (std::vector<std::string>{"-321-", "-6-4-"}));
}

TEST(ShapeRotate, LogsTheBoxOfTheCornersOverTheRowsDrawn) {
  test::CleanLog log;
  test::Surface s(10, 10);
  const CANVAS c{&s.bitmap, 1, 2, 9, 3};  // two rows
  uint8_t scratch[6];
  // The draw point counts from the clip's corner, so (2, 0) is bitmap (3, 2). The quarter turn
  // lays the shape's height along x, where ys doubles the one-row step to two columns.
  draw_shape_rotated(&c, test::set_of(abc_set()), 0, 2, 0, scratch, sizeof scratch, 900, ONE, 2 * ONE, 0);
  ASSERT_EQ(draw_log.m_Count, 1);
  // Corners about (3, 2): x from 3 - 2 to 3, rows 2 to 3 of 2 to 6.
  const DIRTY_RECT& b = draw_log.m_Boxes[0];
  EXPECT_EQ((std::vector<int32_t>{b.m_X0, b.m_Y0, b.m_X1, b.m_Y1}), (std::vector<int32_t>{1, 2, 3, 3}));
}

TEST(ShapeRotate, ClippedDrawsMatchTheUnclippedShape) {
  const test::Shapes set(test::one_shape_set(test::picture({"ABCDEFG", "HIJ.LMN", "OPQRSTU", "V.XYZab", "cdefghi"}), 3, 2));
  struct Turn {
    int32_t angle, xs, ys;
  } turns[] = {{300, ONE, ONE}, {450, ONE, ONE}, {1375, 3 * ONE / 2, ONE / 2}, {2200, -ONE, ONE},
               {3599, ONE, -2 * ONE}, {-450, ONE / 3, ONE}};
  // One byte for each pixel of the 7 x 5 box.
  uint8_t scratch[35];
  for (const Turn& t : turns) {
    // The positions carry the shape across each edge of the clip.
    for (int32_t y = -6; y <= 14; y += 2) {
      for (int32_t x = -6; x <= 16; x += 2) {
        test::Surface clipped(12, 10);
        const CANVAS clip{&clipped.bitmap, 2, 1, 9, 8};
        test::Surface whole(60, 60);
        draw_shape_rotated(&clip, test::set_of(set), 0, x, y, scratch, sizeof scratch, t.angle, t.xs, t.ys, 0);
        // The clip starts at (2, 1), so adding 22 and 21 puts the reference exactly 20 pixels
        // right and down of the clipped draw. That margin keeps the whole turned shape on the
        // large surface.
        draw_shape_rotated(&whole.canvas, test::set_of(set), 0, x + 22, y + 21, scratch, sizeof scratch, t.angle,
                           t.xs, t.ys, 0);
        for (int32_t by = 0; by < 10; ++by)
          for (int32_t bx = 0; bx < 12; ++bx) {
            const bool inside = bx >= 2 && bx <= 9 && by >= 1 && by <= 8;
            // Pixels outside the clip must still hold the background, so a write past any edge
            // fails here as well as a wrong pixel inside.
            ASSERT_EQ(clipped.at(bx, by), inside ? whole.at(bx + 20, by + 20) : uint8_t('-'))
                << "angle " << t.angle << " at " << x << "," << y << " pixel " << bx << "," << by;
          }
      }
    }
  }
}

// With a single row the box's top and bottom corners coincide, so its height is zero from corner
// to corner; the row must still be drawn, from column 1 to column 5.
TEST(ShapeRotate, ASingleRowStretchedKeepsItsWholeWidth) {
  const test::Shapes set(test::one_shape_set(test::picture({"ABC"})));
  EXPECT_EQ(rotated(set, 7, 1, 1, 0, 0, 2 * ONE, ONE), (std::vector<std::string>{"-ABBCC-"}));
}
