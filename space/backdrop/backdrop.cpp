// The star field, the backdrop planets, the space dust and the lens flare.
#include "space/backdrop/backdrop.h"

#include <cmath>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/flow/texts/game_texts.h"
#include "space/combat/collisions.h"
#include "space/flight/flight_state.h"
#include "space/geo/geography.h"
#include "space/geo/object_types.h"
#include "space/render/changed_cells.h"
#include "space/render/render_memory.h"
#include "space/resources/space_resources.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t ANY_POOL_CLASS = 0x80;
// This equals 240 / tan(27.5 degrees), half the screen's height over the tangent of half of
// BACKDROP_FIELD_OF_VIEW (10010 / 182 = 55 degrees). The two must change together, or stars and
// dust no longer move in step with the planets.
constexpr float FOCAL = 461.0357f;
constexpr int32_t CENTRE_X = 320, CENTRE_Y = 240;
// Beyond this a projected offset lies far outside every test below.
constexpr float PROJECTION_LIMIT = 4096.0f;
constexpr float STAR_RADIUS = 512.0f;
constexpr KIT_ANGLE DEGREE = 182;
constexpr uint8_t STAR_COLOUR = 207;
constexpr int16_t BRIGHT_STAR = 42, BIG_STAR = 41;
constexpr float DUST_CUBE = 32.0f;
constexpr KIT_ANGLE PLANET_TURN = 3;
constexpr float CELL_UNITS = 16.0f;
// With 16 units to a cell, one cell is 16 / 32 = 0.5 in the backdrop's scale, so BACKDROP_YON
// reaches 2048 cells.
constexpr float BACKDROP_SCALE = 0.03125f;
constexpr KIT_ANGLE BACKDROP_FIELD_OF_VIEW = 10010;
constexpr float BACKDROP_YON = 1024.0f;
constexpr float WARNING_NEAR = 13.0f, WARNING_FAR = 15.0f, DAMAGE_DISTANCE = 10.0f;
constexpr int32_t PLANET_WARNING_LINE = 349;
constexpr int32_t WARNING_FRAMES = 120;
constexpr int16_t PLANET_DAMAGE = 150;
// The cool-down the planet warning shares with the landing prompt.
constexpr int32_t WARNING_COOLDOWN = 3;

// A flare shape and its place on the line through the screen's centre, in
// hundredths of the point's offset from it.
struct FLARE_RING {
  int32_t m_Shape;
  int32_t m_Along;
};
constexpr FLARE_RING FLARE_RINGS[] = {{36, 50}, {35, 33}, {37, 20}, {36, -20}, {37, -60}, {38, -50}};

// The caller must have checked that m_CameraObject is not negative, since it indexes the objects
// here.
KIT_MATRIX34 camera_inverse(const SPACE_WORLD* world) {
  KIT_MATRIX34 inverse;
  kit_matrix34_orthonormal_inverse(&inverse, &world->m_Objects[world->m_CameraObject].m_pActor->m_Matrix);
  return inverse;
}

// The screen offset of a camera-frame point in front of the camera (z below
// 0); false when it lies too far out to convert.
bool project(const KIT_VECTOR3& p, int32_t* sx, int32_t* sy) {
  // The camera looks along negative z, so -p.z is the depth. The point (1, 1, -2) gives offsets of
  // 230.5 and lands at 550, 10: y is subtracted because screen rows count downward.
  const float x = FOCAL * p.x / -p.z, y = FOCAL * p.y / -p.z;
  // Written as a negated "less than", the test also refuses NaN, which could not be converted to
  // an integer either.
  if (!(std::fabs(x) < PROJECTION_LIMIT && std::fabs(y) < PROJECTION_LIMIT)) return false;
  *sx = CENTRE_X + int32_t(x);
  *sy = CENTRE_Y - int32_t(y);
  return true;
}

// No bounds are tested here; callers must pass a point on the screen.
void plot(int32_t x, int32_t y, uint8_t colour) {
  screen_rows[y][x] = colour;
  add_dirty_point(x, y);
}

bool all_odd(int32_t draws) {
  bool odd = true;
  // The draw stands before the && so that it is made even after an even number, and the random
  // sequence moves on by the same count each time. Four draws are all odd once in 16.
  for (int32_t i = 0; i < draws; ++i) odd = (rand15() & 1) && odd;
  return odd;
}

}  // namespace

void build_starfield(SPACE_WORLD* world) {
  auto* stars = static_cast<STAR*>(render_pool_allocate(sizeof(STAR) * STAR_COUNT, ANY_POOL_CLASS));
  if (!stars) fatal_error("Out of memory for the stars");
  world->m_pStars = stars;
  const KIT_VECTOR3 sun = {0.0f, 0.0f, STAR_RADIUS};
  KIT_VECTOR3 p;
  // Star 0 is the sun, placed along the main light's z axis so that the light seems to come from
  // it. The main light must exist before the stars are built.
  kit_matrix34_apply_point(&p, &sun, &world->m_pMainLight->m_Matrix);
  stars[0] = {p.x, p.y, p.z, SUN_COLOUR, SUN_SHAPE};
  // Each star is this corner turned by random angles, so they all lie 512 * sqrt(3), about 887,
  // from the origin. The sun is nearer, which does not show, as projection keeps direction alone.
  const KIT_VECTOR3 corner = {STAR_RADIUS, STAR_RADIUS, STAR_RADIUS};
  for (int32_t i = 1; i < STAR_COUNT; ++i) {
    KIT_EULER e;
    e.a = KIT_ANGLE(rand15() % 360 * DEGREE);
    e.b = KIT_ANGLE(rand15() % 360 * DEGREE);
    e.c = KIT_ANGLE(rand15() % 360 * DEGREE);
    KIT_MATRIX34 m;
    kit_matrix34_from_euler(&m, &e);
    kit_matrix34_apply_point(&p, &corner, &m);
    const uint8_t colour = uint8_t(STAR_COLOUR + rand15() % 16);
    int16_t shape = -1;
    // One star in 16 is bright, and one in 16 of the others is big. The rest keep shape -1 and are
    // drawn as a single pixel in one of the colours 207 to 222.
    if (all_odd(4)) shape = BRIGHT_STAR;
    else if (all_odd(4)) shape = BIG_STAR;
    stars[i] = {p.x, p.y, p.z, colour, shape};
  }
}

void build_space_dust(SPACE_WORLD* world) {
  auto* dust = static_cast<DUST_PARTICLE*>(render_pool_allocate(sizeof(DUST_PARTICLE) * DUST_COUNT, ANY_POOL_CLASS));
  if (!dust) fatal_error("Out of memory for the space dust");
  world->m_pDust = dust;
  // Draws of 0 to 32767 become -16 to 16, a cube of side 32 centred on the origin.
  auto coordinate = [] { return (float(rand15()) - 16383.5f) * (1.0f / 32767.0f) * DUST_CUBE; };
  for (int32_t i = 0; i < DUST_COUNT; ++i) {
    dust[i].m_X = coordinate();
    dust[i].m_Y = coordinate();
    dust[i].m_Z = coordinate();
    dust[i].m_Spare = 0.0f;
  }
}

void build_backdrop(SPACE_WORLD* world) {
  for (int32_t p = 0; p < PLANET_COUNT; ++p) {
    BACKDROP_PLANET& b = world->m_Backdrop[p];
    // Object types 1 to PLANET_COUNT are the planets, so planet p uses type p + 1, which is also
    // its m_Number.
    const OBJECT_TYPE& type = object_type_table[p + 1];
    KIT_ACTOR* actor = kit_actor_allocate(KIT_ACTOR_MODEL);
    if (!actor) fatal_error("Out of memory for the backdrop planets");
    kit_actor_add(backdrop_root, actor);
    actor->m_Kind = KIT_ACTOR_NONE;
    kit_matrix34_identity(&actor->m_Matrix);
    actor->m_pModel = level_model(world, type.m_Model, 0);
    actor->m_pUser = &b;
    b.m_pActor = actor;
    // This points into the actor's own matrix, so update_backdrop moves the model by writing
    // through it.
    b.m_pPosition = actor->m_Matrix.m[3];
    b.m_Number = int16_t(p + 1);
    std::memset(b.m_Name, 0, sizeof b.m_Name);
    std::strncpy(b.m_Name, game_text(type.m_NameText), sizeof b.m_Name - 1);
    const GEO_CELL c = planet_cell(p);
    b.m_Cell[0] = c.x, b.m_Cell[1] = c.y, b.m_Cell[2] = c.z;
  }
  KIT_ACTOR* light = kit_actor_allocate(KIT_ACTOR_LIGHT);
  if (!light) fatal_error("Out of memory for the backdrop light");
  kit_actor_add(backdrop_root, light);
  // The light is copied once, so the planets are lit from the same side as the ships; a later
  // change of the main light would not reach them.
  kit_matrix34_copy(&light->m_Matrix, &world->m_pMainLight->m_Matrix);
  kit_light_enable(light);
  KIT_ACTOR* camera = kit_actor_allocate(KIT_ACTOR_CAMERA);
  if (!camera) fatal_error("Out of memory for the backdrop camera");
  KIT_CAMERA* c = kit_actor_camera(camera);
  c->m_Type = KIT_CAMERA_PERSPECTIVE;
  c->m_FieldOfView = BACKDROP_FIELD_OF_VIEW;
  c->m_Aspect = FLIGHT_ASPECT;
  c->m_Hither = 1.0f;
  c->m_Yon = BACKDROP_YON;
  world->m_pBackdropCamera = kit_actor_add(backdrop_root, camera);
}

void draw_starfield(SPACE_WORLD* world) {
  if (!world->m_pStars || world->m_CameraObject < 0) return;
  const KIT_MATRIX34 inverse = camera_inverse(world);
  for (int32_t i = 0; i < STAR_COUNT; ++i) {
    const STAR& s = world->m_pStars[i];
    const KIT_VECTOR3 star = {s.m_X, s.m_Y, s.m_Z};
    KIT_VECTOR3 p;
    // Only the rotation is applied. The camera's own movement never shifts a star, which makes the
    // stars look endlessly far away.
    kit_matrix34_apply_vector(&p, &star, &inverse);
    int32_t sx, sy;
    // The depth test comes first because project divides by it.
    if (!(p.z < 0.0f) || !project(p, &sx, &sy)) continue;
    if (s.m_Shape >= 0) {
      // The margin of 100 pixels lets a shape show its edge while its centre is off the screen.
      // Single pixels below get no margin, since plot writes straight to the screen rows.
      if (sx > -100 && sx < 740 && sy > -100 && sy < 580) draw_shape(&screen_canvas, space_shapes, s.m_Shape, sx, sy);
      if (s.m_Shape == SUN_SHAPE && sx >= 1 && sx <= 639 && sy >= 1 && sy <= 479) add_flare_source(world, sx, sy);
    } else if (sx >= 1 && sx <= 639 && sy >= 1 && sy <= 479) {
      plot(sx, sy, s.m_Colour);
    }
  }
}

void update_backdrop(SPACE_WORLD* world) {
  const KIT_MATRIX34& view = world->m_Objects[world->m_CameraObject].m_pActor->m_Matrix;
  if (world->m_pBackdropCamera) {
    KIT_MATRIX34& m = world->m_pBackdropCamera->m_Matrix;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m.m[r][c] = view.m[r][c];
    // The backdrop camera copies the view's rotation but stays at the origin; the planets are
    // moved round it instead.
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
  }
  const int32_t centre[3] = {world->m_CentreX, world->m_CentreY, world->m_CentreZ};
  for (BACKDROP_PLANET& b : world->m_Backdrop) {
    if (!b.m_pActor) continue;
    // At 3 units per update a planet takes about 21845 updates for a full turn.
    kit_matrix34_pre_rotate_y(&b.m_pActor->m_Matrix, PLANET_TURN);
    // A planet 100 cells from the bubble's centre along one axis, with the camera at the centre,
    // is placed at 100 * 16 / 32 = 50.
    for (int a = 0; a < 3; ++a)
      b.m_pPosition[a] = (float(b.m_Cell[a] - centre[a]) * CELL_UNITS - view.m[3][a]) * BACKDROP_SCALE;
  }
  if (world->m_ArrivalMode == 0) {
    const float d = world->m_PlanetDistance;
    // The cool-down keeps the warning from repeating on each update inside the band, and it starts
    // even when sound is off. Between 10 and 13 there is neither a new warning nor damage.
    if (d > WARNING_NEAR && d < WARNING_FAR && world->m_Cooldown[WARNING_COOLDOWN] == 0) {
      if (game_settings.m_GlobalSound) play_speech(world, &world->m_SpeechBig, PLANET_WARNING_LINE, 0);
      world->m_Cooldown[WARNING_COOLDOWN] = WARNING_FRAMES;
    }
    // There is no cool-down here: damage is dealt on each update spent this near.
    if (d < DAMAGE_DISTANCE) apply_damage(world, world->m_PlayerObject, PLANET_DAMAGE, FACING_ALL);
  }
  if (world->m_ArrivalMode == 1) {
    if (world->m_ArrivalDelay > 0) --world->m_ArrivalDelay;
    // The delay is tested after the countdown, so a delay of 1 ends the flight in this same
    // update.
    if (world->m_ArrivalDelay == 0) world->m_EndCode = world->m_NearestPlanet;
  }
}

void draw_space_dust(SPACE_WORLD* world) {
  if (!world->m_pDust || world->m_CameraObject < 0) return;
  const KIT_MATRIX34 inverse = camera_inverse(world);
  const float* position = world->m_Objects[world->m_CameraObject].m_pPosition;
  float folded[3];
  // The dust repeats every 32 units, so the camera's position matters only by its remainder: 70
  // becomes 6. A finite pool of particles thus serves any place in space.
  for (int a = 0; a < 3; ++a) {
    float v = position[a];
    // A position too large to fold in a few steps is far beyond any flight.
    if (!(std::fabs(v) < 1.0e6f)) v = 0.0f;
    while (v > DUST_CUBE) v -= DUST_CUBE;
    while (v < -DUST_CUBE) v += DUST_CUBE;
    folded[a] = v;
  }
  static constexpr float OFFSETS[3] = {-DUST_CUBE, 0.0f, DUST_CUBE};
  // The pool is drawn 27 times, shifted by -32, 0 or 32 on each axis, so that the cube has
  // neighbours on all sides.
  for (float ox : OFFSETS)
    for (float oy : OFFSETS)
      for (float oz : OFFSETS)
        for (int32_t i = 0; i < DUST_COUNT; ++i) {
          const DUST_PARTICLE& d = world->m_pDust[i];
          const KIT_VECTOR3 v = {d.m_X - folded[0] + ox, d.m_Y - folded[1] + oy, d.m_Z - folded[2] + oz};
          KIT_VECTOR3 p;
          kit_matrix34_apply_vector(&p, &v, &inverse);
          const float depth = std::fabs(p.z);
          // This cheap test drops most points before the division. A point on the screen has
          // offsets of at most 320 / 461 + 240 / 461 = 1.21 depths, well under the 2 allowed here,
          // so none that would show is lost.
          if (!(p.z < 0.0f) || !((std::fabs(p.x) + std::fabs(p.y)) * 0.5f < depth)) continue;
          int32_t sx, sy;
          // The limits stop one pixel short of those for stars because near particles also plot
          // the pixels to the right and below.
          if (!project(p, &sx, &sy) || sx < 1 || sx > 638 || sy < 1 || sy > 478) continue;
          // Dust fades and shrinks with distance: at depth 20 the colour is 205 and four pixels
          // are drawn, at 40 it is 202 with two, and from 64 on it is 199 or less with one.
          const int32_t c = STAR_COLOUR - (int32_t(depth) >> 3);
          plot(sx, sy, uint8_t(c));
          if (c > 199) plot(sx + 1, sy + 1, uint8_t(c));
          if (c > 203) {
            plot(sx + 1, sy, uint8_t(c));
            plot(sx, sy + 1, uint8_t(c));
          }
        }
}

void add_flare_source(SPACE_WORLD* world, int32_t x, int32_t y) {
  // Sources beyond FLARE_POINTS are dropped, which keeps the writes below inside the array.
  if ((x == 0 && y == 0) || world->m_FlareCount >= FLARE_POINTS) return;
  world->m_Flares[world->m_FlareCount][0] = int16_t(x - CENTRE_X);
  world->m_Flares[world->m_FlareCount][1] = int16_t(y - CENTRE_Y);
  ++world->m_FlareCount;
}

void draw_lens_flare(SPACE_WORLD* world) {
  if (!game_settings.m_GraphicDetail) return;
  for (int32_t i = 0; i < world->m_FlareCount && i < FLARE_POINTS; ++i) {
    const int32_t x = world->m_Flares[i][0], y = world->m_Flares[i][1];
    // The points are kept relative to the centre: the sun's pixel is tested
    // where it was drawn, not at the offset itself.
    const int32_t px = x + CENTRE_X, py = y + CENTRE_Y;
    // The flare shows only while the sun's pixel still has the sun's colour, so this must run
    // after whatever may cover the sun has been drawn. The bounds are tested first because they
    // guard the read of screen_rows.
    if (px < 0 || px >= SCREEN_WIDTH || py < 0 || py >= SCREEN_ROWS || screen_rows[py][px] != SUN_COLOUR) continue;
    const float fx = 0.01f * float(x), fy = 0.01f * float(y);
    // For a sun at 420, 240 the offset is 100, 0: the ring at 50 is drawn at x 370, and the one at
    // -20 at x 300, across the centre.
    for (const FLARE_RING& r : FLARE_RINGS)
      draw_shape_shaded(&screen_canvas, space_shapes, r.m_Shape, CENTRE_X + int32_t(float(r.m_Along) * fx),
                        CENTRE_Y + int32_t(float(r.m_Along) * fy));
  }
}

void free_starfield(SPACE_WORLD* world) {
  if (world->m_pStars) render_pool_free(world->m_pStars);
  // The null pointer makes draw_starfield return at once and a second call here free nothing.
  world->m_pStars = nullptr;
}

void free_space_dust(SPACE_WORLD* world) {
  if (world->m_pDust) render_pool_free(world->m_pDust);
  world->m_pDust = nullptr;
}
