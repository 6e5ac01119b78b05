/*
 * Overwrites two global lookup tables in place; set_shade_table also replaces column 0 of its
 * rows, so alias_shade_zero must run after it.
 */
#include "engine/gfx/remap.h"

#include <algorithm>
#include <cstring>

REMAP_TABLE remap_table;
SHADE_TABLE shade_table;

void set_remap_table(const uint8_t* table) { std::memcpy(remap_table, table, sizeof remap_table); }

void set_shade_table(const uint8_t* rows, int32_t n) {
  n = std::clamp(n, 0, SHADE_ROWS);
  std::memcpy(shade_table, rows, size_t(n) * REMAP_SIZE);
}

void alias_shade_zero() {
  for (auto& row : shade_table) row[0] = row[96];
}
