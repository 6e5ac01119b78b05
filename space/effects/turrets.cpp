// Turrets: a base and a barrel effect on a hull, resting toward the side
// they cover, turned each frame toward the point ahead of their object's
// target when it lies on that side, and firing a gun bolt from each armed
// barrel when their object's program says so.
#include "space/effects/turrets.h"

#include <cmath>

#include "space/combat/combat_sound.h"
#include "space/combat/weapons.h"
#include "space/effects/effect_records.h"
#include "space/effects/effects.h"
#include "space/motion/motion.h"
#include "space/world/space_world.h"

namespace {

// Mounts turrets as pairs of effect slots, turns them and fires from them. add_turret stores the
// covered side in both parts; aim_turret then decides from the target's position whether a part is
// armed, and turns it from its resting pose toward a lead point. fire_turrets reads the armed flag
// and the matrix that aim_turret left in each barrel, so a bolt follows the latest aim.
constexpr int32_t TURRET_MODELS[2][2] = {{59, 60}, {98, 99}};  // base, barrel of each pair
constexpr int16_t TURRET_BOLTS[2] = {64, 65};
constexpr int32_t BOLT_VOLUME = 30;
constexpr int32_t DIRECTIONS = 6;

// The resting turn of each direction.
KIT_MATRIX34 resting_turn(int32_t direction) {
  // An unturned part looks along -Z, which is direction 5. The others turn it to +X, -X, +Y, -Y
  // and +Z for 0 to 4; 0x3FFC and 0xC004 are a quarter turn either way, and 0x7FF8 is a half turn.
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  switch (direction) {
    case 0: kit_matrix34_rotate_y(&m, 0xC004); break;
    case 1: kit_matrix34_rotate_y(&m, 0x3FFC); break;
    case 2: kit_matrix34_rotate_x(&m, 0x3FFC); break;
    case 3: kit_matrix34_rotate_x(&m, 0xC004); break;
    case 4: kit_matrix34_rotate_y(&m, 0x7FF8); break;
    default: break;
  }
  return m;
}

// Whether the point (object axes) lies strictly on the direction's side of
// the mount point.
bool on_side(int32_t direction, const KIT_VECTOR3& p, const float* mount) {
  // Only one axis counts, so each side is a half space. For direction 0 and a mount at x = 10, a
  // point at x = 12 is covered and one at x = 10 is not.
  switch (direction) {
    case 0: return p.x > mount[0];
    case 1: return p.x < mount[0];
    case 2: return p.y > mount[1];
    case 3: return p.y < mount[1];
    case 4: return p.z > mount[2];
    default: return p.z < mount[2];
  }
}

KIT_VECTOR3 cross(const KIT_VECTOR3& a, const KIT_VECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The rows are the directions that the part's X, Y and Z axes take after the turn, with no
// translation.
void set_rows(KIT_MATRIX34* m, const KIT_VECTOR3& x, const KIT_VECTOR3& y, const KIT_VECTOR3& z) {
  const KIT_VECTOR3* rows[3] = {&x, &y, &z};
  for (int r = 0; r < 3; ++r) m->m[r][0] = rows[r]->x, m->m[r][1] = rows[r]->y, m->m[r][2] = rows[r]->z;
  m->m[3][0] = m->m[3][1] = m->m[3][2] = 0.0f;
}

// The part's turn toward the direction d, given in its resting axes (it
// looks along -Z with +Y up): the base only about its Y axis, the barrel
// also up and down about the base's X axis.
KIT_MATRIX34 turn_toward_in_rest(const KIT_VECTOR3& d, bool base) {
  const KIT_VECTOR3 up{0.0f, 1.0f, 0.0f};
  KIT_VECTOR3 flat{d.x, 0.0f, d.z}, z, x;
  kit_vector3_normalise(&flat, &flat);
  // A direction straight up or down has no flat part. Facing -Z then keeps x from becoming zero,
  // which would collapse the matrix.
  if (flat.x == 0.0f && flat.z == 0.0f) flat = {0.0f, 0.0f, -1.0f};
  // The part looks along -Z, so its Z axis points away from the aim. For d = (5, 0, 0), flat is
  // (1, 0, 0), z is (-1, 0, 0) and x is (0, 0, 1).
  kit_vector3_scale(&z, &flat, -1.0f);
  x = cross(up, z);
  KIT_MATRIX34 m;
  if (base) {
    set_rows(&m, x, up, z);
    return m;
  }
  KIT_VECTOR3 forward;
  kit_vector3_normalise(&forward, &d);
  kit_vector3_scale(&z, &forward, -1.0f);
  // The barrel keeps the base's x, so both swing together and only the pitch differs. For d = (0,
  // 3, -4), z is (0, -0.6, 0.8), x is (1, 0, 0) and y is (0, 0.8, 0.6).
  set_rows(&m, x, cross(z, x), z);
  return m;
}

}  // namespace

void add_turret(SPACE_WORLD* world, int32_t slot, int32_t direction, int32_t pair, const KIT_VECTOR3& point) {
  if (direction < 0 || direction >= DIRECTIONS || pair < 0 || pair > 1) return;
  const KIT_MATRIX34 rest = resting_turn(direction);
  for (int part = 0; part < 2; ++part) {
    KIT_MODEL* model = level_model(world, TURRET_MODELS[pair][part], 0);
    const int32_t e = spawn_effect(world, model, slot, point, rest, 0,
                                   part ? EFFECT_TURRET_BARREL : EFFECT_TURRET_BASE, 0);
    // Must follow the spawn, which sets the direction to 0; a failed spawn returns -1 and has no
    // slot to write.
    if (e >= 0) effect_slots[e].m_Direction = uint8_t(direction);
  }
}

void aim_turret(SPACE_WORLD* world, EFFECT_SLOT& e) {
  const SPACE_OBJECT& o = world->m_Objects[e.m_Object];
  KIT_MATRIX34& m = e.m_pActor->m_Matrix;
  // Copied out because m is the actor's live matrix and both ways of setting it below overwrite
  // the translation. The last line puts the mount point back.
  const KIT_VECTOR3 mount{m.m[3][0], m.m[3][1], m.m[3][2]};
  // Each aim starts from the resting pose, not from the last one, so no turn builds up over the
  // frames.
  const KIT_MATRIX34 rest = resting_turn(e.m_Direction);
  const int32_t target = o.m_Target;
  KIT_MATRIX34 to_object;
  kit_matrix34_orthonormal_inverse(&to_object, &o.m_pActor->m_Matrix);
  if (target >= 0 && target < SPACE_OBJECT_COUNT) {
    e.m_fArmed = 0;
    const SPACE_OBJECT& t = world->m_Objects[target];
    const KIT_VECTOR3 at{t.m_pPosition[0], t.m_pPosition[1], t.m_pPosition[2]};
    KIT_VECTOR3 local;
    kit_matrix34_apply_point(&local, &at, &to_object);
    // The target's own position decides the arming, while the aim below uses the lead point.
    e.m_fArmed = on_side(e.m_Direction, local, m.m[3]);
  }
  if (target < 0 || !e.m_fArmed) {
    m = rest;
  } else {
    const SPACE_OBJECT& t = world->m_Objects[target];
    // The lead lies along the target's own Z axis, so the target's matrix carries it into the
    // world before it is brought into the shooter's axes.
    const KIT_VECTOR3 ahead{0.0f, 0.0f, lead_distance(world, e.m_Object, target, 1.0f)};
    KIT_VECTOR3 aim, local, d, in_rest;
    kit_matrix34_apply_point(&aim, &ahead, &t.m_pActor->m_Matrix);
    KIT_MATRIX34 to_rest;
    kit_matrix34_apply_point(&local, &aim, &to_object);
    kit_vector3_sub(&d, &local, &mount);
    kit_matrix34_orthonormal_inverse(&to_rest, &rest);
    // Turned as a vector, since d is a direction and takes no translation.
    kit_matrix34_apply_vector(&in_rest, &d, &to_rest);
    const KIT_MATRIX34 turn = turn_toward_in_rest(in_rest, e.m_Kind == EFFECT_TURRET_BASE);
    // The turn is given in resting axes, so it is applied first and the resting pose after it.
    kit_matrix34_mul(&m, &turn, &rest);
  }
  m.m[3][0] = mount.x, m.m[3][1] = mount.y, m.m[3][2] = mount.z;
}

void fire_turrets(SPACE_WORLD* world, int32_t slot) {
  const bool player = slot == world->m_PlayerObject;
  // The player's bolts use the projectile slots below PLAYER_PROJECTILES and all other ships share
  // the rest, so neither can use up the other's slots.
  const int32_t end = player ? PLAYER_PROJECTILES : PROJECTILE_COUNT;
  int32_t next = player ? 0 : PLAYER_PROJECTILES;
  const KIT_MATRIX34& object = world->m_Objects[slot].m_pActor->m_Matrix;
  for (const EFFECT_SLOT& e : effect_slots) {
    if (!e.m_fActive || e.m_Object != slot || e.m_Kind != EFFECT_TURRET_BARREL || !e.m_fArmed) continue;
    while (next < end && world->m_Projectiles[next].m_Type != 0) ++next;
    // With no free projectile left, the remaining barrels do not fire in this call.
    if (next == end) return;
    // The slot does not record its pair, so the barrel's model tells it. The null test keeps a
    // barrel without a model from matching a null result.
    const bool second_pair = e.m_pActor->m_pModel && e.m_pActor->m_pModel == level_model(world, TURRET_MODELS[1][1], 0);
    const int16_t type = TURRET_BOLTS[second_pair];
    const BOLT_PARAMS& row = PROJECTILE_PARAMS[type - FIRST_BOLT_TYPE];
    PROJECTILE& p = world->m_Projectiles[next];
    p.m_Type = type;
    p.m_Owner = int16_t(slot);
    p.m_Frames = row.m_Life;
    p.m_pActor->m_pModel = level_model(world, object_type_table[type].m_Model, 0);
    p.m_pActor->m_Kind = KIT_ACTOR_MODEL;
    KIT_MATRIX34& m = p.m_pActor->m_Matrix;
    // Barrel first, then object: the product places the bolt in the world at the mount point with
    // the barrel's aim.
    kit_matrix34_mul(&m, &e.m_pActor->m_Matrix, &object);
    const KIT_VECTOR3 forward{0.0f, 0.0f, float(row.m_Speed)};
    KIT_VECTOR3 v;
    kit_matrix34_apply_vector(&v, &forward, &m);
    p.m_Velocity[0] = v.x, p.m_Velocity[1] = v.y, p.m_Velocity[2] = v.z;
    // Starts the bolt one velocity step out from the mount point.
    for (int a = 0; a < 3; ++a) p.m_pPosition[a] += p.m_Velocity[a];
    play_combat_sound(row.m_Sound, BOLT_VOLUME);
  }
}
