/*
 * Turns shots and launches into things that fly. A bolt takes a free slot in a fixed projectile
 * array, while missiles and countermeasures become space objects made through create_at_mount,
 * which places them at the mount point and turns them as their owner. A launch by a ship whose
 * target is the player may also light the warning lamp and set the tick at which
 * clear_missile_warning puts it out, so that function has to be called regularly. The remaining
 * functions look up ship classes, mount points and bolt heat, and hand out light slots.
 */
#include "space/combat/weapons.h"

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/sound/game_clock.h"
#include "game/state/game_state.h"
#include "space/ai/strategies.h"
#include "space/cockpit/cockpit.h"
#include "space/combat/combat_sound.h"
#include "space/lines/vectors.h"
#include "space/world/object_geometry.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t BOLT_VOLUME = 30;
constexpr int32_t LAUNCH_SOUND = 15, LAUNCH_VOLUME = 128;
constexpr int32_t WARNING_SOUND = 3, WARNING_VOLUME = 127;
constexpr int32_t MISSILE_SLIDE = 2;
constexpr float COUNTERMEASURE_DROP = -0.7f, MISSILE_DROP = -0.1f;

// Guards the index type - 57 into PROJECTILE_PARAMS: 57 gives row 0, 65 gives row 8, and other
// types must not reach the table.
bool is_bolt_type(int16_t type) { return type >= FIRST_BOLT_TYPE && type < FIRST_BOLT_TYPE + BOLT_TYPE_COUNT; }

// The owner's rotation applied to (0, y, 0): a drift straight down in its
// axes.
void drift_below(SPACE_WORLD* world, int32_t owner, float y, float out[3]) {
  const KIT_VECTOR3 down{0.0f, y, 0.0f};
  KIT_VECTOR3 v;
  kit_matrix34_apply_vector(&v, &down, &world->m_Objects[owner].m_pActor->m_Matrix);
  out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

// A new object of the type at the mount point, turned as the owner, flying
// with it: its leader the owner, its clan the owner's.
int32_t create_at_mount(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point) {
  const KIT_VECTOR3 at = mount_point_to_world(world, owner, point);
  const int32_t slot =
      create_space_object(world, type, -1, world->m_Objects[owner].m_Clan, int16_t(owner), at.x, at.y, at.z);
  // A negative slot means that no object was made, so there is nothing to turn and the callers get
  // the negative value back.
  if (slot >= 0) copy_orientation(world, owner, slot);
  return slot;
}

}  // namespace

void fire_gun(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point) {
  // A saved game's gun mounts are not range-checked: a kind outside the
  // bolt types has no row of parameters and fires nothing.
  if (!is_bolt_type(type)) return;
  const bool player = owner == world->m_PlayerObject;
  // The player and the other ships search separate parts of the array, so heavy fire by others
  // cannot use up the player's slots.
  const int32_t first = player ? 0 : PLAYER_PROJECTILES, end = player ? PLAYER_PROJECTILES : PROJECTILE_COUNT;
  int32_t slot = first;
  while (slot < end && world->m_Projectiles[slot].m_Type != 0) ++slot;
  // With the range full the shot is dropped before anything is written or played.
  if (slot == end) return;
  const BOLT_PARAMS& row = PROJECTILE_PARAMS[type - FIRST_BOLT_TYPE];
  const SPACE_OBJECT& o = world->m_Objects[owner];
  PROJECTILE& p = world->m_Projectiles[slot];
  p.m_Type = type;
  p.m_Owner = int16_t(owner);
  KIT_MODEL* model = level_model(world, object_type_table[type].m_Model, 0);
  p.m_pActor->m_pModel = model;
  p.m_Frames = row.m_Life;
  p.m_pActor->m_Kind = KIT_ACTOR_MODEL;

  const KIT_VECTOR3 at = mount_point_to_world(world, owner, point);
  KIT_MATRIX34& m = p.m_pActor->m_Matrix;
  // Only the 3 by 3 rotation is copied; the place is written further down through m_pPosition.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] = o.m_pActor->m_Matrix.m[r][c];
  const KIT_VECTOR3 forward{0.0f, 0.0f, float(row.m_Speed)};
  KIT_VECTOR3 v;
  kit_matrix34_apply_vector(&v, &forward, &o.m_pActor->m_Matrix);
  p.m_Velocity[0] = v.x, p.m_Velocity[1] = v.y, p.m_Velocity[2] = v.z;
  // One model radius ahead of the mount.
  float ahead[3];
  // The direction comes from the velocity, so the negative speed is already in it. Without a model
  // the radius is 0 and the bolt starts at the mount itself.
  vec3_normalise(ahead, p.m_Velocity);
  const float radius = model ? model->m_Radius : 0.0f;
  p.m_pPosition[0] = at.x + ahead[0] * radius;
  p.m_pPosition[1] = at.y + ahead[1] * radius;
  p.m_pPosition[2] = at.z + ahead[2] * radius;

  play_combat_sound(row.m_Sound, BOLT_VOLUME);
  if (player) player_event_hook();
}

int32_t release_countermeasure(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point) {
  const int32_t slot = create_at_mount(world, owner, type, point);
  if (slot < 0) return -1;
  SPACE_OBJECT& c = world->m_Objects[slot];
  c.m_Speed = 0.0f;
  c.m_Bump = 0;  // no ship contact until its strategy first runs
  drift_below(world, owner, COUNTERMEASURE_DROP, c.m_Drift);
  c.m_DriftTarget[0] = c.m_DriftTarget[1] = c.m_DriftTarget[2] = 0.0f;
  play_combat_sound(LAUNCH_SOUND, LAUNCH_VOLUME);
  return slot;
}

int32_t launch_guided_missile(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point) {
  const bool player = owner == world->m_PlayerObject;
  const SPACE_OBJECT& o = world->m_Objects[owner];
  const int32_t slot = create_at_mount(world, owner, type, point);
  if (slot >= 0) {
    if (player) start_slide(world, MISSILE_SLIDE, 0);
    SPACE_OBJECT& m = world->m_Objects[slot];
    m.m_Target = o.m_Target;
    m.m_Speed = o.m_Speed;
    m.m_WantedSpeed = o.m_Speed;
    drift_below(world, owner, MISSILE_DROP, m.m_Drift);
    // Target and drift start equal here, while a countermeasure gets a drift target of zero.
    for (int a = 0; a < 3; ++a) m.m_DriftTarget[a] = m.m_Drift[a];
    if (player) play_combat_sound(LAUNCH_SOUND, LAUNCH_VOLUME);
  }
  // The test for a player slot of 0 or more keeps a ship without a target (-1) from matching an
  // absent player (-1).
  if (gamevars[GAMEVAR_MISSILE_WARNING] != 0 && world->m_PlayerObject >= 0 && o.m_Target == world->m_PlayerObject) {
    world->m_Slides[SLIDE_MISSILE_LAMP].m_Active = 1;
    world->m_MissileWarningEnd = timer_ticks + MISSILE_WARNING_TICKS;
    world->m_MissileWarningVoice = play_combat_sound(WARNING_SOUND, WARNING_VOLUME);
    if (rand15() < 16384 && slot >= 0) call_strategy(world, slot, STRAT_MISSILE_EVASION, 0);
  }
  return slot;
}

void clear_missile_warning(SPACE_WORLD* world) {
  if (world->m_Slides[SLIDE_MISSILE_LAMP].m_Active && timer_ticks > world->m_MissileWarningEnd)
    world->m_Slides[SLIDE_MISSILE_LAMP].m_Active = 0;
}

int32_t ship_class_of(SPACE_WORLD*, int16_t type) {
  // The list is not sorted, so the scan runs up to the 255 end mark: type 19 gives 0, 130 gives 36
  // and 121 gives 37. A result of 0 can therefore mean type 19 or an unlisted type.
  for (int32_t c = 0; SHIP_CLASS_LIST[c] != SHIP_CLASS_END; ++c)
    if (SHIP_CLASS_LIST[c] == type) return c;
  return 0;
}

const MOUNT_POINTS& ship_mount_points(int32_t ship_class) {
  // A class out of range falls back to class 0, so the reference returned is valid for any
  // argument.
  return mount_points_table[ship_class >= 0 && ship_class < SHIP_CLASS_COUNT ? ship_class : 0];
}

// A heat of 0 does not prove that the type is no bolt: types 62, 64 and 65 have 0 in their rows.
int32_t bolt_heat(int16_t type) { return is_bolt_type(type) ? PROJECTILE_PARAMS[type - FIRST_BOLT_TYPE].m_Heat : 0; }

int32_t find_free_light_slot(SPACE_WORLD* world) {
  for (int32_t k = 0; k < LIGHT_SLOT_COUNT; ++k)
    if (world->m_Lights[k].m_Object == -1) return k;
  return -1;
}

int32_t attach_light(SPACE_WORLD* world, int32_t slot) {
  const int32_t k = find_free_light_slot(world);
  if (k < 0) return -1;
  LIGHT_SLOT& l = world->m_Lights[k];
  // Writing the object's number claims the slot, since -1 is what find_free_light_slot takes as
  // free.
  l.m_Object = int16_t(slot);
  kit_light_disable(l.m_pActor);
  kit_actor_add(world->m_Objects[slot].m_pActor, l.m_pActor);
  kit_light_enable(l.m_pActor);
  return k;
}
