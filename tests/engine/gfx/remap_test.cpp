/*
 * Checks that the table setters fill the global remap and shade tables, and that alias_shade_zero
 * copies column 96 of each shade row into column 0.
 */
#include "engine/gfx/remap.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Remap, SettersCopyAndAliasShadeZero) {
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
  set_remap_table(table);
  EXPECT_EQ(remap_table[0], 255);
  EXPECT_EQ(remap_table[200], 55);

  // Two rows set; the rest keep what they held.
  shade_table[2][5] = 77;
  std::vector<uint8_t> rows(2 * 256);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i / 3);
  set_shade_table(rows.data(), 2);
  // Row 1, column 10 is byte 266 of the input, and 266 / 3 gives 88.
  EXPECT_EQ(shade_table[1][10], uint8_t((256 + 10) / 3));
  EXPECT_EQ(shade_table[2][5], 77);

  for (int p = 0; p < 256; ++p) shade_table[p][96] = uint8_t(p ^ 0x5A);
  alias_shade_zero();
  for (int p = 0; p < 256; ++p) EXPECT_EQ(shade_table[p][0], uint8_t(p ^ 0x5A));
}
