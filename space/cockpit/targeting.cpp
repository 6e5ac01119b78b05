// The target overlay over the front view (brackets, missile lock, lead
// reticle, nav marker and its arrow), the targeting gate, and stepping the
// player's target with the A and Z keys.
#include "space/cockpit/targeting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/display.h"
#include "engine/core/random.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/state/game_state.h"
#include "space/backdrop/camera_views.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/vector_shapes.h"
#include "space/combat/weapon_tables.h"
#include "space/controls/flight_keys.h"
#include "space/flight/situation_scan.h"
#include "space/geo/geography.h"
#include "space/motion/motion.h"
#include "space/resources/space_resources.h"
#include "space/world/object_geometry.h"
#include "space/world/space_world.h"

// Marks the front view with the target's brackets, the missile lock, the lead reticle and the way
// to the nav point, and steps the player's target between objects. draw_target_overlay inverts the
// camera's matrix, brings each point into view space, where z is negative ahead, and projects it
// to pixels. It sets m_InGunRange before mark_target reads it, and gunsight_on_target records
// whether the reticle lies on the sight. step_target changes m_Target, restarts the lock and opens
// or closes the target slides to match.
uint8_t gunsight_on_target = 0;

namespace {

constexpr int32_t SYSTEM_TARGETING = 6;
constexpr int32_t INTACT = 255;
constexpr int32_t STEP_LIMIT = 120;
constexpr int32_t LAST_SLOT = SPACE_OBJECT_COUNT - 1;

constexpr double FOCAL = 461.0357;
// Points ahead have negative z. Requiring z below -2 keeps points behind the camera, and divisions
// by a z near zero, out of project.
constexpr float NEAR_Z = -2.0f;
constexpr int32_t CENTRE_X = 320, CENTRE_Y = 240;
// Where a mark is still drawn, and where it is on the screen.
constexpr int32_t MARK_LEFT = -100, MARK_RIGHT = 740, MARK_TOP = -100, MARK_BOTTOM = 580;
// Lies outside both the mark area and the screen, so a nav point behind the camera gets no
// brackets and falls through to the arrow.
constexpr int32_t BEHIND = -200;
constexpr int32_t IN_RANGE_COLOUR = 111, OUT_OF_RANGE_COLOUR = 47, NAV_COLOUR = 79;

constexpr float LOCK_WINDOW = 0.2f;
// Applied per lock step, so progress falls half as fast as it grows; from 0 a steady target needs
// 34 steps to pass 1.
constexpr double LOCK_GAIN = 0.03, LOCK_LOSS = 0.015;
constexpr int32_t LOCK_LINE = 0;

constexpr int32_t RETICLE_SHAPE = 58;
constexpr int32_t SIGHT_LEFT = 315, SIGHT_RIGHT = 325, SIGHT_TOP = 235, SIGHT_BOTTOM = 245;
constexpr float CELL_UNITS = 16.0f;
constexpr float NAV_ARROW_REACH = 90.0f, NAV_ARROW_BACK = -10.0f, NAV_ARROW_WIDTH = 4.0f;
constexpr int32_t AIMED_VIEWS_FIRST = 5, AIMED_VIEWS_LAST = 7;

struct SCREEN_POINT {
  int32_t x, y;
};

int32_t trunc_int(double v) { return int32_t(std::clamp(v, -1e9, 1e9)); }

bool markable(SCREEN_POINT s) { return s.x > MARK_LEFT && s.x < MARK_RIGHT && s.y > MARK_TOP && s.y < MARK_BOTTOM; }

// z must be negative, which is why x is subtracted and y added: the point (1, 1, -10) gives -46
// for both terms and lands at x 366, y 194, right of and above the centre.
SCREEN_POINT project(const KIT_VECTOR3& p) {
  return {CENTRE_X - trunc_int(FOCAL * p.x / p.z), CENTRE_Y + trunc_int(FOCAL * p.y / p.z)};
}

// The reach of the first gun-bolt row: its speed (negative forward) times its
// life.
float gun_range() { return -float(PROJECTILE_PARAMS[0].m_Speed) * float(PROJECTILE_PARAMS[0].m_Life); }

// A parked object's or cell's place relative to the bubble's centre, in
// world units.
KIT_VECTOR3 cell_point(const SPACE_WORLD* world, int32_t x, int32_t y, int32_t z) {
  // Subtracting as integers first keeps a small difference exact even for large cell numbers; 3
  // cells from the centre become 48 units.
  return {float(x - world->m_CentreX) * CELL_UNITS, float(y - world->m_CentreY) * CELL_UNITS,
          float(z - world->m_CentreZ) * CELL_UNITS};
}

bool candidate(const SPACE_WORLD* world, int32_t k, bool hostile_only) {
  const SPACE_OBJECT& o = world->m_Objects[k];
  if (o.m_Type <= 0 || o.m_Type >= OBJECT_TYPE_COUNT || !object_type_table[o.m_Type].m_fTargetable) return false;
  if (k == world->m_PlayerObject || o.m_Nav != player_state.m_CurrentSystem) return false;
  return !hostile_only || is_hostile(world, o);
}

void step_lock(SPACE_WORLD* world, const KIT_VECTOR3& at) {
  if (world->m_LockProgress >= 1.0f) return;
  KIT_VECTOR3 unit;
  kit_vector3_normalise(&unit, &at);
  const bool in_window = at.z < 0.0f && std::fabs(unit.x) < LOCK_WINDOW && std::fabs(unit.y) < LOCK_WINDOW;
  // Progress moves once in m_LockReload + 1 calls: with a reload of 4, four calls count down and
  // the fifth steps. Only the target's place in that fifth call decides between gain and loss.
  if (world->m_LockDelay != 0) {
    --world->m_LockDelay;
    return;
  }
  world->m_LockDelay = world->m_LockReload;
  if (!in_window) {
    world->m_LockProgress = float(std::max(0.0, double(world->m_LockProgress) - LOCK_LOSS));
    return;
  }
  world->m_LockProgress = float(double(world->m_LockProgress) + LOCK_GAIN);
  if (world->m_LockProgress > 1.0f) {
    world->m_LockProgress = 1.0f;
    say_computer_line(world, LOCK_LINE);
  }
}

// Step 3: the target's brackets and the lock marker.
void mark_target(SPACE_WORLD* world, SPACE_OBJECT& t, const KIT_VECTOR3& at) {
  if (t.m_Type == 0 || !(at.z < NEAR_Z)) return;
  const SCREEN_POINT s = project(at);
  t.m_ScreenX = int16_t(std::clamp(s.x, -32768, 32767));
  t.m_ScreenY = int16_t(std::clamp(s.y, -32768, 32767));
  t.m_OnScreen = s.x >= 0 && s.x < SCREEN_WIDTH && s.y >= 0 && s.y < SCREEN_HEIGHT ? 2 : 0;
  // In-range brackets need a place on the screen itself. A target in the margin or beyond gun
  // range gets the other pair, and one outside the margin gets neither brackets nor lock marker.
  if (t.m_OnScreen && t.m_InGunRange) draw_brackets(IN_RANGE_BRACKETS, s.x, s.y, IN_RANGE_COLOUR);
  else if (markable(s)) draw_brackets(OUT_OF_RANGE_BRACKETS, s.x, s.y, OUT_OF_RANGE_COLOUR);
  else return;
  if (world->m_LockState != -1 && world->m_MissilesLoaded > 0)
    draw_vector_shape(LOCK_SHAPE, LOCK_SHAPE_WORDS, s.x, s.y, world->m_LockProgress);
}

// Step 4: where to aim the guns so that a bolt meets the moving target.
void draw_lead_reticle(SPACE_WORLD* world, int32_t target, const KIT_MATRIX34& view) {
  // Cleared first, so each early return below leaves the sight off target.
  gunsight_on_target = 0;
  const float lead = lead_distance(world, world->m_PlayerObject, target, 1.0f);
  const KIT_VECTOR3 ahead = mount_point_to_world(world, target, {0.0f, 0.0f, lead});
  KIT_VECTOR3 at;
  kit_matrix34_apply_point(&at, &ahead, &view);
  if (!(at.z < NEAR_Z)) return;
  const SCREEN_POINT s = project(at);
  if (!markable(s)) return;
  draw_shape(&screen_canvas, space_shapes, RETICLE_SHAPE, s.x, s.y);
  if (s.x > SIGHT_LEFT && s.x < SIGHT_RIGHT && s.y > SIGHT_TOP && s.y < SIGHT_BOTTOM) gunsight_on_target = 1;
}

// The point the nav marker shows: the planet or base the player is at when
// it has arrived, else its nav point.
KIT_VECTOR3 nav_point(const SPACE_WORLD* world) {
  const SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  const int32_t nav = p.m_Nav;
  // On arrival the marker goes to the planet or base itself; planets are searched first, so one
  // wins over a base in the same nav column.
  if (nav == p.m_DestNav) {
    for (int32_t k = 0; k < PLANET_COUNT; ++k)
      if (nav_column(planet_table[k].m_Nav) == nav) {
        const int32_t* c = world->m_Backdrop[k].m_Cell;
        return cell_point(world, c[0], c[1], c[2]);
      }
    for (int32_t k = 0; k < BASE_COUNT; ++k)
      if (nav_column(base_table[k].m_Nav) == nav) {
        const GEO_CELL c = base_cell(k);
        return cell_point(world, c.x, c.y, c.z);
      }
  }
  if (nav < 0 || nav >= NAV_POINT_COUNT) return {0.0f, 0.0f, 0.0f};
  const GEO_CELL c = nav_cell(nav);
  return cell_point(world, c.x, c.y, c.z);
}

// Step 5: the nav marker, or the arrow toward it when it is off the screen.
void draw_nav_marker(SPACE_WORLD* world, const KIT_MATRIX34& view) {
  const KIT_VECTOR3 point = nav_point(world);
  KIT_VECTOR3 at;
  kit_matrix34_apply_point(&at, &point, &view);
  SCREEN_POINT s = {BEHIND, BEHIND};
  if (at.z < NEAR_Z) {
    s = project(at);
    if (markable(s)) draw_brackets(NAV_BRACKETS, s.x, s.y, NAV_COLOUR);
  }
  // Brackets and arrow can both appear: at x -50 the point is still markable but off the screen,
  // so the arrow is drawn too.
  if (s.x >= 0 && s.x <= SCREEN_WIDTH && s.y >= 0 && s.y <= SCREEN_HEIGHT) return;
  const float* from = world->m_Objects[world->m_PlayerObject].m_pPosition;
  const KIT_VECTOR3 offset = {point.x - from[0], point.y - from[1], point.z - from[2]};
  KIT_VECTOR3 turned;
  kit_matrix34_apply_vector(&turned, &offset, &view);
  const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y);
  // Straight ahead or behind there is no direction on the screen.
  if (!(length > 0.0f)) return;
  draw_screen_arrow(turned.x / length, turned.y / length, NAV_ARROW_REACH, NAV_ARROW_BACK, NAV_ARROW_WIDTH,
                    NAV_COLOUR);
}

}  // namespace

bool targeting_gate(SPACE_WORLD* world) {
  const int32_t c = world->m_SystemCondition[SYSTEM_TARGETING];
  // An intact system passes without a roll. Otherwise the chance follows the condition: at 128 the
  // limit is 128 * 32767 / 255 = 16447, about half of the 15-bit range. Each call rolls anew, so
  // with a damaged system the marks come and go.
  return c == INTACT || rand15() <= c * 32767 / 255;
}

void draw_target_overlay(SPACE_WORLD* world) {
  if (world->m_View != 0 || world->m_CameraObject < 0 || world->m_PlayerObject < 0 || !targeting_gate(world)) return;
  KIT_MATRIX34 view;
  kit_matrix34_inverse(&view, &world->m_Objects[world->m_CameraObject].m_pActor->m_Matrix);
  const int32_t target = world->m_Objects[world->m_PlayerObject].m_Target;
  if (target >= 0 && target < SPACE_OBJECT_COUNT) {
    SPACE_OBJECT& t = world->m_Objects[target];
    KIT_VECTOR3 at;
    // An object with m_Loc 0 is placed by its cell and counts as out of gun range; the lock and
    // the reticle are worked only for a local one.
    if (!t.m_Loc) {
      t.m_InGunRange = 0;
      const KIT_VECTOR3 cell = cell_point(world, t.m_X, t.m_Y, t.m_Z);
      kit_matrix34_apply_point(&at, &cell, &view);
    } else {
      const KIT_VECTOR3 p = {t.m_pPosition[0], t.m_pPosition[1], t.m_pPosition[2]};
      kit_matrix34_apply_point(&at, &p, &view);
      t.m_InGunRange = object_distance(world, world->m_PlayerObject, target) < gun_range();
      t.m_Targeted = 1;
      if (world->m_LockState != -1) step_lock(world, at);
    }
    mark_target(world, t, at);
    if (t.m_Loc) draw_lead_reticle(world, target, view);
    else gunsight_on_target = 0;
  } else {
    gunsight_on_target = 0;
  }
  draw_nav_marker(world, view);
}

void step_target(SPACE_WORLD* world, int32_t start, int32_t direction, int32_t hostile_only) {
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  // Cleared before the search, so -1 afterwards means that nothing was found and the slides close.
  p.m_Target = -1;
  int32_t cursor = start == -1 ? FIRST_SHIP_SLOT : start;
  // With no hostiles counted the filter is dropped, and the key steps through all candidates.
  const bool hostile = hostile_only == 1 && world->m_HostileCount != 0;
  for (int32_t n = 0; n < STEP_LIMIT; ++n) {
    // The cursor moves before it is tested, so the search begins with the neighbour of the start
    // slot. It wraps between FIRST_SHIP_SLOT and LAST_SLOT, and STEP_LIMIT ends it when nothing
    // qualifies.
    if (direction == 0) cursor = cursor >= LAST_SLOT ? FIRST_SHIP_SLOT : cursor + 1;
    else cursor = cursor <= FIRST_SHIP_SLOT ? LAST_SLOT : cursor - 1;
    if (!candidate(world, cursor, hostile)) continue;
    p.m_Target = int16_t(cursor);
    restart_missile_lock(world);
    start_slide(world, SLIDE_TARGET, 1);
    start_slide(world, SLIDE_TARGET_SHIP, 1);
    break;
  }
  if (p.m_Target == -1) {
    close_slide(world, SLIDE_TARGET_SHIP);
    close_slide(world, SLIDE_TARGET);
  }
  if (world->m_View >= AIMED_VIEWS_FIRST && world->m_View <= AIMED_VIEWS_LAST) select_view(world, world->m_View);
  play_cockpit_sound(SOUND_SWITCH);
}

void target_panel_key(SPACE_WORLD* world, int32_t direction) {
  const int32_t target = world->m_Objects[world->m_PlayerObject].m_Target;
  // On an open panel the key steps at once; on a closed one it only opens the panel and leaves the
  // target alone.
  if (world->m_Slides[SLIDE_TARGET].m_Active) {
    start_slide(world, SLIDE_TARGET_SHIP, 1);
    // The target was read before this call, which clears m_Target; the ship slide started above is
    // closed again if no candidate is found.
    step_target(world, target, direction, 0);
    return;
  }
  start_slide(world, SLIDE_TARGET, 1);
  if (target != -1) start_slide(world, SLIDE_TARGET_SHIP, 1);
}
