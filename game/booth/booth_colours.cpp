// The booth's text colour maps and brightness tables.
//
// Panel palettes keep ramps of 16 colours from 32 on, each ramp's brightest
// colour at its top (16n + 15): maps 16-25 and 26-35 draw a text in ramps 2
// to 11 by two shading tables A and B (glyph values 1-7 the ramp's top,
// higher values darker), and maps 1-15 step colours up toward the top of
// their ramp (a ramp's top becomes 15).
#include <cstring>

#include "engine/gfx/palette.h"
#include "game/booth/booth_terminal.h"

namespace {

constexpr int32_t SHADED_ENTRIES = 32;  // entries 0-31 follow the tables; the rest stay
constexpr int32_t RAMP = 16;
constexpr int32_t FIRST_A_MAP = 16, FIRST_B_MAP = 26, SHADED_MAPS = 10;

// The shading tables of maps 16-25 (A) and 26-35 (B), before the ramp offset.
constexpr uint8_t SHADE_A[SHADED_ENTRIES] = {255, 47, 47, 47, 47, 47, 47, 47, 46, 46, 46, 46, 45, 45, 45, 45,
                                             44,  44, 44, 44, 43, 43, 43, 43, 42, 42, 42, 42, 41, 41, 41, 41};
constexpr uint8_t SHADE_B[SHADED_ENTRIES] = {255, 47, 47, 47, 47, 47, 47, 47, 46, 46, 46, 46, 45, 44, 43, 42,
                                             41,  41, 40, 40, 39, 39, 39, 38, 38, 38, 37, 37, 37, 36, 36, 36};

// The brightness of each of booth_remaps 0-8, in per cent.
constexpr int32_t REMAP_PERCENT[BOOTH_REMAP_COUNT] = {50, 25, 100, 105, 110, 130, 160, 180, 200};

void shaded_maps(uint8_t (*maps)[256], const uint8_t* table) {
  for (int32_t k = 0; k < SHADED_MAPS; ++k) {
    uint8_t* map = maps[k];
    for (int32_t j = 0; j < 256; ++j) map[j] = j < SHADED_ENTRIES ? uint8_t(table[j] + RAMP * k) : uint8_t(j);
    map[0] = 255;
  }
}

}  // namespace

void build_booth_colour_maps(BOOTH_TERMINAL* booth) {
  uint8_t(*maps)[256] = booth->m_BoothColourMaps;
  for (int32_t j = 0; j < 256; ++j) maps[0][j] = uint8_t(j);
  maps[0][0] = 255;
  for (int32_t j = 0; j < 255; ++j) maps[1][j] = uint8_t(j % RAMP == RAMP - 1 ? RAMP - 1 : j + 1);
  maps[1][0] = 0;
  maps[1][255] = 0;
  for (int32_t k = 2; k < RAMP; ++k)
    for (int32_t j = 0; j < 256; ++j) maps[k][j] = maps[k - 1][maps[k - 1][j]];
  shaded_maps(maps + FIRST_A_MAP, SHADE_A);
  shaded_maps(maps + FIRST_B_MAP, SHADE_B);
}

void build_booth_remaps(BOOTH_TERMINAL* booth, const uint8_t* palette) {
  if (!palette) return;
  for (int32_t i = 0; i < BOOTH_REMAP_COUNT; ++i)
    build_brightness_table(booth->m_BoothRemaps[i], palette, palette, 0, REMAP_PERCENT[i], 256);
}
