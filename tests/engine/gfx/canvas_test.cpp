/*
 * Checks drawing through canvases, which pair a bitmap with a clip rectangle whose right and
 * bottom edges are included, along with the draw log, the rectangle list and the mask coder. Most
 * pixel tests start from a Bitmap whose bytes hold their own index, so the expected value of an
 * untouched or copied pixel can be worked out from its position. The draw log is global state, so
 * its test saves and restores it.
 */
#include "engine/gfx/canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A small bitmap with its own pixels.
struct Bitmap {
  std::vector<uint8_t> pixels;
  // Points into the pixels vector above, so a copied Bitmap would still draw into the original's
  // pixels.
  GFX_BITMAP bitmap;
  Bitmap(int w, int h, int bytes_per_pixel = 1) : pixels(size_t(w * h * bytes_per_pixel)) {
    bitmap = {pixels.data(), w - 1, h - 1};
    // The index wraps at 256, which matters only for bitmaps with more bytes than that.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
  }
  // Valid for one byte per pixel only; the 16-bit test indexes the bytes itself.
  uint8_t at(int x, int y) const { return pixels[size_t(y * (bitmap.m_LastX + 1) + x)]; }
};

}  // namespace

TEST(Canvas, DrawableRectAndResultCodes) {
  Bitmap b(10, 8);
  struct Case {
    GFX_BITMAP* bitmap;
    int32_t l, t, r, bo;
    int32_t rc;
    DRAWABLE_RECT want;
  };
  // A last column of -1 means a width of zero, although the pixel pointer is valid.
  GFX_BITMAP empty{b.pixels.data(), -1, 7};
  const Case cases[] = {
      {&b.bitmap, 0, 0, 9, 7, GFX_DONE, {0, 0, 9, 7}},
      {&b.bitmap, -5, -3, 20, 20, GFX_DONE, {0, 0, 9, 7}},
      {&b.bitmap, 3, 2, 3, 2, GFX_DONE, {3, 2, 3, 2}},
      {&b.bitmap, 10, 0, 20, 7, GFX_EMPTY_CLIP, {}},  // wholly right of the bitmap
      {&b.bitmap, 4, 4, 3, 5, GFX_EMPTY_CLIP, {}},
      {&empty, 0, 0, 9, 7, GFX_EMPTY_BITMAP, {}},
      {nullptr, 0, 0, 9, 7, GFX_EMPTY_BITMAP, {}},
  };
  for (const Case& k : cases) {
    const CANVAS c{k.bitmap, k.l, k.t, k.r, k.bo};
    DRAWABLE_RECT r;
    EXPECT_EQ(drawable_rect(&c, r), k.rc);
    // On a refusal the rectangle is not looked at; only the code counts.
    if (k.rc == GFX_DONE) {
      EXPECT_EQ(r.m_Left, k.want.m_Left);
      EXPECT_EQ(r.m_Top, k.want.m_Top);
      EXPECT_EQ(r.m_Right, k.want.m_Right);
      EXPECT_EQ(r.m_Bottom, k.want.m_Bottom);
    }
    // Every routine refuses the same way and changes nothing.
    const std::vector<uint8_t> before = b.pixels;
    // A successful case does change the pixels, which is why the copy to compare with is taken
    // anew for each case.
    EXPECT_EQ(fill_canvas(&c, 1), k.rc);
    EXPECT_EQ(blit_canvas(&c, 0, 0, &c, 0, 0, -1), k.rc);
    if (k.rc != GFX_DONE) {
      EXPECT_EQ(b.pixels, before);
    }
  }
}

TEST(Canvas, FillCoversOnlyTheDrawableRectangle) {
  Bitmap b(10, 8);
  // Cut to the bitmap, this clip leaves columns 0 to 3 and rows 5 to 7. Of the colour 0x1FF only
  // the low byte, 0xFF, is stored.
  const CANVAS c{&b.bitmap, -2, 5, 3, 100};
  EXPECT_EQ(fill_canvas(&c, 0x1FF), GFX_DONE);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.at(x, y), (x <= 3 && y >= 5) ? 0xFF : uint8_t(y * 10 + x));
}

TEST(Canvas, Fill16HandlesEveryWidth) {
  for (int width = 1; width <= 20; ++width) {
    Bitmap b(24, 3, 2);
    const CANVAS c{&b.bitmap, 2, 1, 2 + width - 1, 1};
    ASSERT_EQ(fill_canvas16(&c, 0x12345), GFX_DONE);
    for (int x = 0; x < 24; ++x) {
      // Row 1 starts at pixel 24, so x = 2 is byte 52. The colour 0x12345 keeps its low 16 bits,
      // 0x2345, stored low byte first as 0x45, 0x23.
      const size_t i = size_t(24 + x) * 2;
      const bool inside = x >= 2 && x < 2 + width;
      EXPECT_EQ(b.pixels[i], inside ? 0x45 : uint8_t(i)) << width << " " << x;
      EXPECT_EQ(b.pixels[i + 1], inside ? 0x23 : uint8_t(i + 1)) << width << " " << x;
    }
    // The rows above and below must stay as they were; the second check is pixel 2 of row 2, byte
    // 100.
    EXPECT_EQ(b.pixels[0], 0);
    EXPECT_EQ(b.pixels[2 * 48 + 4], uint8_t(2 * 48 + 4));
  }
}

TEST(Canvas, BlitLandsSourcePointOnDestinationPoint) {
  Bitmap src(6, 6), dst(8, 8);
  std::memset(dst.pixels.data(), 0, dst.pixels.size());
  const CANVAS s{&src.bitmap, 1, 1, 4, 4};
  const CANVAS d{&dst.bitmap, 2, 2, 7, 7};
  // Source point (1, 1) -> bitmap (2, 2); destination point (0, 0) -> bitmap (2, 2).
  EXPECT_EQ(blit_canvas(&s, 1, 1, &d, 0, 0, -1), GFX_DONE);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The source clip ends at column and row 4, so from (2, 2) only 3x3 pixels remain, though
      // the destination has room for 6x6. Both points are bitmap (2, 2), so source and destination
      // coordinates agree.
      const bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      EXPECT_EQ(dst.at(x, y), inside ? src.at(x, y) : 0) << x << "," << y;
    }
  // The fill value fills the same region without reading the source.
  EXPECT_EQ(blit_canvas(&s, 1, 1, &d, 0, 0, 9), GFX_DONE);
  EXPECT_EQ(dst.at(2, 2), 9);
  EXPECT_EQ(dst.at(4, 4), 9);
  EXPECT_EQ(dst.at(5, 5), 0);
  // Moved wholly off the destination.
  EXPECT_EQ(blit_canvas(&s, 0, 0, &d, 50, 0, -1), GFX_OUTSIDE);
  // Both canvases are usable here, but the shifted region misses the destination, which has its
  // own code, with or without a fill value.
  EXPECT_EQ(blit_canvas(&s, 0, 0, &d, -50, -50, 3), GFX_OUTSIDE);
}

TEST(Canvas, OverlappingCopiesMatchACopyThroughATemporary) {
  // Shifts of one canvas onto itself, and of a bitmap onto itself through
  // copy_bitmap_rect, in every direction.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      Bitmap b(7, 6);
      const CANVAS c{&b.bitmap, 0, 0, 6, 5};
      const std::vector<uint8_t> before = b.pixels;
      ASSERT_EQ(blit_canvas(&c, 0, 0, &c, dx, dy, -1), GFX_DONE);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
          // The pixel that lands on (x, y) came from (x - dx, y - dy). Where that lies outside the
          // bitmap, nothing is copied and the old value stays. With dx = 1, column 1 must get the
          // old column 0 and column 2 the old column 1; copying left to right in place would smear
          // column 0 across the row.
          const int sx = x - dx, sy = y - dy;
          const uint8_t want = (sx >= 0 && sx < 7 && sy >= 0 && sy < 6) ? before[size_t(sy * 7 + sx)]
                                                                        : before[size_t(y * 7 + x)];
          EXPECT_EQ(b.at(x, y), want) << dx << "," << dy << " at " << x << "," << y;
        }

      Bitmap m(7, 6);
      // The last two arguments are the width and height less one, so 2, 2 moves 3x3 pixels.
      ASSERT_EQ(copy_bitmap_rect(&m.bitmap, &m.bitmap, 2, 2, 2 + dx, 2 + dy, 2, 2), GFX_DONE);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(m.at(2 + dx + x, 2 + dy + y), before[size_t((2 + y) * 7 + 2 + x)]);
    }
}

TEST(Canvas, CopyBitmapRectIsCutToBothBitmaps) {
  Bitmap src(5, 5), dst(4, 4);
  std::memset(dst.pixels.data(), 0, dst.pixels.size());
  // A 4x4 rectangle from (3, 3) of the source reaches past it; at (2, 2) of
  // the destination it reaches past that too: only 2x2 is copied.
  EXPECT_EQ(copy_bitmap_rect(&src.bitmap, &dst.bitmap, 3, 3, 2, 2, 3, 3), GFX_DONE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Source (3, 3) lands on destination (2, 2), hence the + 1 in both source coordinates.
      const bool inside = x >= 2 && y >= 2;
      EXPECT_EQ(dst.at(x, y), inside ? src.at(x + 1, y + 1) : 0);
    }
}

TEST(Canvas, CreatorsRefuseOnlyInvertedClips) {
  EXPECT_EQ(bitmap_create(0, 5), nullptr);
  GFX_BITMAP* b = bitmap_create(3, 2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_LastX, 2);
  EXPECT_EQ(b->m_LastY, 1);
  CANVAS* single = canvas_create(b, 1, 0, 1, 1);  // one column
  ASSERT_NE(single, nullptr);
  // Edges are inclusive, so equal ones above still span one column, while a left edge of 2 with a
  // right edge of 1 spans none.
  EXPECT_EQ(canvas_create(b, 2, 0, 1, 1), nullptr);
  EXPECT_EQ(canvas_create(b, 0, 1, 2, 0), nullptr);
  // Freeing the canvas leaves its bitmap alone, so the bitmap is freed separately.
  canvas_free(single);
  bitmap_free(b);
}

TEST(Canvas, DrawLogStoresThenCountsOverflow) {
  // The checks below are EXPECT, not ASSERT, so a failure still reaches the lines that restore the
  // log.
  const DRAW_LOG saved = draw_log;
  draw_log.m_Count = 0;
  draw_log.m_Overflow = 0;
  draw_log.m_Enabled = 0;
  draw_log_add(1, 2, 3, 4);
  EXPECT_EQ(draw_log.m_Count, 0);
  EXPECT_EQ(draw_log.m_Overflow, 0);
  draw_log.m_Enabled = 1;
  // One add more than there is room for: i = 0 to 799 fill the boxes, and i = 800 only raises the
  // overflow count, leaving box 799 as it was.
  for (int i = 0; i < DRAW_LOG_CAPACITY + 1; ++i) draw_log_add(i, 0, i, 1);
  EXPECT_EQ(draw_log.m_Count, 800);
  EXPECT_EQ(draw_log.m_Overflow, 1);
  EXPECT_EQ(draw_log.m_Boxes[799].m_X0, 799);
  EXPECT_EQ(draw_log.m_pFirstBox, draw_log.m_Boxes);
  draw_log = saved;
  // Points the log at its own boxes again, whatever pointer the saved copy held.
  draw_log.m_pFirstBox = draw_log.m_Boxes;
}

TEST(Canvas, RectListCoverage) {
  RECT_LIST* list = rect_list_create(3);
  ASSERT_NE(list, nullptr);
  // Only the addresses matter here: they tell the list which rectangles share a bitmap.
  GFX_BITMAP a{}, b{};
  EXPECT_EQ(rect_list_add(list, &a, 0, 0, 100, 100), 0);
  EXPECT_EQ(rect_list_add(list, &a, 10, 10, 20, 20), 1);   // inside slot 0
  EXPECT_EQ(rect_list_add(list, &b, 10, 10, 20, 20), 2);   // another bitmap
  EXPECT_EQ(rect_list_add(list, &a, 0, 0, 1, 1), -1);      // full
  EXPECT_EQ(list->m_pStates[0], RECT_VISIBLE);
  EXPECT_EQ(list->m_pStates[1], RECT_COVERED);
  EXPECT_EQ(list->m_pStates[2], RECT_VISIBLE);
  EXPECT_EQ(rect_list_remove(list, 0), 0);
  EXPECT_EQ(list->m_pStates[0], RECT_FREE);
  // Slot 0 was what covered this rectangle, so removing it makes slot 1 visible again.
  EXPECT_EQ(list->m_pStates[1], RECT_VISIBLE);
  // The freed slot is used again; a rectangle inside nothing stays visible.
  EXPECT_EQ(rect_list_add(list, &a, 15, 15, 30, 30), 0);
  // 15 to 30 and 10 to 20 overlap, but neither contains the other, and partial overlap does not
  // count as covered.
  EXPECT_EQ(list->m_pStates[0], RECT_VISIBLE);
  rect_list_clear(list);
  EXPECT_EQ(list->m_pStates[1], RECT_FREE);
  rect_list_free(list);
}

TEST(Canvas, MaskRunLengthCoder) {
  // Rows: 130 key pixels then 2 others; 132 others.
  Bitmap b(132, 2);
  std::memset(b.pixels.data(), 5, b.pixels.size());
  std::memset(b.pixels.data(), 0, 130);
  int32_t rows = 0;
  const size_t size = mask_rle_size(&b.bitmap, 0, &rows);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(size, 8u + 3 + 2);
  // Two 4-byte row offsets, low byte first and counted from the start of the output, come before
  // the runs: 8, then 8 + 3 = 11. The top bit marks key pixels and the low seven hold the length,
  // at most 127. So 130 key pixels become 0xFF (127) and 0x83 (3), then 0x02 for the two others;
  // the 132 of row 1 become 0x7F and 0x05.
  const std::vector<uint8_t> want = {8, 0, 0, 0, 11, 0, 0, 0, 0xFF, 0x83, 0x02, 0x7F, 0x05};
  uint8_t* fresh = mask_rle_encode(&b.bitmap, nullptr, 0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(fresh, fresh + size), want);
  // Without a target buffer the coder allocates one with new[], and the caller owns it.
  delete[] fresh;
  // In place over the bitmap's own pixels.
  EXPECT_EQ(mask_rle_encode(&b.bitmap, b.pixels.data(), 0), b.pixels.data());
  EXPECT_EQ(std::vector<uint8_t>(b.pixels.begin(), b.pixels.begin() + long(size)), want);
  // An encoding larger than the pixels is refused in place: alternating
  // pixels need one byte each plus the row offset.
  Bitmap c(4, 1);
  const uint8_t alt[4] = {0, 1, 0, 1};
  std::memcpy(c.pixels.data(), alt, 4);
  // The encoding needs 4 + 4 = 8 bytes and the bitmap has 4. The refusal must come before anything
  // is written, as the next check shows.
  EXPECT_EQ(mask_rle_encode(&c.bitmap, c.pixels.data(), 0), nullptr);
  EXPECT_EQ(std::memcmp(c.pixels.data(), alt, 4), 0);
}
