// The demo's pilot pictures: 112 portraits painted here, each a "1.40" shape
// set of one 82 x 86 picture on the space palette, member n of PILOTS.BIG
// for pilot n. A seed of the pilot's number picks the helmet's colour and
// crest, the visor (up or down), the face's tone, eyes and mouth.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/space/demo_space_palette.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/gfx/shape_writer.h"

namespace {

using ves::demo::SPACE_RAMP;
using ves::tools::IndexedImage;

constexpr int32_t PILOTS = 112;
constexpr int32_t WIDTH = 82, HEIGHT = 86;
constexpr int32_t SHADES = 16;

// A fixed generator of its own, so a pilot's number gives the same picture on every build.
struct RANDOM {
  uint32_t m_State;
  uint32_t next(uint32_t n) {
    m_State = m_State * 1103515245u + 12345u;
    // Skips the low 8 bits of the state, whose patterns repeat after few draws; n must not be 0.
    return ((m_State >> 8) & 0xFFFF) % n;
  }
};

// Light 0-1 rounds to one of the ramp's 16 steps (0.35 gives 5.25, so step 5); the clamp keeps
// other values from running into a neighbouring ramp.
uint8_t shade(SPACE_RAMP ramp, double light) {
  return uint8_t(ves::demo::space_ramp_base(ramp) + std::clamp(int(std::lround(light * (SHADES - 1))), 0, SHADES - 1));
}

// Inside the ellipse, the light of a dome lit from the upper left (0-1);
// below 0 outside.
double dome(int x, int y, double cx, double cy, double rx, double ry) {
  const double nx = (x - cx) / rx, ny = (y - cy) / ry, r = nx * nx + ny * ny;
  if (r > 1.0) return -1.0;
  const double nz = std::sqrt(1.0 - r);
  // The centre gets 0.35 + 0.35 = 0.7. At the lower right rim the sum falls just below 0, and
  // without the clamp callers would take those pixels for outside.
  return std::clamp(0.35 + 0.5 * (-0.45 * nx - 0.55 * ny + 0.7 * nz), 0.0, 1.0);
}

// Each pixel is painted back to front, a later match replacing the colour before it, so the order
// of the tests decides what covers what.
IndexedImage portrait(int32_t pilot) {
  RANDOM rng{uint32_t(pilot) * 7919u + 17u};
  const SPACE_RAMP helmets[] = {SPACE_RAMP::HULL, SPACE_RAMP::RED_HULL, SPACE_RAMP::BLUE_HULL, SPACE_RAMP::PLANET_SEA};
  // The draws share one sequence: adding, dropping or moving one changes the features drawn after
  // it for every pilot.
  const SPACE_RAMP helmet = helmets[rng.next(4)];
  const bool visor_down = rng.next(3) == 0;
  const double skin = 0.15 * double(rng.next(4));  // darker to lighter
  const double eye_gap = 7.0 + double(rng.next(4));
  const double mouth = 4.0 + double(rng.next(6));
  const bool crest = rng.next(2) == 0;
  const bool boom_left = rng.next(2) == 0;
  IndexedImage img;
  img.width = WIDTH;
  img.height = HEIGHT;
  img.pixels.assign(size_t(WIDTH * HEIGHT), 0);
  const double cx = 41.0, cy = 47.0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      uint8_t c = shade(SPACE_RAMP::BLUE_HULL, 0.08 + 0.12 * double(y) / HEIGHT);  // the panel behind
      // Outside the ellipse dome gives -1, so the light is 0.05 and rows 75-85 are filled with
      // dark helmet colour right to the edges.
      if (y > 74) c = shade(helmet, 0.25 + 0.2 * dome(x, y, cx, 100.0, 44.0, 30.0));  // shoulders
      const double h = dome(x, y, cx, cy, 31.0, 36.0);
      if (h >= 0.0) c = shade(helmet, h);
      if (crest && std::abs(x - cx) < 3.0 && y > 10 && y < 40 && h >= 0.0) c = shade(helmet, std::min(1.0, h + 0.3));
      const double f = dome(x, y, cx, cy + 5.0, 19.0, 23.0);
      if (f >= 0.0) {
        c = shade(SPACE_RAMP::PLANET_SAND, skin + 0.55 * f);
        const double ey = cy + 1.0;
        for (double ex : {cx - eye_gap, cx + eye_gap}) {
          const double d = (x - ex) * (x - ex) / 9.0 + (y - ey) * (y - ey) / 3.0;
          if (d <= 1.0) c = shade(SPACE_RAMP::HULL, 0.95);
          // The pupil is the centre pixel and its four direct neighbours, drawn over the white.
          if ((x - ex) * (x - ex) + (y - ey) * (y - ey) <= 1.5) c = shade(SPACE_RAMP::BLUE_HULL, 0.1);
        }
        if (y == int(cy + 16.0) && std::abs(x - cx) <= mouth) c = shade(SPACE_RAMP::RED_HULL, 0.35);
        if (std::abs(x - cx) <= 1.0 && y > cy + 3.0 && y < cy + 11.0) c = shade(SPACE_RAMP::PLANET_SAND, skin + 0.2);
        // Comes last within the face, so that rows 40-52 hide the eyes and the top of the nose.
        if (visor_down && y > cy - 8.0 && y < cy + 6.0) c = shade(SPACE_RAMP::FLAME, 0.25 + 0.5 * f);
      }
      if (!visor_down && y > cy - 24.0 && y < cy - 17.0 && h >= 0.0 && std::abs(x - cx) < 22.0)
        c = shade(SPACE_RAMP::FLAME, 0.45 + 0.3 * h);
      const double bx = boom_left ? cx - 18.0 : cx + 18.0;
      // From bx the boom runs 12 pixels towards the middle and climbs 0.3 a pixel: on the left
      // from (23, 67) to about (35, 63), the mouth's row.
      if (std::abs(y - (cy + 20.0 - std::abs(x - bx) * 0.3)) < 1.2 && std::abs(x - (bx + (boom_left ? 6.0 : -6.0))) < 7.0)
        c = shade(SPACE_RAMP::HULL, 0.2);
      img.at(x, y) = c;
    }
  return img;
}

void write_portraits(const ves::demo::Paths& paths) {
  std::vector<ves::tools::BIGF_MEMBER> members;
  for (int32_t pilot = 0; pilot < PILOTS; ++pilot) {
    // A new set for each pilot keeps every member to one picture.
    ves::tools::ShapeSetWriter set;
    set.add_shape(portrait(pilot), 0, 0, 0);
    members.push_back({std::to_string(pilot), set.finish()});
  }
  ves::tools::write_file(paths.install + "/PILOTS.BIG", ves::tools::bigf_archive(members));
}

}  // namespace

DEMO_STEP(portraits, "portraits", write_portraits);
