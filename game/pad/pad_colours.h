// The pad's colour maps, built from the palette in force when the pad opens:
// the pointer's shadow (-15 on every component) and the five text maps
// (normal, dimmed, red, warm, blue), each the nearest colours of the
// palette moved by the map's shift. Maps 0-3 leave glyph pixel 0
// transparent.
#pragma once

#include <cstdint>

struct PAD;

struct PAD_TINT {
  int32_t m_R, m_G, m_B;
  bool m_Transparent;  // colour 0 becomes 255
};
// The shifts of maps 0-4.
extern const PAD_TINT pad_text_tints[5];
constexpr PAD_TINT PAD_SHADOW_TINT = {-15, -15, -15, false};

// palette: 768 bytes of 6-bit colours.
void build_pad_colour_maps(PAD* pad, const uint8_t* palette);
