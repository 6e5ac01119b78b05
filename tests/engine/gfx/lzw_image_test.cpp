// The LZW image decoder against the coder of tools/writers/, the interlaced row
// order, the canvas cut, and streams that break the rules.
#include "engine/gfx/lzw_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/canvas.h"
#include "engine/gfx/driver_name.h"
#include "tools/writers/packing/lzw_writer.h"

namespace {

using ves::tools::interlace_rows;
using ves::tools::lzw_encode;

// The bitmap points into the vector's storage and the canvas points at the bitmap member, so a
// copied SCREEN would still refer to the original. Last coordinates are inclusive, hence w - 1 and
// h - 1.
struct SCREEN {
  std::vector<uint8_t> pixels;
  GFX_BITMAP bitmap;
  CANVAS canvas;
  SCREEN(int w, int h, uint8_t fill = 0) : pixels(size_t(w) * h, fill) {
    bitmap = {pixels.data(), w - 1, h - 1};
    canvas = {&bitmap, 0, 0, w - 1, h - 1};
  }
};

// Both patterns are reproducible: noise comes from the seed alone, the smooth one from the index
// alone. The mask keeps each pixel below 1 << bits, so it is a valid root code: with 2 bits, pixel
// 13 is (1 + 3) & 3 = 0.
std::vector<uint8_t> make_image(int w, int h, int bits, uint32_t seed, bool noisy) {
  std::vector<uint8_t> image(size_t(w) * h);
  for (size_t i = 0; i < image.size(); ++i) {
    seed = seed * 214013 + 2531011;
    image[i] = noisy ? uint8_t((seed >> 16) & ((1 << bits) - 1)) : uint8_t((i / 7 + i % 5) & ((1 << bits) - 1));
  }
  return image;
}

TEST(LzwImage, DecodesWhatTheCoderWroteInInterlacedRows) {
  struct CASE {
    int w, h, bits;
    bool noisy;
  };
  // Small and large tables, noise that fills the table many times over.
  const CASE cases[] = {{1, 1, 2, false}, {13, 11, 2, false}, {64, 48, 4, true},
                        {320, 200, 8, true}, {300, 97, 8, false}, {17, 3, 3, true}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::vector<uint8_t> image = make_image(c.w, c.h, c.bits, 7, c.noisy);
    // Rows are reordered before coding, and the result is compared with the untouched image, so
    // the decoder has to put each row back in its place.
    std::vector<uint8_t> code = lzw_encode(interlace_rows(image, c.w, c.h), c.bits);
    SCREEN s(c.w, c.h);
    ASSERT_EQ(lzw_decode_image(&s.canvas, code.data(), code.size(), c.bits, c.w, c.h), GFX_DONE);
    EXPECT_EQ(s.pixels, image);
  }
}

TEST(LzwImage, RowsAreCutToTheCanvas) {
  std::vector<uint8_t> image = make_image(20, 20, 8, 3, true);
  std::vector<uint8_t> code = lzw_encode(interlace_rows(image, 20, 20), 8);
  SCREEN s(30, 30, 0xEE);
  // The inclusive clip is 10 by 7 pixels, smaller than the image both ways. Image pixel (0, 0)
  // lands on bitmap pixel (5, 6), and the 0xEE fill shows any write outside.
  CANVAS inner{&s.bitmap, 5, 6, 14, 12};
  ASSERT_EQ(lzw_decode_image(&inner, code.data(), code.size(), 8, 20, 20), GFX_DONE);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool in = x >= 5 && x <= 14 && y >= 6 && y <= 12;
      uint8_t want = in ? image[size_t(y - 6) * 20 + (x - 5)] : 0xEE;
      ASSERT_EQ(s.pixels[size_t(y) * 30 + x], want) << x << "," << y;
    }
}

TEST(LzwImage, BadInput) {
  SCREEN s(8, 8, 0x55);
  // All rows are alike, so this stream needs no interlacing first.
  std::vector<uint8_t> good = lzw_encode(std::vector<uint8_t>(64, 1), 2);
  // Width 3: clear (4), then code 7, beyond the table's next entry (6).
  const uint8_t beyond[] = {0x04 | (7 << 3), 0x00};
  // A first code that is no root: clear, then 6.
  const uint8_t no_root[] = {0x04 | (6 << 3), 0x00};
  // Codes are packed from the low bit up: 0x04 | (7 << 3) is 0x3C, whose low three bits give 4 and
  // the next three 7.
  EXPECT_EQ(lzw_decode_image(&s.canvas, beyond, sizeof beyond, 2, 8, 8), LZW_CORRUPT);
  EXPECT_EQ(lzw_decode_image(&s.canvas, no_root, sizeof no_root, 2, 8, 8), LZW_CORRUPT);
  EXPECT_EQ(lzw_decode_image(&s.canvas, good.data(), 0, 2, 8, 8), GFX_EMPTY_SOURCE);
  EXPECT_EQ(lzw_decode_image(&s.canvas, good.data(), good.size(), 9, 8, 8), GFX_EMPTY_SOURCE);
  EXPECT_EQ(lzw_decode_image(&s.canvas, good.data(), good.size(), 2, 0, 8), GFX_EMPTY_SOURCE);
  GFX_BITMAP empty;
  CANVAS on_empty{&empty, 0, 0, 7, 7};
  EXPECT_EQ(lzw_decode_image(&on_empty, good.data(), good.size(), 2, 8, 8), GFX_EMPTY_BITMAP);
  // Data that ends early fills the rows it has, and more rows than the
  // image has are not read.
  SCREEN t(8, 8, 0x55);
  // One byte has room for only two whole 3-bit codes, too few to complete a row of eight pixels.
  EXPECT_EQ(lzw_decode_image(&t.canvas, good.data(), 1, 2, 8, 8), GFX_DONE);
  EXPECT_EQ(t.pixels[0], 0x55) << "the first row is not complete";
  SCREEN u(8, 16, 0x55);
  // The canvas has 16 rows, so only the height of 4 can stop the output after row 3.
  EXPECT_EQ(lzw_decode_image(&u.canvas, good.data(), good.size(), 2, 8, 4), GFX_DONE);
  EXPECT_EQ(u.pixels[3 * 8], 1);
  EXPECT_EQ(u.pixels[4 * 8], 0x55);
}

const char* long_name() {
  // Static, so the returned pointer outlives the call.
  static const std::string name(300, 'n');
  return name.c_str();
}
const char* short_name() { return "Null driver"; }
const char* no_name() { return nullptr; }

TEST(DriverName, CopiesBounded) {
  EXPECT_STREQ(copy_driver_name(short_name), "Null driver");
  // One byte of the buffer is kept for the terminator.
  EXPECT_EQ(std::string(copy_driver_name(long_name)), std::string(DRIVER_NAME_SIZE - 1, 'n'));
  EXPECT_STREQ(copy_driver_name(no_name), "");
  EXPECT_STREQ(copy_driver_name(nullptr), "");
}

}  // namespace
