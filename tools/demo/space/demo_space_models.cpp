// The demo's 3D models and textures: spacegeo.iff, one low-poly member for
// every level of every row of the model table (fighters, freighters,
// carriers, stations, planets, missiles, bolts, debris, turret parts,
// flames and flashes), and spacetex.iff with the procedural textures, the
// frames of the effects' animation groups and the shade table, all on the
// colour ramps of the demo's space palette (demo_space_palette.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "space/resources/model_table.h"
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/space/demo_mesh.h"
#include "tools/demo/space/demo_space_palette.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/space/model_writer.h"
#include "tools/writers/space/pixelmap_writer.h"

namespace ves::demo {

namespace {

using tools::ModelMaterialSource;
using tools::ModelSource;

// Bits of the last argument to Mesh::material, combined with |; 0 gives a material with none of
// them, as for the bolts and the station's lights.
constexpr uint32_t LIT = 0x01, SMOOTH = 0x02, TWO_SIDED = 0x04, TEXTURED = 0x08;

// A ramp's base index and its 16 shades.
uint8_t ramp(SPACE_RAMP r) { return uint8_t(space_ramp_base(r)); }

// The fighter of rows 1-18 and the small craft: a dart with wings; coarser
// levels drop the wings' detail and then all but a pyramid.
void craft(Mesh& m, const std::string& stem, int level, int model, float size) {
  const std::string hull = stem + "-HULL", trim = stem + "-TRIM";
  if (level == 0) {
    // Plates through the shade table, whose 16 rows are the lighting levels.
    ModelMaterialSource& plates = m.material(hull, 0, 16, LIT | TEXTURED);
    // write_space_models stores these two as PLATE.iff and SPACE.iff, the same stems with another
    // extension, so a rename must be made in both places.
    plates.map = "PLATE.pix";
    plates.shade = "SPACE.tab";
  } else {
    // Odd models are grey and even ones blue at the coarser levels; level 0 takes its colour from
    // the plate texture whatever the number.
    m.material(hull, ramp(model % 2 ? SPACE_RAMP::HULL : SPACE_RAMP::BLUE_HULL), 16, LIT);
  }
  m.material(trim, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
  const int sides = level == 0 ? 8 : level == 1 ? 5 : 3;
  m.cone({0, 0, 0}, size * 0.35f, size * 2.0f, sides, hull, 0.6f);
  if (level < 2) {
    m.box({0, 0, size * 0.45f}, {size * 0.8f, size * 0.05f, size * 0.3f}, trim);
    m.box({0, size * 0.25f, size * 0.6f}, {size * 0.05f, size * 0.25f, size * 0.2f}, trim);
  }
  if (level == 0) m.cone({0, size * 0.18f, -size * 0.2f}, size * 0.15f, size * 0.6f, 6, trim, 0.5f);
}

// Level 0 is the hull box, the cab and two cones set left and right; level 1 loses the cones, and
// level 2 keeps the hull box alone.
void freighter(Mesh& m, const std::string& stem, int level, float size) {
  const std::string hull = stem + "-HULL", cab = stem + "-CAB";
  m.material(hull, ramp(SPACE_RAMP::HULL), 16, LIT);
  m.material(cab, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
  m.box({0, 0, size * 0.3f}, {size * 0.5f, size * 0.4f, size * 0.9f}, hull);
  if (level < 2) m.box({0, size * 0.1f, -size * 0.8f}, {size * 0.3f, size * 0.25f, size * 0.3f}, cab);
  if (level == 0)
    for (int side : {-1, 1}) m.cone({float(side) * size * 0.55f, 0, size * 1.1f}, size * 0.12f, size * 0.3f, 6, cab);
}

// Detail goes in the same way as in freighter: the deck box at the side stays through level 1, the
// flat plate and the end cone are at level 0 only.
void carrier(Mesh& m, const std::string& stem, int level, float size) {
  const std::string hull = stem + "-HULL", deck = stem + "-DECK";
  m.material(hull, ramp(SPACE_RAMP::BLUE_HULL), 16, LIT);
  m.material(deck, ramp(SPACE_RAMP::HULL), 16, LIT);
  m.box({0, 0, 0}, {size * 0.6f, size * 0.3f, size * 2.0f}, hull);
  if (level < 2) m.box({size * 0.35f, size * 0.55f, size * 0.5f}, {size * 0.12f, size * 0.25f, size * 0.3f}, deck);
  if (level == 0) {
    m.box({0, -size * 0.35f, -size * 1.2f}, {size * 0.9f, size * 0.05f, size * 0.6f}, deck);
    m.cone({0, 0, -size * 2.3f}, size * 0.3f, size * 0.6f, 8, hull);
  }
}

// With ring set, the station is only a circle of n boxes in the x-y plane; otherwise it is a
// sphere crossed by long bars, the unlit one dropped at level 2.
void station(Mesh& m, const std::string& stem, int level, float size, bool ring) {
  const std::string hull = stem + "-HULL", lights = stem + "-LIGHTS";
  m.material(hull, ramp(SPACE_RAMP::HULL), 16, LIT | SMOOTH);
  m.material(lights, ramp(SPACE_RAMP::FLAME), 16, 0);
  const int n = level == 0 ? 12 : level == 1 ? 8 : 6;
  if (ring) {
    for (int i = 0; i < n; ++i) {
      // An even share of a full turn for each box: with 12 boxes they stand 30 degrees apart, so
      // box 3 is at x 0, y size.
      const float a = float(i) * 6.2831853f / float(n);
      m.box({size * std::cos(a), size * std::sin(a), 0}, {size * 0.2f, size * 0.2f, size * 0.15f}, hull);
    }
    return;
  }
  m.sphere({0, 0, 0}, size * 0.6f, level == 0 ? 1 : 0, hull);
  m.box({0, 0, 0}, {size * 1.2f, size * 0.08f, size * 0.08f}, hull);
  if (level < 2) m.box({0, 0, 0}, {size * 0.08f, size * 1.0f, size * 0.08f}, lights);
}

// Takes no level, so a planet's mesh is the same at each of its levels. Odd models use the sea
// ramp and even ones the sand ramp; 124 is five times the radius of the others.
void planet(Mesh& m, const std::string& stem, int model) {
  const std::string surface = stem + "-SURFACE";
  m.material(surface, ramp(model % 2 ? SPACE_RAMP::PLANET_SEA : SPACE_RAMP::PLANET_SAND), 16, LIT | SMOOTH);
  m.sphere({0, 0, 0}, model == 124 ? 40.0f : 8.0f, 2, surface);
}

void small(Mesh& m, const std::string& stem, int model) {
  const std::string body = stem + "-BODY";
  if (model >= 33 && model <= 41) {  // bolts: bright, unlit
    // A shade count of 0 means one fixed colour instead of a ramp: 80 + 15 = 95, the top of the
    // flame ramp.
    m.material(body, ramp(SPACE_RAMP::FLAME) + 15, 0, 0);
    m.cone({0, 0, 0}, 0.15f, 1.5f, 3, body);
  } else if (model >= 42 && model <= 48) {  // debris
    m.material(body, ramp(SPACE_RAMP::HULL), 16, LIT);
    // The radius grows with the row so that the pieces differ: 0.6 for model 42, 1.2 for model 48.
    m.cone({0, 0, 0}, 0.6f + 0.1f * float(model - 42), 1.0f, 3, body);
  } else if (model == 49 || model == 50) {  // flames: animated frames
    // Names the first frame of its group; write_space_models writes frames 0000 to 0007 of both
    // groups.
    m.material(body, 0, 0, TEXTURED | TWO_SIDED).map = model == 49 ? "FLX0000.pix" : "FLM0000.pix";
    m.cone({0, 0, 0}, 0.5f, 2.5f, 6, body);
  } else if (model == 57) {  // a light of the gate ring
    m.material(body, ramp(SPACE_RAMP::FLAME) + 12, 0, 0);
    m.box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, body);
  } else if (model == 59 || model == 98) {  // turret bases
    m.material(body, ramp(SPACE_RAMP::HULL), 16, LIT);
    m.box({0, 0, 0}, {0.8f, 0.3f, 0.8f}, body);
  } else if (model == 60 || model == 99) {  // turret barrels
    m.material(body, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
    m.box({0, 0.3f, -0.8f}, {0.12f, 0.12f, 0.9f}, body);
  } else if (model >= 126) {  // flashes: the first animation group
    // MK2 frames count from 1, unlike the flames' groups, which count from 0.
    m.material(body, 0, 0, TEXTURED | TWO_SIDED).map = "MK2-1.pix";
    m.square(3.0f, body);
  } else {  // missiles, mines and decoys
    m.material(body, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
    m.cone({0, 0, 0}, 0.25f, model <= 30 ? 2.0f : 0.8f, model <= 30 ? 4 : 6, body);
  }
}

}  // namespace

// Builds one level of one row; check_mount_points calls it too, so a change of shape or size here
// can put mount points out of bounds. The order of the tests matters: the fixed ranges come first,
// so 90 is a carrier and 125 the ring although both divide by 5, and one-level rows go to small
// before the freighter rule, so a one-level row 30 is a missile. The level must be below the row's
// m_nLevels.
ModelSource demo_model(int32_t model, int32_t level) {
  const std::string file = model_table[model].m_Files[level];
  const std::string stem = file.substr(0, file.find('.'));
  Mesh m(stem);
  if (model >= 108 && model <= 116) planet(m, stem, model);
  else if (model == 124) planet(m, stem, model);
  else if (model >= 117 && model <= 123) station(m, stem, level, 30.0f, false);
  else if (model == 125) station(m, stem, level, 30.0f, true);
  else if (model >= 88 && model <= 95) carrier(m, stem, level, 12.0f);
  else if (model_table[model].m_nLevels == 1) small(m, stem, model);
  else if ((model >= 19 && model <= 21) || model % 5 == 0) freighter(m, stem, level, 5.0f);
  else craft(m, stem, level, model, model <= 18 ? 3.0f : 4.0f);
  return m.take();
}

namespace {


// Textures: hull plates, and the frames of the three animation groups.
tools::PixelmapSource texture(int w, int h, const std::function<uint8_t(int, int)>& f) {
  // One byte a pixel with no padding, hence row_bytes equals the width. Pixels are appended row by
  // row from the top, and f is called only before the return, so callers may capture loop
  // variables by reference.
  tools::PixelmapSource pm;
  pm.row_bytes = uint16_t(w);
  pm.width = uint16_t(w);
  pm.height = uint16_t(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pm.pixels.push_back(f(x, y));
  return pm;
}

// A burst of frame k of n: a ring growing and fading on the flame ramp.
uint8_t burst(int x, int y, int k, int n, int base) {
  // Distance from pixel 15, 15, the middle of the 32 x 32 frames.
  const float d = std::sqrt(float((x - 15) * (x - 15) + (y - 15) * (y - 15)));
  // k stays below n, so with 7 frames the ring's radius runs from 3 to about 13.3 and stays inside
  // the picture.
  const float r = 3.0f + 12.0f * float(k) / float(n);
  // The ring falls to nothing 4 pixels either side of its radius, and its peak fades from 1 to
  // about 0.49 in the last of 7 frames.
  const float v = std::max(0.0f, 1.0f - std::fabs(d - r) / 4.0f) * (1.0f - 0.6f * float(k) / float(n));
  // v lies in 0 to 1, so the result stays within the ramp's 16 shades; away from the ring it is
  // the ramp's darkest shade, not colour 0.
  return uint8_t(base + int(v * 15.0f));
}

void write_space_models(const Paths& paths) {
  std::vector<tools::BIGF_MEMBER> geo, tex;
  // Starts at 1: row 0 of the table gets no member.
  for (int32_t model = 1; model < MODEL_COUNT; ++model)
    for (int32_t level = 0; level < model_table[model].m_nLevels; ++level)
      geo.push_back({model_table[model].m_Files[level], tools::model_file(demo_model(model, level))});
  const int flame = space_ramp_base(SPACE_RAMP::FLAME), hull = space_ramp_base(SPACE_RAMP::HULL);
  // Seams at every 16th column and row get shade 4 and the rest shades 10 to 12: pixel 1, 1 gives
  // 10 + 10 % 3 = 11, colour 123. As 32 is a multiple of 16, the seams keep their spacing when the
  // plate is repeated.
  tex.push_back({"PLATE.iff", tools::pixelmap_file(texture(32, 32, [hull](int x, int y) {
                   return uint8_t(hull + ((x % 16 == 0 || y % 16 == 0) ? 4 : 10 + ((x * 7 + y * 3) % 3)));
                 }))});
  for (int k = 0; k < 7; ++k)
    tex.push_back({"MK2-" + std::to_string(k + 1) + ".iff",
                   tools::pixelmap_file(texture(32, 32, [&](int x, int y) { return burst(x, y, k, 7, flame); }))});
  for (const char* group : {"FLX", "FLM"})
    for (int k = 0; k < 8; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "%s%04d.iff", group, k);
      // Puts the two flames out of step: FLM frame k has the pattern of FLX frame k + 2.
      const int shift = group[2] == 'X' ? 0 : 4;
      // Bright at the top row, darker downwards, with a jitter of 0 to 5 rows that changes with
      // the column and the frame. In FLX frame 0, column 0 goes from shade 15 at y 0 to 15 - 225 /
      // 21 = 5 at y 15. The divisor 21 keeps the largest sum, 15 + 5 = 20, at shade 1.
      tex.push_back({name, tools::pixelmap_file(texture(16, 16, [&](int x, int y) {
                       return uint8_t(flame + std::clamp(15 - (y + (x * 3 + k * 5 + shift) % 6) * 15 / 21, 0, 15));
                     }))});
    }
  // The 16 rows must match the shade count of the craft's plate material, which indexes this table
  // by lighting level.
  tex.push_back({"SPACE.iff", tools::pixelmap_file(tools::shade_table(space_palette(), 16))});
  tools::write_file(paths.install + "/spacegeo.iff", tools::bigf_archive(geo));
  tools::write_file(paths.install + "/spacetex.iff", tools::bigf_archive(tex));
}

}  // namespace

DEMO_STEP(space_models, "space_models", write_space_models);

}  // namespace ves::demo
