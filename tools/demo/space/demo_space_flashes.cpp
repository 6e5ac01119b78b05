#include "tools/demo/space/demo_space_flashes.h"

#include <algorithm>
#include <cmath>

#include "space/world/object_table.h"
#include "tools/demo/space/demo_space_palette.h"

namespace ves::demo {

namespace {

constexpr uint8_t WHITE_RAMP = 207;  // the stars' 16 shades

// How a row looks: a jump's flash, the explosions, a hit.
struct FLASH_LOOK {
  int32_t m_Radius;  // of the fireball at its largest, pixels
  uint8_t m_Ramp;    // 16 shades, brightest at the top
  int32_t m_Lobes;   // ragged edge: lobes around the rim (0 round)
  bool m_fRays;      // a cross of rays through the centre
};

FLASH_LOOK look_of(int32_t row) {
  if (row == 0) return {14, WHITE_RAMP, 0, true};  // the jump: a white glint
  if (row == FLASH_ROWS - 1) return {9, uint8_t(space_ramp_base(SPACE_RAMP::FLAME)), 5, false};  // a hit
  return {18 + 3 * row, uint8_t(space_ramp_base(SPACE_RAMP::FLAME)), 3 + row, false};
}

// A pseudo-random value 0-1 of a point, fixed for the row.
double grain(int32_t row, int32_t x, int32_t y) {
  const uint32_t h = (uint32_t(x + 101) * 73856093u) ^ (uint32_t(y + 307) * 19349663u) ^ (uint32_t(row) * 83492791u);
  return double((h ^ (h >> 13)) % 1000) / 1000.0;
}

// Frame f of the row's frames + 1: the ball grows fast and burns down, its
// core cooling from the top of the ramp toward its dark end.
tools::IndexedImage draw_frame(int32_t row, int32_t f, int32_t frames) {
  const FLASH_LOOK look = look_of(row);
  const double t = double(f) / double(frames);
  const double radius = look.m_Radius * (0.25 + 0.75 * std::sqrt(t));
  const double heat = 1.0 - 0.8 * t;  // brightness at the core
  const int32_t size = 2 * look.m_Radius + 3;
  const double c = (size - 1) / 2.0;
  tools::IndexedImage img;
  img.width = img.height = size;
  img.pixels.assign(size_t(size) * size_t(size), 0);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const double dx = x - c, dy = y - c;
      const double angle = std::atan2(dy, dx);
      const double rim = radius * (1.0 + (look.m_Lobes ? 0.18 * std::sin(look.m_Lobes * angle + row) : 0.0));
      double d = std::sqrt(dx * dx + dy * dy) / std::max(rim, 0.5);
      if (look.m_fRays && (std::fabs(dx) < 1.0 || std::fabs(dy) < 1.0)) d *= 0.45;  // the glint's cross
      if (d >= 1.0) continue;
      // Hot in the middle; late frames burn out from the centre.
      double level = heat * (1.0 - d * d) + 0.25 * (grain(row, x, y) - 0.5);
      if (t > 0.6 && d < (t - 0.6) * 1.5) level *= 0.5;
      const int32_t shade = std::clamp(int32_t(level * 16.0), 0, 15);
      if (level > 0.05) img.at(x, y) = uint8_t(look.m_Ramp + shade);
    }
  return img;
}

}  // namespace

std::optional<FLASH_FRAME> flash_frame(int32_t shape) {
  for (int32_t row = 0; row < FLASH_ROWS; ++row) {
    const FLASH_ROW& r = flash_table[row];
    const int32_t f = shape - r.m_Start;
    if (f < 0 || f > r.m_Frames) continue;
    FLASH_FRAME frame{draw_frame(row, f, r.m_Frames), 0, 0};
    frame.m_AnchorX = frame.m_AnchorY = frame.m_Image.width / 2;
    return frame;
  }
  return std::nullopt;
}

}  // namespace ves::demo
