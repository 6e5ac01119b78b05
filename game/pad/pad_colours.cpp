/*
 * Fills the pad's shadow map and its text maps through one helper, which has a tint table built
 * from the palette and then, for some maps, overwrites entry 0.
 */
#include "game/pad/pad_colours.h"

#include "engine/gfx/palette.h"
#include "engine/gfx/text/text.h"
#include "game/pad/pad.h"

const PAD_TINT pad_text_tints[PAD_MAP_COUNT] = {
    {0, 0, 0, true}, {-20, -20, -20, true}, {20, -15, -25, true}, {20, -10, -20, true}, {-20, -20, 40, false},
};

namespace {

constexpr int32_t RESERVED = 0;
constexpr int32_t ALL_ENTRIES = 256;

void tint(uint8_t* out, const uint8_t* palette, const PAD_TINT& t) {
  build_tint_table(out, palette, palette, RESERVED, t.m_R, t.m_G, t.m_B, ALL_ENTRIES);
  // Has to follow the build, which fills the same table.
  if (t.m_Transparent) out[0] = TEXT_TRANSPARENT;
}

}  // namespace

void build_pad_colour_maps(PAD* pad, const uint8_t* palette) {
  tint(pad->m_ShadowMap, palette, PAD_SHADOW_TINT);
  for (int32_t m = 0; m < PAD_MAP_COUNT; ++m) tint(pad->m_ColourMaps[m], palette, pad_text_tints[m]);
}
