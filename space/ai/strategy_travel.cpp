// The camera programs' actions (opcodes 40 and 41), the hatch (47) and the
// travel between nav points: the jump (53), the arrival (58) and the
// landing approach (60).
#include <algorithm>
#include <cstring>

#include "engine/core/random.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/ai/strategies.h"
#include "space/ai/strategy_actions.h"
#include "space/backdrop/camera_views.h"
#include "space/local/local_space.h"
#include "space/motion/motion.h"
#include "space/world/object_geometry.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

// A turn is 65536 units, and 65536 / 360 is 182.04, cut to 182. Ninety degrees is thus 16380, as
// in QUARTER_TURNS, 4 units short of an exact quarter.
constexpr int32_t ANGLE_PER_DEGREE = 182;
constexpr KIT_ANGLE QUARTER_TURNS[4] = {0, 16380, 32760, 49140};
constexpr int32_t CHASE_FACES_FROM_VIEW = 4;
constexpr int16_t TYPE_JUMP_FLASH = 67;
constexpr int16_t TYPE_PLANET_MARKER = 17;
constexpr int16_t SOUND_JUMP = 0;
constexpr int32_t EVENT_GONE = 1;
constexpr int32_t EVENT_AT_DESTINATION = 8;
constexpr int32_t EVENT_LANDED = 10;
constexpr int16_t FOLLOWER_WAIT = 50;
constexpr int32_t ARRIVAL_FRAMES = 500;
constexpr int32_t ARRIVAL_HEIGHT = 10;
constexpr int32_t SCATTER = 20, SCATTER_HALF = 10, RISE_MIN = 4, RISE = 10;
constexpr int32_t ARRIVAL_VIEW = 10;
constexpr int32_t FIRST_BASE_SLOT = 1, LAST_ARRIVAL_BASE = 14;
constexpr float LANDING_DISTANCE = 480.0f;
constexpr float LANDING_TURN = 0.1f;
constexpr int32_t CELL_SHIFT = 4, CELL_UNITS = 16;

// The cut to 16 bits makes angles wrap, so negative degrees work: -90 gives -16380, which becomes
// 49156.
KIT_ANGLE degrees(int32_t d) { return KIT_ANGLE(uint16_t(d * ANGLE_PER_DEGREE)); }

void set_position(SPACE_OBJECT& o, const KIT_VECTOR3& p) {
  o.m_pPosition[0] = p.x, o.m_pPosition[1] = p.y, o.m_pPosition[2] = p.z;
}

// A camera whose TARGET has gone goes back to the cockpit view.
void check_camera_target(SPACE_WORLD* world, int32_t slot) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  if (is_object(o.m_Target) && world->m_Objects[o.m_Target].m_Type == 0) select_view(world, 0);
}

void follow_on(SPACE_WORLD* world, int32_t follower, int16_t saved, int16_t destination) {
  // -1 means that the player has no such companion.
  if (follower == -1) return;
  SPACE_OBJECT& f = world->m_Objects[follower];
  f.m_Target = -1;
  set_strategy(world, follower, STRAT_FOLLOWER);
  f.m_SavedStrat = saved;
  f.m_Wait = FOLLOWER_WAIT;
  f.m_DestNav = destination;
  // With this flag set, op_jump_nav takes the destination itself instead of a step from the route
  // table, so a companion that runs it comes out at the player's nav point.
  f.m_fJump = 1;
}

}  // namespace

void op_chase_camera(SPACE_WORLD* world, int32_t slot) {
  check_camera_target(world, slot);
  SPACE_OBJECT& o = world->m_Objects[slot];
  // A chase without the leader or TARGET it uses would read slot -1.
  const bool faces = world->m_View >= CHASE_FACES_FROM_VIEW;
  if (!is_object(o.m_Leader) || (faces && !is_object(o.m_Target))) return;
  const SPACE_OBJECT& leader = world->m_Objects[o.m_Leader];
  // The camera sits on the leader's own position in each of these views; they differ in where it
  // looks.
  set_position(o, {leader.m_pPosition[0], leader.m_pPosition[1], leader.m_pPosition[2]});
  if (faces) return face_object(world, slot, o.m_Target, 1.0f, 0);
  copy_orientation(world, o.m_Leader, slot);
  // Views 1 to 3 turn the copied heading by that many quarter turns, so view 2 adds 32760 and
  // looks back. View 0 keeps the leader's heading.
  if (world->m_View >= 1 && world->m_View <= 3)
    kit_matrix34_pre_rotate_y(&o.m_pActor->m_Matrix, QUARTER_TURNS[world->m_View]);
}

void op_orbit_camera(SPACE_WORLD* world, int32_t slot) {
  check_camera_target(world, slot);
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (!is_object(o.m_Target)) return;
  KIT_MATRIX34 m;
  // The camera's offset starts as a point straight out along z. Pitch is applied before yaw, so
  // the yaw swings it round the y axis whatever the pitch, and the target's position is added
  // last.
  kit_matrix34_rotate_x(&m, degrees(world->m_OrbitPitch));
  kit_matrix34_post_rotate_y(&m, degrees(world->m_OrbitYaw));
  const KIT_VECTOR3 out = {0.0f, 0.0f, float(world->m_OrbitDistance)};
  KIT_VECTOR3 p;
  kit_matrix34_apply_vector(&p, &out, &m);
  const float* t = world->m_Objects[o.m_Target].m_pPosition;
  set_position(o, {p.x + t[0], p.y + t[1], p.z + t[2]});
  face_object(world, slot, o.m_Target, 1.0f, 1);
}

void op_hatch(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Life != 0) return;
  // The event goes out before the slot is removed or refilled, while m_Misn still belongs to the
  // old object.
  mission_object_event(&o.m_Misn, EVENT_GONE, slot);
  const SPACE_BAY bay = o.m_Bays[0];
  if (bay.m_Content == -1) return remove_space_object(world, slot);
  // These fields, like the bay above, are copied out because replace_space_object rebuilds the
  // slot that o refers to. The new object then takes them over.
  const int16_t target = o.m_Target, duration = o.m_Duration, clan = o.m_Clan;
  replace_space_object(world, slot, bay.m_Content);
  SPACE_OBJECT& n = world->m_Objects[slot];
  n.m_Target = target, n.m_Duration = duration, n.m_Clan = clan;
  // Clearing the whole field and copying at most its size less one keeps a terminating zero even
  // when the bay's name fills its own array.
  std::memset(n.m_Id, 0, sizeof n.m_Id);
  std::memcpy(n.m_Id, bay.m_Name, std::min(sizeof n.m_Id - 1, sizeof bay.m_Name));
  set_strategy(world, slot, bay.m_Strategy);
  n.m_SavedStrat = bay.m_Word;
  n.m_Misn = bay.m_Link;
}

void op_jump_nav(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const bool player = slot == world->m_PlayerObject;
  if (o.m_Loc == 1) {
    create_space_object(world, TYPE_JUMP_FLASH, -1, CLAN_NEUTRAL, -1, o.m_pPosition[0], o.m_pPosition[1],
                        o.m_pPosition[2]);
    park_object(world, slot);
    play_strategy_sound(SOUND_JUMP, STRATEGY_SOUND_VOLUME);
  }
  // A destination outside the nav points would index past the route table.
  const int32_t destination = std::clamp<int32_t>(o.m_DestNav, 0, NAV_POINT_COUNT - 1);
  const int32_t from = std::clamp<int32_t>(o.m_Nav, 0, NAV_POINT_COUNT - 1);
  // Without m_fJump the object moves one step along its route, so a trip can take several jumps.
  // With it, the object goes straight to the destination.
  const int16_t nav = int16_t(o.m_fJump ? destination : route_table[from][destination]);
  // The flag is read here for the last time; it is cleared just below so that the next jump
  // follows the route again.
  if (player && o.m_fJump) {
    follow_on(world, world->m_HoldObject, STRAT_TOWED_HOLD, nav);
    follow_on(world, world->m_WingmanObject, STRAT_WINGMAN, nav);
  }
  o.m_fJump = 0;
  const GEO_CELL cell = nav_cell(nav);
  if (player) {
    // The bubble moves before the window test further down, which must measure the player against
    // the new centre.
    recentre_bubble(world, cell.x, cell.y, cell.z + ARRIVAL_HEIGHT, ENCOUNTERS_LAUNCH);
    world->m_JumpCountdown = ARRIVAL_FRAMES;
  }
  // x and y fall from 10 cells below the nav point to 9 above it, and z from 4 to 13 above it. As
  // the bubble is centred 10 above, the player's z lies between -6 and 3 of the centre.
  o.m_X = cell.x + rand15() % SCATTER - SCATTER_HALF;
  o.m_Y = cell.y + rand15() % SCATTER - SCATTER_HALF;
  o.m_Z = cell.z + RISE_MIN + rand15() % RISE;
  o.m_Nav = nav;
  if (nav == o.m_DestNav) mission_object_event(&o.m_Misn, EVENT_AT_DESTINATION, slot);
  if (!in_cell_window(world, slot, world->m_CentreX, world->m_CentreY, world->m_CentreZ)) {
    // An object that comes out beyond the local window takes the odd member of its saved
    // strategy's pair: 24 and 25 both give 25.
    set_strategy(world, slot, int16_t((o.m_SavedStrat & ~1) + 1));
    return;
  }
  activate_object(world, slot);
  set_strategy(world, slot, STRAT_ARRIVING);
  if (!player) return;
  select_view(world, ARRIVAL_VIEW);
  if (world->m_CameraObject >= 0)
    set_position(world->m_Objects[world->m_CameraObject],
                 mount_point_to_world(world, slot, view_camera_offset(world->m_View)));
}

void op_arrive(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Nav != o.m_DestNav) return;
  for (int32_t p = 0; p < PLANET_COUNT; ++p) {
    if (nav_column(planet_table[p].m_Nav) != o.m_Nav) continue;
    // From here m_DestNav holds a planet index instead of a nav point; op_approach_planet uses it
    // to index the backdrop records.
    o.m_DestNav = int16_t(p);
    set_strategy(world, slot, int16_t(o.m_Loc ? STRAT_PLANET_APPROACH : STRAT_PLANET_APPROACH + 1));
    for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k)
      if (world->m_Objects[k].m_Type == TYPE_PLANET_MARKER) o.m_Leader = int16_t(k);
  }
  // Bases are looked up after planets, so where both share a nav column the base's leader and
  // strategy replace the planet's. A base's table index is also its object slot.
  for (int32_t b = FIRST_BASE_SLOT; b <= LAST_ARRIVAL_BASE; ++b) {
    if (nav_column(base_table[b].m_Nav) != o.m_Nav) continue;
    o.m_Leader = int16_t(b);
    set_strategy(world, slot, int16_t(o.m_Loc ? STRAT_BASE_APPROACH : STRAT_BASE_APPROACH + 1));
  }
}

void op_approach_planet(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  // The destination holds a planet index; another would read past the
  // backdrop records.
  if (o.m_DestNav < 0 || o.m_DestNav >= PLANET_COUNT) return;
  o.m_WantedSpeed = object_type_table[o.m_Type].m_MaxSpeed;
  // Positions are 16 units to a cell, counted from the bubble's centre. The shift rounds down
  // where a division would round toward zero: -20 gives cell -2, not -1.
  const int32_t c[3] = {world->m_CentreX + (int32_t(o.m_pPosition[0]) >> CELL_SHIFT),
                        world->m_CentreY + (int32_t(o.m_pPosition[1]) >> CELL_SHIFT),
                        world->m_CentreZ + (int32_t(o.m_pPosition[2]) >> CELL_SHIFT)};
  const int32_t* planet = world->m_Backdrop[o.m_DestNav].m_Cell;
  turn_toward_cells(&o.m_pActor->m_Matrix, c, planet, LANDING_TURN);
  const KIT_VECTOR3 d = {float((c[0] - planet[0]) * CELL_UNITS), float((c[1] - planet[1]) * CELL_UNITS),
                         float((c[2] - planet[2]) * CELL_UNITS)};
  // 480 units are 30 cells. An offset of 18, 24 and 0 cells is exactly 30 away and does not land
  // yet. The event is sent before the removal because it needs the slot's mission link.
  if (kit_vector3_length(&d) < LANDING_DISTANCE) {
    mission_object_event(&o.m_Misn, EVENT_LANDED, slot);
    remove_space_object(world, slot);
  }
}
