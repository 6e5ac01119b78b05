#include "tools/demo/space/demo_space_palette.h"

namespace ves::demo {

namespace {

// 16 shades from dark to the colour (6-bit components).
void ramp(tools::Palette6& p, int base, int r, int g, int b) {
  for (int k = 0; k < 16; ++k) {
    p[size_t(base + k) * 3] = uint8_t(r * (k + 2) / 17);
    p[size_t(base + k) * 3 + 1] = uint8_t(g * (k + 2) / 17);
    p[size_t(base + k) * 3 + 2] = uint8_t(b * (k + 2) / 17);
  }
}

}  // namespace

tools::Palette6 space_palette() {
  tools::Palette6 p{};
  // 1-31: a grey ramp for text and the cockpit frame.
  for (int i = 1; i < 32; ++i) p[size_t(i) * 3] = p[size_t(i) * 3 + 1] = p[size_t(i) * 3 + 2] = uint8_t(i * 2 + 1);
  ramp(p, 32, 10, 63, 16);
  ramp(p, 48, 40, 48, 63);
  ramp(p, 64, 63, 48, 8);
  ramp(p, 80, 63, 40, 6);
  for (int k = 10; k < 16; ++k) p[size_t(80 + k) * 3 + 2] = uint8_t((k - 9) * 8);  // yellow-white top
  ramp(p, 96, 63, 12, 8);
  ramp(p, 112, 50, 52, 56);
  ramp(p, 128, 60, 24, 20);
  ramp(p, 144, 24, 36, 62);
  ramp(p, 160, 12, 40, 60);
  ramp(p, 176, 58, 48, 28);
  ramp(p, 192, 40, 63, 63);
  ramp(p, 207, 63, 63, 63);  // stars, 207-222
  ramp(p, 223, 63, 30, 63);
  ramp(p, 239, 30, 63, 30);
  p[254 * 3] = 63, p[254 * 3 + 1] = 60, p[254 * 3 + 2] = 40;  // the sun
  p[255 * 3] = p[255 * 3 + 1] = p[255 * 3 + 2] = 63;
  return p;
}

}  // namespace ves::demo
