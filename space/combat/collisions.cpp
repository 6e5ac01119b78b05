// The frame's collision pass: gun bolts against targetable objects,
// missiles against their TARGETs, then every pair of ships.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "space/ai/strategies.h"
#include "space/cockpit/cockpit.h"
#include "space/combat/collisions.h"
#include "space/combat/combat_sound.h"
#include "space/combat/weapon_tables.h"
#include "space/effects/effects.h"
#include "space/geo/geography.h"
#include "space/lines/vectors.h"
#include "space/motion/motion.h"
#include "space/speech/pilots.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t HIT_SOUND = 19, HIT_VOLUME = 30;
constexpr int32_t EXPLOSION_SOUNDS = 6, MISSILE_VOLUME = 30;
constexpr int32_t TARGET_SHIP_SLIDE = 8;
constexpr int16_t STUNNER = 47, SHIELD_BREAKER = 48;
constexpr float MISSILE_JOLT = -50.0f;
constexpr float MINE_REACH = 3.0f, NEAR_REACH = 4.0f, TOUCH_REACH = 1.2f;
constexpr int16_t BUMP_DAMAGE = 15;
constexpr int32_t CLAN_PATROL = 3, AT_WAR = 15;
// Complaints: speech categories, the frames before another, the hits the
// towed hold takes from others before it speaks.
constexpr int16_t CATEGORY_KILL = 1, CATEGORY_HIT = 9, CATEGORY_HOLD = 10, CATEGORY_WARNED = 11;
constexpr int32_t WINGMAN_COOLDOWN = 1, PATROL_COOLDOWN = 2, BUMP_COOLDOWN = 0;
constexpr int32_t WINGMAN_WAIT = 50, PATROL_WAIT = 250, BUMP_WAIT = 40;
constexpr int32_t HOLD_PATIENCE = 25;
constexpr int32_t COMPLAINT_PICTURE = 5;
constexpr int32_t EVENT_MET = 0, EVENT_BUMPED = 12;
constexpr int32_t BUMP_LINE = 15, FIRST_CHEER = 3, CHEERS = 4, CHEER_DELAY = 50;

bool speech_on() { return game_settings.m_GlobalSound && game_settings.m_CompSpeech; }

// The radius of the model the object shows; 0 without one, and for a
// parked object, whose actor's model is not its own to read.
float radius_of(const SPACE_WORLD* world, int32_t slot) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  const KIT_MODEL* m = o.m_pActor->m_pModel;
  return m && o.m_Loc ? m->m_Radius : 0.0f;
}

// A kill of the shooter's: the player's counted for the frame's cheer, the
// wingman's (when the rule applies) or anybody else's spoken.
void count_kill(SPACE_WORLD* world, int32_t shooter, bool wingman_rule, int32_t* player_kills) {
  if (shooter == world->m_PlayerObject) {
    ++*player_kills;
  } else if (wingman_rule && shooter == world->m_WingmanObject) {
    say_pilot_line(world, shooter, CATEGORY_KILL, 1);
  } else if (rand15() % 4 != 0 && world->m_DeathCount == 0 && is_object(shooter)) {
    stop_speech(world);
    say_pilot_line(world, shooter, CATEGORY_KILL, 1);
  }
}

void complain(SPACE_WORLD* world, int32_t slot, int32_t shooter) {
  const bool by_player = shooter == world->m_PlayerObject;
  int32_t* cooldown = world->m_Cooldown;
  if (by_player && slot == world->m_WingmanObject && cooldown[WINGMAN_COOLDOWN] == 0) {
    say_pilot_line(world, slot, CATEGORY_HIT, COMPLAINT_PICTURE);
    cooldown[WINGMAN_COOLDOWN] = WINGMAN_WAIT;
  }
  if (by_player && world->m_Objects[slot].m_Clan == CLAN_PATROL && cooldown[PATROL_COOLDOWN] == 0) {
    const bool at_war = world->m_ClanRelations[CLAN_PATROL][CLAN_PLAYER] == AT_WAR;
    say_pilot_line(world, slot, at_war ? CATEGORY_WARNED : CATEGORY_HIT, COMPLAINT_PICTURE);
    cooldown[PATROL_COOLDOWN] = PATROL_WAIT;
  }
  if (slot != world->m_HoldObject) return;
  if (by_player) {
    if (cooldown[WINGMAN_COOLDOWN] == 0) {
      say_pilot_line(world, slot, CATEGORY_HIT, COMPLAINT_PICTURE);
      cooldown[WINGMAN_COOLDOWN] = WINGMAN_WAIT;
    }
  } else if (++world->m_HoldComplaints > HOLD_PATIENCE) {
    world->m_HoldComplaints = 0;
    say_pilot_line(world, slot, CATEGORY_HOLD, COMPLAINT_PICTURE);
  }
}

// The hit's mark on the object: the bolt's model at the hit point, looking
// toward the object's centre.
void mark_hit(SPACE_WORLD* world, int32_t bolt, int32_t slot, const KIT_VECTOR3& hit) {
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  look_at(&m, hit, {0.0f, 0.0f, 0.0f});
  spawn_effect(world, world->m_Projectiles[bolt].m_pActor->m_pModel, slot, hit, m, 0, EFFECT_HIT, 0);
  play_combat_sound(HIT_SOUND, HIT_VOLUME);
}

// Whether the quick distance of a and b can be below the limit: it is at
// least each axis's difference, so one of them at the limit rules it out
// without the rest of the sum.
bool within_axes(const float* a, const float* b, float limit) {
  return std::fabs(a[0] - b[0]) < limit && std::fabs(a[1] - b[1]) < limit && std::fabs(a[2] - b[2]) < limit;
}

// A targetable object as the bolts' pass meets it: gathered once a frame,
// its flags asked again before the exact test, since a hit may end one.
struct TARGET_AT {
  int32_t slot;
  float position[3];
  float radius;
};

// The axis along which the n points lie farthest apart.
template <typename AT>
int32_t widest_axis(const AT* points, int32_t n) {
  float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  for (int32_t k = 0; k < n; ++k)
    for (int a = 0; a < 3; ++a) {
      const float v = points[k].position[a];
      if (k == 0 || v < low[a]) low[a] = v;
      if (k == 0 || v > high[a]) high[a] = v;
    }
  int32_t axis = 0;
  for (int a = 1; a < 3; ++a)
    if (high[a] - low[a] > high[axis] - low[axis]) axis = a;
  return axis;
}

// The frame's targets sorted along the axis on which they lie farthest
// apart, so that a bolt looks only at those within the largest radius of
// it on that axis. One that no bolt can come within the radius of (none, or
// no place in space) is left out.
struct TARGETS {
  TARGET_AT at[SPACE_OBJECT_COUNT];
  float key[SPACE_OBJECT_COUNT];  // the coordinate on the axis, ascending
  int32_t n = 0, axis = 0;
  float reach = 0.0f;  // the largest radius
};

bool finite_point(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

void gather_targets(const SPACE_WORLD* world, TARGETS& t) {
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    const SPACE_OBJECT& o = world->m_Objects[slot];
    if (!(o.m_Flags & OBJECT_TARGETABLE)) continue;
    const float radius = radius_of(world, slot);
    if (!(radius > 0.0f) || !finite_point(o.m_pPosition)) continue;
    t.at[t.n++] = {slot, {o.m_pPosition[0], o.m_pPosition[1], o.m_pPosition[2]}, radius};
    t.reach = std::max(t.reach, radius);
  }
  const int32_t axis = t.axis = widest_axis(t.at, t.n);
  std::sort(t.at, t.at + t.n,
            [axis](const TARGET_AT& a, const TARGET_AT& b) { return a.position[axis] < b.position[axis]; });
  for (int32_t k = 0; k < t.n; ++k) t.key[k] = t.at[k].position[axis];
}

// The targets whose radius the bolt is within by the quick distance, in
// slot order (the order in which the first hit is found): their number.
int32_t bolt_candidates(const TARGETS& t, const PROJECTILE& p, const TARGET_AT* found[]) {
  const float* at = p.m_pPosition;
  const float v = at[t.axis];
  int32_t n = 0;
  for (int32_t k = int32_t(std::lower_bound(t.key, t.key + t.n, v - t.reach) - t.key); k < t.n && t.key[k] <= v + t.reach;
       ++k) {
    const TARGET_AT& c = t.at[k];
    if (c.slot == p.m_Owner || !within_axes(at, c.position, c.radius) || !(quick_distance(at, c.position) < c.radius))
      continue;
    int32_t i = n++;
    for (; i > 0 && found[i - 1]->slot > c.slot; --i) found[i] = found[i - 1];
    found[i] = &c;
  }
  return n;
}

void bolt_hits(SPACE_WORLD* world, int32_t* player_kills) {
  int32_t first = 0;
  while (first < PROJECTILE_COUNT && world->m_Projectiles[first].m_Type == 0) ++first;
  if (first == PROJECTILE_COUNT) return;
  TARGETS targets;
  gather_targets(world, targets);
  for (int32_t b = first; b < PROJECTILE_COUNT; ++b) {
    PROJECTILE& p = world->m_Projectiles[b];
    if (p.m_Type == 0) continue;
    const TARGET_AT* found[SPACE_OBJECT_COUNT];
    const int32_t n = bolt_candidates(targets, p, found);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t slot = found[k]->slot;
      KIT_VECTOR3 hit;
      if (!(world->m_Objects[slot].m_Flags & OBJECT_TARGETABLE) || !ray_box_hit(world, b, slot, &hit)) continue;
      const int32_t facing = hit_facing(hit.x, hit.z);
      const int32_t shooter = p.m_Owner;
      mark_hit(world, b, slot, hit);
      complain(world, slot, shooter);
      const int16_t damage = PROJECTILE_PARAMS[p.m_Type - FIRST_BOLT_TYPE].m_Damage;
      p.m_Type = 0;
      p.m_pActor->m_Kind = KIT_ACTOR_NONE;
      anger_object(world, slot, shooter, damage);
      if (apply_damage(world, slot, damage, facing)) count_kill(world, shooter, true, player_kills);
      break;  // a bolt ends at its first hit
    }
  }
}

void missile_strikes(SPACE_WORLD* world, int32_t m, int32_t* player_kills) {
  SPACE_OBJECT& missile = world->m_Objects[m];
  const int32_t target = missile.m_Target;
  SPACE_OBJECT& t = world->m_Objects[target];
  if (!(t.m_Flags & OBJECT_FIXED)) {
    t.m_RollRate = t.m_PitchRate = t.m_YawRate = MISSILE_JOLT;
    KIT_MATRIX34 inverse;
    kit_matrix34_orthonormal_inverse(&inverse, &t.m_pActor->m_Matrix);
    const KIT_VECTOR3 at{missile.m_pPosition[0], missile.m_pPosition[1], missile.m_pPosition[2]};
    KIT_VECTOR3 local;
    kit_matrix34_apply_point(&local, &at, &inverse);
    const int32_t facing = hit_facing(local.x, local.z);
    start_slide(world, TARGET_SHIP_SLIDE, 1);
    if (missile.m_Type == STUNNER) {
      if (t.m_Strat != STRAT_DEATH && t.m_Strat != STRAT_DISABLED) {
        call_strategy(world, target, STRAT_DISABLED, 0);
        coast(world, target);
      }
    } else if (missile.m_Type == SHIELD_BREAKER) {
      for (int16_t& s : t.m_Shields) s = 0;
    } else {
      const int32_t launcher = missile.m_Leader;
      const int16_t damage = MISSILE_TABLE[missile.m_Type - FIRST_MISSILE_TYPE].m_Damage;
      anger_object(world, target, launcher, damage);
      if (apply_damage(world, target, damage, facing)) count_kill(world, launcher, false, player_kills);
    }
  }
  play_combat_sound(EXPLOSION_SOUNDS + rand15() % 3, MISSILE_VOLUME);
  become_hit_flash(world, m);
}

void missile_hits(SPACE_WORLD* world, int32_t* player_kills) {
  world->m_IncomingSeen = world->m_IncomingMissiles;
  world->m_IncomingMissiles = 0;
  for (int32_t m = FIRST_SHIP_SLOT; m < SPACE_OBJECT_COUNT; ++m) {
    const SPACE_OBJECT& missile = world->m_Objects[m];
    if (!(missile.m_Flags & OBJECT_MISSILE)) continue;
    const int32_t target = missile.m_Target;
    if (target == world->m_PlayerObject && target >= 0) ++world->m_IncomingMissiles;
    if (!is_object(target)) continue;
    // A parked TARGET shows no model: its radius counts 0, no hit.
    if (quick_distance(missile.m_pPosition, world->m_Objects[target].m_pPosition) < radius_of(world, target))
      missile_strikes(world, m, player_kills);
  }
}

void push_apart(SPACE_WORLD* world, int32_t i, int32_t j, float ri, float rj) {
  SPACE_OBJECT& a = world->m_Objects[i];
  SPACE_OBJECT& b = world->m_Objects[j];
  const float d[3] = {a.m_pPosition[0] - b.m_pPosition[0], a.m_pPosition[1] - b.m_pPosition[1],
                      a.m_pPosition[2] - b.m_pPosition[2]};
  float n[3];
  vec3_normalise(n, d);
  const OBJECT_TYPE& ta = object_type_table[a.m_Type];
  const OBJECT_TYPE& tb = object_type_table[b.m_Type];
  if (a.m_Clan != CLAN_FIXED) {
    for (int k = 0; k < 4; ++k)
      for (int x = 0; x < 3; ++x) a.m_Drift[x] += n[x] * ta.m_DriftAccel * rj;
    const float* za = a.m_pActor->m_Matrix.m[2];
    const float* zb = b.m_pActor->m_Matrix.m[2];
    const float dot = za[0] * zb[0] + za[1] * zb[1] + za[2] * zb[2];
    a.m_Speed = std::min(a.m_Speed + a.m_Speed * 0.25f * dot, 2.0f * ta.m_MaxSpeed);
    for (float& x : a.m_Drift) x = std::clamp(x, -ta.m_MaxDrift, ta.m_MaxDrift);
  }
  if (b.m_Clan != CLAN_FIXED) {
    for (int k = 0; k < 4; ++k)
      for (int x = 0; x < 3; ++x) b.m_Drift[x] += -n[x] * tb.m_DriftAccel * ri;
    for (float& x : b.m_Drift) x = std::clamp(x, -tb.m_MaxDrift, tb.m_MaxDrift);
  }
}

void bump(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Strat == STRAT_DEATH) return;
  apply_damage(world, slot, BUMP_DAMAGE, FACING_ALL);
  mission_object_event(&world->m_Objects[slot].m_Misn, EVENT_BUMPED, slot);
}

bool in_contact(const SPACE_OBJECT& o) { return (o.m_Flags & OBJECT_SHIP) && o.m_Bump == 1; }

void ship_pair(SPACE_WORLD* world, int32_t i, int32_t j, float ri, float rj) {
  SPACE_OBJECT& a = world->m_Objects[i];
  SPACE_OBJECT& b = world->m_Objects[j];
  const bool mine = (b.m_Flags & OBJECT_MINE) != 0;
  float r = ri + rj;
  if (mine) r *= MINE_REACH;
  if (!within_axes(a.m_pPosition, b.m_pPosition, r * NEAR_REACH)) return;
  const float d = quick_distance(a.m_pPosition, b.m_pPosition);
  if (!(d < r * NEAR_REACH)) return;
  if (b.m_Formation == 0 && i == world->m_PlayerObject) {
    b.m_Formation = 1;
    mission_object_event(&b.m_Misn, EVENT_MET, j);
  }
  // A mine spares its own leader and ships of its leader's flight.
  if (mine && (b.m_Leader == -1 || (b.m_Leader != i && b.m_Leader != a.m_Leader))) mine_blast(world, j, i);
  if (mine) r /= MINE_REACH;
  if (!(d < r * TOUCH_REACH)) return;
  if (a.m_Type == TYPE_RING) gate_contact(world, i, j);
  if (b.m_Type == TYPE_RING) gate_contact(world, j, i);
  if (i == world->m_PlayerObject && j == world->m_DockTarget) return;
  push_apart(world, i, j, ri, rj);
  bump(world, i);
  bump(world, j);
  if (i == world->m_PlayerObject && world->m_Cooldown[BUMP_COOLDOWN] == 0) {
    if (speech_on()) play_speech(world, &world->m_VoxlBig, BUMP_LINE, 0);
    world->m_Cooldown[BUMP_COOLDOWN] = BUMP_WAIT;
  }
}

// A ship in contact as the pairs' pass meets it: its radius, its place and
// the half width about it within which a pair can be near.
struct SHIP_AT {
  int32_t slot;
  float radius, position[3], reach;
};

// Every pair of ships in contact, j above i. The ships and their radii are
// gathered once: a pair changes no model of a ship still in contact, and
// whether each still is is asked at its turn (a mine gone off is not). A
// sweep along the axis on which they lie farthest apart finds the pairs
// that lie within their reaches on it; the others are not near, and are
// passed by as the pair's own test would.
void ship_pairs(SPACE_WORLD* world) {
  SHIP_AT ships[SPACE_OBJECT_COUNT];
  int32_t n = 0;
  bool mines = false;
  for (int32_t s = 0; s < SPACE_OBJECT_COUNT; ++s) {
    const SPACE_OBJECT& o = world->m_Objects[s];
    // A ship without a place in space is near none.
    if (!in_contact(o) || !finite_point(o.m_pPosition)) continue;
    ships[n++] = {s, radius_of(world, s), {o.m_pPosition[0], o.m_pPosition[1], o.m_pPosition[2]}, 0.0f};
    mines |= (o.m_Flags & OBJECT_MINE) != 0;
  }
  // A pair is near within its radii's sum times NEAR_REACH, times MINE_REACH
  // more with a mine; a little more is given for the rounding of the sums.
  const float factor = NEAR_REACH * (mines ? MINE_REACH : 1.0f) * 1.001f;
  const int32_t axis = widest_axis(ships, n);
  float widest = 0.0f;
  int32_t order[SPACE_OBJECT_COUNT];
  for (int32_t k = 0; k < n; ++k) {
    ships[k].reach = ships[k].radius * factor;
    if (ships[k].reach > widest) widest = ships[k].reach;
    order[k] = k;
  }
  std::sort(order, order + n, [&](int32_t a, int32_t b) { return ships[a].position[axis] < ships[b].position[axis]; });
  // The pairs as (lower, higher) indices of the gathered ships, which are in
  // slot order.
  static int32_t pairs[SPACE_OBJECT_COUNT * (SPACE_OBJECT_COUNT - 1) / 2];
  int32_t count = 0;
  for (int32_t k = 0; k < n; ++k) {
    const SHIP_AT& a = ships[order[k]];
    for (int32_t m = k + 1; m < n && ships[order[m]].position[axis] - a.position[axis] <= a.reach + widest; ++m) {
      const SHIP_AT& b = ships[order[m]];
      if (b.position[axis] - a.position[axis] <= a.reach + b.reach)
        pairs[count++] = std::min(order[k], order[m]) * SPACE_OBJECT_COUNT + std::max(order[k], order[m]);
    }
  }
  std::sort(pairs, pairs + count);
  int32_t current = -1;
  bool current_in = false;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t a = pairs[k] / SPACE_OBJECT_COUNT, b = pairs[k] % SPACE_OBJECT_COUNT;
    if (a != current) {
      current = a;
      current_in = in_contact(world->m_Objects[ships[a].slot]);
    }
    if (current_in && in_contact(world->m_Objects[ships[b].slot]))
      ship_pair(world, ships[a].slot, ships[b].slot, ships[a].radius, ships[b].radius);
  }
}

}  // namespace

void detect_collisions(SPACE_WORLD* world) {
  int32_t player_kills = 0;
  bolt_hits(world, &player_kills);
  missile_hits(world, &player_kills);
  ship_pairs(world);
  if (player_kills > 0 && rand15() % 4 != 0 && speech_on())
    play_speech(world, &world->m_VoxlBig, FIRST_CHEER + rand15() % CHEERS, CHEER_DELAY);
}
