// The radar: every local object within range placed on the plan disc (with
// a stalk back to the plane) or on the sphere, and the range bar; written
// straight into the frame buffer's rows and logged for the changed-cell
// present.
#include <algorithm>
#include <cmath>

#include "engine/core/display.h"
#include "engine/gfx/lines.h"
#include "engine/gfx/shapes/shapes.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/cockpit_draw.h"
#include "space/flight/flight_state.h"
#include "space/lines/vectors.h"
#include "space/render/changed_cells.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t CENTRE_X = 320, CENTRE_Y = 397;
constexpr float PLAN_X = 62.0f, PLAN_HEIGHT = 30.0f, PLAN_DEPTH = 42.0f;
constexpr float SPHERE_FRONT = 37.0f, SPHERE_BACK = 4.0f, SPHERE_RING = 35.0f;
constexpr uint8_t TARGET_COLOUR = 253;
constexpr uint8_t BELOW_SHADE = 3;  // blips under the plane are drawn darker

constexpr int32_t FRAME_SHAPE = 213, FRAME_X = 277, FRAME_Y = 442;
constexpr int32_t PLAN_SHAPE = 282, PLAN_DISC_X = 258;
constexpr int32_t SPHERE_SHAPE = 283, SPHERE_DISC_X = 278;
constexpr int32_t DISC_Y = 355;

// The range bar: 73 pixels on rows 445-449 from x 284. Each group lights in
// its colour while the range step is at most its step, else shows 145.
constexpr int32_t BAR_X = 284, BAR_TOP = 445, BAR_BOTTOM = 449, BAR_WIDTH = 73;
constexpr uint8_t BAR_UNLIT = 145;
struct BAR_GROUP {
  int32_t m_First, m_Last;  // pixels of the bar, inclusive
  int32_t m_Step;           // lit while m_RadarStep <= m_Step
  uint8_t m_Colour;
};
constexpr BAR_GROUP BAR_GROUPS[] = {
    {0, 4, 0, 10},   {68, 72, 0, 10}, {6, 13, 1, 11},  {59, 66, 1, 11},
    {15, 26, 2, 12}, {46, 57, 2, 12}, {28, 44, 3, 13},
};

// Into the axes of the matrix (its rows are orthonormal axes).
void into_frame(const KIT_MATRIX34& m, const float d[3], float out[3]) {
  for (int a = 0; a < 3; ++a) out[a] = d[0] * m.m[a][0] + d[1] * m.m[a][1] + d[2] * m.m[a][2];
}

// A truncation toward zero of a value that stays on the screen.
int32_t trunc_screen(float v) { return int32_t(std::clamp(v, -4096.0f, 4096.0f)); }

void plan_place(RADAR_BLIP& b, const float r[3], float range) {
  const int32_t h = trunc_screen(-r[1] * PLAN_HEIGHT / range);
  b.m_X = int16_t(CENTRE_X + trunc_screen(r[0] * PLAN_X / range));
  b.m_Y = int16_t(CENTRE_Y + trunc_screen(r[2] * PLAN_DEPTH / range) + h);
  b.m_Stalk = int16_t(h);
}

void sphere_place(RADAR_BLIP& b, const float r[3]) {
  float n[3];
  vec3_normalise(n, r);
  b.m_Stalk = 0;
  if (n[2] < 0.0f) {
    b.m_X = int16_t(trunc_screen(CENTRE_X + SPHERE_FRONT * n[0]));
    b.m_Y = int16_t(trunc_screen(CENTRE_Y - SPHERE_FRONT * n[1]));
    return;
  }
  const float a = SPHERE_BACK * n[0], c = SPHERE_BACK * n[1];
  const float s = fast_sqrt(a * a + c * c);
  // Straight behind there is no direction to the ring: the centre.
  const float ring_x = s > 0.0f ? SPHERE_RING * a / s : 0.0f, ring_y = s > 0.0f ? SPHERE_RING * c / s : 0.0f;
  b.m_X = int16_t(trunc_screen(CENTRE_X + a) + trunc_screen(ring_x));
  b.m_Y = int16_t(trunc_screen(CENTRE_Y - c) - trunc_screen(ring_y));
}

bool on_screen(const RADAR_BLIP& b) { return b.m_X > 0 && b.m_X < 638 && b.m_Y > 0 && b.m_Y < 478; }

// A 2 x 2 blip and, in plan mode, its stalk to the plane.
void draw_blip(const RADAR_BLIP& b, uint8_t colour) {
  if (!on_screen(b)) return;
  if (b.m_Stalk != 0) {
    const int32_t end = std::clamp(b.m_Y - b.m_Stalk, 0, SCREEN_HEIGHT - 1);
    draw_line_mode(&screen_canvas, b.m_X, b.m_Y, b.m_X, end, LINE_COLOUR, colour);
    add_dirty_rect(b.m_X, std::min<int32_t>(b.m_Y, end), b.m_X, std::max<int32_t>(b.m_Y, end));
  }
  for (int32_t dy = 0; dy < 2; ++dy) {
    uint8_t* row = screen_rows[b.m_Y + dy] + b.m_X;
    row[0] = row[1] = colour;
  }
  add_dirty_rect(b.m_X, b.m_Y, b.m_X + 1, b.m_Y + 1);
}

void draw_range_bar(int32_t step) {
  uint8_t row[BAR_WIDTH] = {};
  for (const BAR_GROUP& g : BAR_GROUPS)
    std::fill(row + g.m_First, row + g.m_Last + 1, step <= g.m_Step ? g.m_Colour : BAR_UNLIT);
  for (int32_t y = BAR_TOP; y <= BAR_BOTTOM; ++y) std::copy(row, row + BAR_WIDTH, screen_rows[y] + BAR_X);
  add_dirty_rect(BAR_X, BAR_TOP, BAR_X + BAR_WIDTH - 1, BAR_BOTTOM);
}

// The blips of one side of the plan's plane (below: stalk height above 0).
void draw_plan_blips(const SPACE_WORLD* world, bool below) {
  for (const SPACE_OBJECT& o : world->m_Objects) {
    const RADAR_BLIP& b = o.m_Radar;
    if (!b.m_fShown || (b.m_Stalk > 0) != below) continue;
    draw_blip(b, below ? uint8_t(b.m_Colour - BELOW_SHADE) : b.m_Colour);
  }
}

}  // namespace

void update_radar(SPACE_WORLD* world) {
  const int32_t player = world->m_PlayerObject;
  const SPACE_OBJECT& p = world->m_Objects[player];
  const float range = world->m_RadarRange;
  const int16_t target = p.m_Target;
  for (int32_t k = 0; k < SPACE_OBJECT_COUNT; ++k) {
    SPACE_OBJECT& o = world->m_Objects[k];
    RADAR_BLIP& b = o.m_Radar;
    b.m_fShown = 0;
    if (o.m_Loc != 1 || o.m_Type <= 0 || o.m_Type >= OBJECT_TYPE_COUNT) continue;
    if (o.m_Type != TYPE_RING && (k == player || !object_type_table[o.m_Type].m_fTargetable)) continue;
    const float d[3] = {o.m_pPosition[0] - p.m_pPosition[0], o.m_pPosition[1] - p.m_pPosition[1],
                        o.m_pPosition[2] - p.m_pPosition[2]};
    if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > range * range || range <= 0.0f) continue;
    b.m_fShown = 1;
    b.m_Colour = k == target ? TARGET_COLOUR : object_type_table[o.m_Type].m_RadarColour;
    float r[3];
    into_frame(p.m_pActor->m_Matrix, d, r);
    if (world->m_fRadarSphere) sphere_place(b, r);
    else plan_place(b, r, range);
  }
}

void draw_radar(SPACE_WORLD* world) {
  COCKPIT_SLIDE& s = world->m_Slides[SLIDE_RADAR];
  if (!s.m_Active) return;
  s.m_Step = (s.m_Step + 1) & 15;
  update_radar(world);
  draw_shape(&screen_canvas, space_shapes, FRAME_SHAPE, FRAME_X, FRAME_Y);
  draw_range_bar(world->m_RadarStep);
  if (world->m_fRadarSphere) {
    draw_shape_shaded(&screen_canvas, space_shapes, SPHERE_SHAPE, SPHERE_DISC_X, DISC_Y);
    for (const SPACE_OBJECT& o : world->m_Objects)
      if (o.m_Radar.m_fShown) draw_blip(o.m_Radar, o.m_Radar.m_Colour);
    return;
  }
  draw_plan_blips(world, true);
  draw_shape_shaded(&screen_canvas, space_shapes, PLAN_SHAPE, PLAN_DISC_X, DISC_Y);
  draw_plan_blips(world, false);
}
