// The shape encoder's exact bytes, its header and box, and round trips
// through the drawer.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/data/byte_order.h"
#include "tests/engine/gfx/shapes/shape_support.h"

using ves::tools::Bytes;
using ves::tools::IndexedImage;

namespace {

// The row codes of a one-shape encoding (after the 24-byte header).
Bytes rows_of(const IndexedImage& image) {
  const Bytes shape = ves::tools::encode_shape(image, 0, 0, 0);
  return Bytes(shape.begin() + SHAPE_HEADER_SIZE, shape.end());
}

IndexedImage row_image(const std::vector<uint8_t>& row) {
  IndexedImage image;
  image.width = int32_t(row.size());
  image.height = 1;
  image.pixels = row;
  return image;
}

}  // namespace

TEST(ShapeEncoder, RowCodes) {
  constexpr uint8_t A = 'A', B = 'B', C = 'C';
  struct Case {
    const char* name;
    IndexedImage image;
    Bytes want;
  };
  std::vector<uint8_t> equal128(128, A);
  std::vector<uint8_t> gap(258, 0);
  gap.front() = A;
  gap.back() = B;
  std::vector<uint8_t> alternating(130);
  for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = (i & 1) ? B : A;
  Bytes long_literal = {255};
  for (size_t i = 0; i < 127; ++i) long_literal.push_back(alternating[i]);
  for (uint8_t b : {7, int(B), int(A), int(B), 0}) long_literal.push_back(b);

  const Case cases[] = {
      {"AAB", test::picture({"AAB"}), {4, A, 3, B, 0}},
      {"ABB", test::picture({"ABB"}), {7, A, B, B, 0}},
      {"ABBB", test::picture({"ABBB"}), {3, A, 6, B, 0}},
      {"AABB", test::picture({"AABB"}), {4, A, 4, B, 0}},
      {"ABBBC", test::picture({"ABBBC"}), {3, A, 6, B, 3, C, 0}},
      {"ABCCCB", test::picture({"ABCCCB"}), {5, A, B, 6, C, 3, B, 0}},
      {"A.B", test::picture({"A.B"}), {3, A, 1, 1, 3, B, 0}},
      {"AA.A", test::picture({"AA.A"}), {4, A, 1, 1, 3, A, 0}},
      // TTAT: the box starts with the second row's B, so the first row
      // skips 2 and drops its trailing transparent pixel.
      {"TTAT", test::picture({"..A.", "B..C"}), {1, 2, 3, A, 0, 3, B, 1, 2, 3, C, 0}},
      {"128 equal", row_image(equal128), {254, A, 2, A, 0}},
      {"gap of 256", row_image(gap), {3, A, 1, 255, 1, 1, 3, B, 0}},
      {"literal of 130", row_image(alternating), long_literal},
  };
  for (const Case& k : cases) EXPECT_EQ(rows_of(k.image), k.want) << k.name;
}

TEST(ShapeEncoder, HeaderBoxAndAnchor) {
  // A 9x6 bitmap; the canvas clip (2, 1)-(7, 4); opaque pixels at bitmap
  // (3, 2) and (5, 3); the anchor (1, 1) is bitmap (3, 2).
  test::Surface s(9, 6, 0);
  s.pixels[2 * 9 + 3] = 'A';
  s.pixels[3 * 9 + 5] = 'B';
  s.pixels[0] = 'X';  // outside the clip: not grabbed
  const CANVAS canvas{&s.bitmap, 2, 1, 7, 4};
  uint8_t out[64];
  const int32_t size = grab_shape(&canvas, 0, 1, 1, out, sizeof out);
  const Bytes want_rows = {3, 'A', 0, 1, 2, 3, 'B', 0};
  ASSERT_EQ(size, int32_t(SHAPE_HEADER_SIZE + want_rows.size()));
  EXPECT_EQ(ves::read_le32(out), (5u << 16) | 3u);
  EXPECT_EQ(ves::read_le32(out + 4), (1u << 16) | 1u);
  EXPECT_EQ(ves::read_le32s(out + 8), 0);
  EXPECT_EQ(ves::read_le32s(out + 12), 0);
  EXPECT_EQ(ves::read_le32s(out + 16), 2);
  EXPECT_EQ(ves::read_le32s(out + 20), 1);
  EXPECT_EQ(Bytes(out + SHAPE_HEADER_SIZE, out + size), want_rows);
  // Measuring gives the same count.
  EXPECT_EQ(grab_shape(&canvas, 0, 1, 1, nullptr, 0), size);
}

TEST(ShapeEncoder, AllTransparentGivesAnInvertedBox) {
  // Whatever the anchor, and on a canvas that does not start at 0, 0: the
  // box's extents less the anchor must not wrap into a drawable box.
  test::Surface s(6, 5, 7);
  const CANVAS inner{&s.bitmap, 1, 2, 4, 4};
  for (int32_t anchor : {0, 1, 2, 5, -1, INT32_MAX, INT32_MIN}) {
    for (const CANVAS* c : {static_cast<const CANVAS*>(&s.canvas), &inner}) {
      uint8_t out[SHAPE_HEADER_SIZE];
      ASSERT_EQ(grab_shape(c, 7, anchor, anchor, out, sizeof out), int32_t(SHAPE_HEADER_SIZE)) << anchor;
      EXPECT_LT(ves::read_le32s(out + 16), ves::read_le32s(out + 8)) << anchor;
      EXPECT_LT(ves::read_le32s(out + 20), ves::read_le32s(out + 12)) << anchor;
      // Drawn, it is an empty source, wherever it is drawn.
      uint8_t set[SHAPE_HEADER_SIZE + ONE_SHAPE_SET_EXTRA];
      ASSERT_EQ(grab_shape_set(c, 7, anchor, anchor, set, sizeof set), int32_t(sizeof set)) << anchor;
      ASSERT_NE(shape_set_at(set), nullptr) << anchor;
      test::Surface d(4, 3);
      for (int32_t x : {0, 2, 5, -1})
        EXPECT_EQ(draw_shape(&d.canvas, shape_set_at(set), 0, x, x), GFX_EMPTY_SOURCE) << anchor << " at " << x;
    }
  }
}

TEST(ShapeEncoder, RefusesAnOutputTooSmall) {
  const IndexedImage image = test::picture({"ABCDEFG", "HIJKLMN"});
  GFX_BITMAP bitmap{const_cast<uint8_t*>(image.pixels.data()), 6, 1};
  const CANVAS canvas{&bitmap, 0, 0, 6, 1};
  const int32_t size = grab_shape(&canvas, 0, 0, 0, nullptr, 0);
  ASSERT_GT(size, int32_t(SHAPE_HEADER_SIZE));
  for (int32_t capacity : {0, 10, int32_t(SHAPE_HEADER_SIZE), size - 1}) {
    std::vector<uint8_t> out(size_t(size) + 8, 0xEE);
    EXPECT_EQ(grab_shape(&canvas, 0, 0, 0, out.data(), size_t(capacity)), GFX_NO_ROOM) << capacity;
    for (size_t i = size_t(capacity); i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << capacity;
  }
  std::vector<uint8_t> exact(static_cast<size_t>(size));
  EXPECT_EQ(grab_shape(&canvas, 0, 0, 0, exact.data(), exact.size()), size);
  // The one-shape set in memory needs its header, prefix and verdict more.
  std::vector<uint8_t> set(exact.size() + ONE_SHAPE_SET_EXTRA - 1);
  EXPECT_EQ(grab_shape_set(&canvas, 0, 0, 0, set.data(), set.size()), GFX_NO_ROOM);
  EXPECT_EQ(grab_shape_set(&canvas, 0, 0, 0, nullptr, 0), size + int32_t(ONE_SHAPE_SET_EXTRA));
}

TEST(ShapeEncoder, OneShapeSetCarriesTheMagicAndCount) {
  test::Surface s(3, 2, 0);
  s.pixels[1] = 'A';
  uint8_t memory[64];
  const int32_t size = grab_shape_set(&s.canvas, 0, 0, 0, memory, sizeof memory);
  ASSERT_GT(size, 0);
  const SHAPE_FILE* set = shape_set_at(memory);
  ASSERT_NE(set, nullptr);
  const uint8_t* bytes = shape_bytes(set);
  EXPECT_EQ(std::memcmp(bytes, "1.40", 4), 0);
  EXPECT_EQ(ves::read_le32(bytes + 4), 1u);
  EXPECT_EQ(ves::read_le32(bytes + 8), 16u);
  EXPECT_EQ(ves::read_le32(bytes + 12), 0u);
  EXPECT_EQ(shape_set_size(set) + ONE_SHAPE_SET_EXTRA - ONE_SHAPE_SET_HEADER, size_t(size));
  EXPECT_EQ(shape_set_problem(bytes, shape_set_size(set)), "");
  // The index check holds for it.
  test::Surface d(3, 2);
  EXPECT_EQ(draw_shape(&d.canvas, set, 1, 0, 0), GFX_EMPTY_BITMAP);
  EXPECT_EQ(draw_shape(&d.canvas, set, 0, 0, 0), GFX_DONE);
  EXPECT_EQ(d.rows(), (std::vector<std::string>{"-A-", "---"}));
}

TEST(ShapeEncoder, RoundTripsThroughTheDrawer) {
  // Mixed runs, gaps, rows without pixels, pixels of value 255 and 1.
  const IndexedImage images[] = {
      test::picture({"AAAB.CCCC...D", ".............", "E.E.E.EEEEEEE", "..FGFGFGHHH.."}),
      test::picture({"A"}),
      test::picture({"....", ".AB.", "...."}),
      test::picture({"\xff\xff\x01\x01\x01\x02", "\x01.\xff.\x01."}),
  };
  for (const IndexedImage& image : images) {
    for (int32_t ax : {0, 2}) {
      const test::Shapes set(test::one_shape_set(image, ax, 1));
      ASSERT_EQ(set.problem(), "");
      test::Surface d(image.width, image.height);
      ASSERT_EQ(draw_shape(&d.canvas, test::set_of(set), 0, ax, 1), GFX_DONE);
      for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
          EXPECT_EQ(d.at(x, y), image.at(x, y) ? image.at(x, y) : '-') << x << "," << y;
    }
  }
}
