#include "engine/gfx/palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/canvas.h"
#include "engine/gfx/remap.h"

namespace {

void put(uint8_t* palette, int i, int r, int g, int b) {
  palette[3 * i] = uint8_t(r);
  palette[3 * i + 1] = uint8_t(g);
  palette[3 * i + 2] = uint8_t(b);
}

TEST(NearestColour, SumsComponentDistancesAndPrefersTheLowerIndex) {
  RGB_PALETTE p = {};
  for (int i = 0; i < 256; ++i) put(p, i, 63, 63, 63);
  put(p, 0, 10, 10, 10);  // reserved in most cases below
  put(p, 4, 12, 10, 10);
  put(p, 9, 10, 12, 10);  // as near as 4
  put(p, 20, 10, 10, 11);
  struct Case {
    int r, g, b, reserved, n, want;
  } cases[] = {
      {10, 10, 10, 0, 256, 20},    // the exact match is reserved
      {10, 10, 10, -1, 256, 0},    // no reserved index
      {10, 11, 10, 0, 256, 9},     // 4 is 3 away, 9 is 1 away
      {11, 11, 10, 0, 20, 4},      // 4 and 9 both 2 away: the lower wins; 20 not searched
      {63, 63, 63, 0, 256, 1},     // the first of the many exact matches
      {1000, 1000, 1000, 0, 256, 0},  // nothing nearer than 768
  };
  for (const Case& c : cases)
    EXPECT_EQ(nearest_colour(c.r, c.g, c.b, p, c.reserved, c.n), c.want) << c.r << "," << c.g << "," << c.b;
}

// A target whose entry 7 holds the colour wanted and whose other entries lie
// one unit off it on each side, so that only an exact result picks 7.
void target_around(uint8_t* target, int r, int g, int b) {
  for (int i = 0; i < 256; ++i) put(target, i, 200, 200, 200);
  put(target, 1, r + 1, g, b);
  put(target, 2, r - 1, g, b);
  put(target, 3, r, g + 1, b);
  put(target, 4, r, g - 1, b);
  put(target, 5, r, g, b + 1);
  put(target, 6, r, g, b - 1);
  put(target, 7, r, g, b);
}

struct TintCase {
  const char* name;
  int sr, sg, sb;  // the source colour
  int dr, dg, db;
  int r, g, b;     // after the shift and clamps
};

TEST(TintTable, ShiftsAndClampsKeepingTheHue) {
  const TintCase cases[] = {
      {"in range", 20, 30, 40, 5, -5, 10, 25, 25, 50},
      // avg 6, m = -2, f = 0.25
      {"low clamp", 3, 10, 20, -5, -5, -5, 0, 5, 13},
      {"average below 0", 3, 10, 20, -30, -30, -30, 0, 0, 0},
      // avg 100, M = 260, f = 5 / 160
      {"high clamp", 60, 30, 10, 200, 0, 0, 255, 32, 12},
      {"average above 255", 60, 60, 60, 250, 250, 250, 255, 255, 255},
      // the flight status screen's yellow: (140, 150, -190), avg 33, f = 190 / 223
      {"yellow tint", 40, 50, 60, 100, 100, -250, 49, 51, 0},
      // (-250, 400, 400): the float factor leaves (-1, 275, 275), which the
      // high clamp (avg 183, f = 20 / 92) turns into (39, 255, 255)
      {"both clamps", 0, 63, 63, -250, 337, 337, 39, 255, 255},
  };
  for (const TintCase& c : cases) {
    RGB_PALETTE source = {}, target;
    put(source, 33, c.sr, c.sg, c.sb);
    target_around(target, c.r, c.g, c.b);
    uint8_t out[256];
    build_tint_table(out, source, target, 0, c.dr, c.dg, c.db, 256);
    EXPECT_EQ(out[33], 7) << c.name;
    EXPECT_EQ(out[0], 0) << c.name;  // reserved: itself, though not the nearest
  }
}

TEST(TintTable, ReservedIndexMapsToItselfInBothBuilders) {
  RGB_PALETTE source = {}, target = {};
  for (int i = 0; i < 256; ++i) put(target, i, 63, 63, 63);
  put(source, 5, 63, 63, 63);
  put(target, 5, 0, 0, 0);  // source 5 is nowhere near target 5
  uint8_t out[256];
  build_tint_table(out, source, target, 5, 0, 0, 0, 256);
  EXPECT_EQ(out[5], 5);
  EXPECT_EQ(out[6], 0);  // black source: nearest allowed entry is 0 (all equal)
  build_brightness_table(out, source, target, 5, 100, 256);
  EXPECT_EQ(out[5], 5);
}

TEST(BrightnessTable, ScalesEachComponent) {
  struct Case {
    int sr, sg, sb, percent, r, g, b;
  } cases[] = {
      {40, 21, 10, 50, 20, 10, 5},
      {63, 1, 2, 130, 81, 1, 2},
      {63, 30, 3, 0, 0, 0, 0},
      // 600 percent: (378, 180, 60), avg 206, M = 378, f = 123 / 172
      {63, 30, 10, 600, 255, 198, 164},
  };
  for (const Case& c : cases) {
    RGB_PALETTE source = {}, target;
    put(source, 9, c.sr, c.sg, c.sb);
    target_around(target, c.r, c.g, c.b);
    uint8_t out[256];
    build_brightness_table(out, source, target, 0, c.percent, 256);
    EXPECT_EQ(out[9], 7) << c.percent;
  }
}

TEST(TintTable, SearchesOnlyTheFirstNEntries) {
  // Dimming by 5 searching 253 entries never answers 253-255.
  RGB_PALETTE p;
  for (int i = 0; i < 256; ++i) put(p, i, i / 4, i / 4, i / 4);
  uint8_t out[256];
  build_tint_table(out, p, p, 0, -5, -5, -5, 253);
  for (int i = 1; i < 256; ++i) EXPECT_LT(out[i], 253) << i;
  EXPECT_EQ(out[100], 80);  // (25,25,25) - 5 = 20: entries 80-83, the first wins
}

TEST(RemapRect, TranslatesThePixelsInsideTheDrawableRectangle) {
  std::vector<uint8_t> pixels(8 * 6);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
  GFX_BITMAP bitmap{pixels.data(), 7, 5};
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
  set_remap_table(table);

  // Clip from (2, 1) to (20, 20): the rectangle (-1, 0)-(1, 1) relative to it
  // covers bitmap columns 1-3 of rows 1-2, cut to columns 2-3.
  CANVAS canvas{&bitmap, 2, 1, 20, 20};
  EXPECT_EQ(remap_rect(&canvas, -1, 0, 1, 1), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t orig = uint8_t(y * 8 + x);
      const bool inside = x >= 2 && x <= 3 && y >= 1 && y <= 2;
      EXPECT_EQ(pixels[y * 8 + x], inside ? 255 - orig : orig) << x << "," << y;
    }

  EXPECT_EQ(remap_rect(&canvas, 10, 10, 12, 12), -4);
  EXPECT_EQ(remap_rect(&canvas, 1, 1, 0, 0), -4);
  CANVAS outside{&bitmap, 9, 9, 12, 12};
  EXPECT_EQ(remap_rect(&outside, 0, 0, 1, 1), -2);
  GFX_BITMAP empty;
  CANVAS none{&empty, 0, 0, 3, 3};
  EXPECT_EQ(remap_rect(&none, 0, 0, 1, 1), -1);
}

}  // namespace
