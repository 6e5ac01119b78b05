// The text colour maps and the brightness tables of the booth.
#include <gtest/gtest.h>

#include <memory>

#include "game/booth/booth_terminal.h"

namespace {

TEST(BoothColours, ColourMaps) {
  auto booth = std::make_unique<BOOTH_TERMINAL>();
  build_booth_colour_maps(booth.get());
  struct CASE {
    int map, entry, value;
  };
  const CASE cases[] = {
      {0, 0, 255},  {0, 1, 1},     {0, 254, 254}, {0, 255, 255},                 // plain, 0 transparent
      {1, 0, 0},    {1, 1, 2},     {1, 15, 15},   {1, 31, 15},   {1, 255, 0},    // a step up its ramp
      {1, 254, 255}, {2, 1, 3},    {3, 1, 5},     {4, 1, 9},     {5, 1, 15},     // steps of 2, 4, 8, 16
      {16, 0, 255}, {16, 1, 47},   {16, 8, 46},   {16, 31, 41},  {16, 32, 32},   // shading table A
      {25, 31, 185}, {25, 1, 191}, {25, 200, 200},                                // ramp 11
      {26, 0, 255}, {26, 12, 45},  {26, 31, 36},  {35, 31, 180}, {35, 255, 255}, // shading table B
      {28, 1, 79},  {33, 7, 159},                                                  // labels, highlights
  };
  for (const CASE& c : cases)
    EXPECT_EQ(booth->m_BoothColourMaps[c.map][c.entry], c.value) << "map " << c.map << " entry " << c.entry;
}

TEST(BoothColours, BrightnessTablesOfThePalette) {
  // A grey ramp: entry i is grey i / 4, so brightness p per cent of entry i
  // is nearest to entry i x p / 100.
  uint8_t palette[768];
  for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = uint8_t(i / 4);
  auto booth = std::make_unique<BOOTH_TERMINAL>();
  build_booth_remaps(booth.get(), palette);
  struct CASE {
    int table, entry, grey;  // the grey the entry becomes
  };
  const CASE cases[] = {
      {REMAP_50, 200, 25}, {REMAP_25, 200, 12}, {REMAP_100, 200, 50}, {3, 200, 52},
      {REMAP_200, 100, 50}, {REMAP_200, 200, 63}, {REMAP_50, 0, 0},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(palette[3 * booth->m_BoothRemaps[c.table][c.entry]], c.grey) << c.table << " " << c.entry;
}

}  // namespace
