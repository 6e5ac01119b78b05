// draw_shape against a plain reading of the row codes, pixel by pixel, on
// many random shapes: every kind of code at every length (skips of 0 and of
// up to 255 pixels, rows that end early or hold nothing), boxes narrow and
// wider than any row buffer, drawn wholly inside and across every edge of
// the clip, and at the very end of the bitmap and of the set's bytes.
#include <gtest/gtest.h>

#include <random>

#include "tests/engine/gfx/shapes/shape_support.h"

using ves::tools::Bytes;

namespace {

struct RANDOM_SHAPE {
  int32_t left, top, right, bottom;
  std::vector<uint8_t> codes;
};

RANDOM_SHAPE random_shape(std::mt19937& rng, int32_t width, int32_t height) {
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  RANDOM_SHAPE s;
  s.left = pick(-20, 20);
  s.top = pick(-10, 10);
  s.right = s.left + width - 1;
  s.bottom = s.top + height - 1;
  // Short runs, long runs or a mix, per shape.
  const int32_t longest = pick(0, 2) == 0 ? 8 : SHAPE_MAX_RUN;
  for (int32_t y = 0; y < height; ++y) {
    int32_t left = width;
    while (left > 0 && pick(0, 40) != 0) {
      const int32_t kind = pick(0, 3);
      if (kind == 0) {
        const int32_t n = pick(0, 5) == 0 ? pick(0, std::min(left, SHAPE_MAX_SKIP)) : pick(0, std::min(left, 8));
        s.codes.insert(s.codes.end(), {SHAPE_SKIP, uint8_t(n)});
        left -= n;
      } else {
        const int32_t n = pick(1, std::min(left, longest));
        if (kind == 1) {
          s.codes.push_back(uint8_t(2 * n));
          s.codes.push_back(uint8_t(pick(0, 255)));
        } else {
          s.codes.push_back(uint8_t(2 * n + 1));
          for (int32_t i = 0; i < n; ++i) s.codes.push_back(uint8_t(pick(0, 255)));
        }
        left -= n;
      }
    }
    s.codes.push_back(SHAPE_END_ROW);
  }
  return s;
}

Bytes encoded(const RANDOM_SHAPE& s) {
  Bytes out(SHAPE_HEADER_SIZE + s.codes.size());
  ves::write_le32(out.data() + 8, uint32_t(s.left));
  ves::write_le32(out.data() + 12, uint32_t(s.top));
  ves::write_le32(out.data() + 16, uint32_t(s.right));
  ves::write_le32(out.data() + 20, uint32_t(s.bottom));
  std::copy(s.codes.begin(), s.codes.end(), out.begin() + SHAPE_HEADER_SIZE);
  return out;
}

// The shape drawn pixel by pixel from its codes, each pixel only inside the
// clip clamped to the bitmap.
void reference_draw(test::Surface& surface, const CANVAS& canvas, const RANDOM_SHAPE& s, int32_t x, int32_t y) {
  const int32_t x0 = std::max(canvas.m_Left, 0), x1 = std::min(canvas.m_Right, surface.bitmap.m_LastX);
  const int32_t y0 = std::max(canvas.m_Top, 0), y1 = std::min(canvas.m_Bottom, surface.bitmap.m_LastY);
  const size_t stride = size_t(surface.bitmap.m_LastX) + 1;
  size_t at = 0;
  for (int32_t row = 0; row <= s.bottom - s.top; ++row) {
    const int32_t by = canvas.m_Top + y + s.top + row;
    int32_t bx = canvas.m_Left + x + s.left;
    auto put = [&](uint8_t p) {
      if (bx >= x0 && bx <= x1 && by >= y0 && by <= y1) surface.pixels[size_t(by) * stride + size_t(bx)] = p;
      ++bx;
    };
    for (uint8_t code; (code = s.codes[at++]) != SHAPE_END_ROW;) {
      if (code == SHAPE_SKIP) {
        bx += s.codes[at++];
      } else if (code & 1) {
        for (int32_t i = 0; i < code >> 1; ++i) put(s.codes[at++]);
      } else {
        for (int32_t i = 0; i < code >> 1; ++i) put(s.codes[at]);
        ++at;
      }
    }
  }
}

TEST(ShapeDrawReference, RandomShapesMatchAPlainReadingOfTheirCodes) {
  test::CleanLog log;
  draw_log.m_Enabled = 0;
  std::mt19937 rng(1234);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  // Shapes of mostly short runs and of mostly long ones are copied in
  // different ways: both kinds must come up often.
  int short_run_shapes = 0, long_run_shapes = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const int32_t size = pick(0, 5);
    const int32_t width = size == 0 ? pick(1, 300) : size == 1 ? pick(1000, 1300) : pick(300, 700);
    const int32_t height = pick(1, 12);
    const RANDOM_SHAPE shape = random_shape(rng, width, height);
    // One shape a set: its last rows end close to the end of the set's bytes.
    const test::Shapes set(test::set_with({encoded(shape)}));
    ASSERT_NE(set.set(), nullptr) << set.problem();
    const uint8_t verdict = shape_bytes(set.set())[shape_set_size(set.set())];
    (verdict & SHAPE_VERDICT_SHORT_RUNS ? short_run_shapes : long_run_shapes) += width >= 320;

    const int32_t bitmap_w = width + pick(0, 40), bitmap_h = height + pick(0, 12);
    test::Surface mine(bitmap_w, bitmap_h), theirs(bitmap_w, bitmap_h);
    for (size_t i = 0; i < mine.pixels.size(); ++i) mine.pixels[i] = theirs.pixels[i] = uint8_t(i * 7 + trial);
    // A clip over the whole bitmap (the box inside it, often at its last
    // rows and columns), or one inside it that the box may cross.
    const bool whole = pick(0, 1) == 0;
    const CANVAS canvas = whole ? CANVAS{&mine.bitmap, 0, 0, bitmap_w - 1, bitmap_h - 1}
                                : CANVAS{&mine.bitmap, pick(0, (bitmap_w - 1) / 2), pick(0, (bitmap_h - 1) / 2),
                                         bitmap_w - 1 - pick(0, (bitmap_w - 1) / 2),
                                         bitmap_h - 1 - pick(0, (bitmap_h - 1) / 2)};
    const int32_t x = whole ? pick(0, bitmap_w - width) - shape.left : pick(-width, bitmap_w) - shape.left;
    const int32_t y = whole ? pick(0, bitmap_h - height) - shape.top : pick(-height, bitmap_h) - shape.top;
    CANVAS reference = canvas;
    reference.m_pBitmap = &theirs.bitmap;

    const int32_t rc = draw_shape(&canvas, set.set(), 0, x, y);
    reference_draw(theirs, reference, shape, x, y);
    ASSERT_TRUE(rc == GFX_DONE || rc == GFX_OUTSIDE) << rc;
    if (whole) {
      ASSERT_EQ(rc, GFX_DONE);
    }
    ASSERT_TRUE(mine.pixels == theirs.pixels) << "trial " << trial << ": " << width << "x" << height << " at " << x
                                              << "," << y << (whole ? " inside" : " clipped");
  }
  EXPECT_GE(short_run_shapes, 100);
  EXPECT_GE(long_run_shapes, 100);
}

}  // namespace
