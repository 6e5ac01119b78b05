// The actions of the strategy programs (opcodes 23-76): steering, speeds,
// spawning and changing objects, waits, targets, speech; the player's
// controls, the AI weapons and the travel actions have files of their own.
#include <cstdlib>

#include "engine/core/fatal_error.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/ai/rank_table.h"
#include "space/ai/strategies.h"
#include "space/ai/strategy_actions.h"
#include "space/ai/strategy_opcodes.h"
#include "space/backdrop/camera_views.h"
#include "space/combat/collisions.h"
#include "space/effects/effects.h"
#include "space/motion/motion.h"
#include "space/resources/space_resources.h"
#include "space/speech/pilots.h"
#include "space/world/object_geometry.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr float PERCENT = 0.01f;
constexpr int32_t ANGLE_PER_DEGREE = 182;
constexpr int16_t TYPE_FLASH = 66;
constexpr int32_t EVENT_GONE = 1;
constexpr int32_t EVENT_LANDED = 10;
constexpr int16_t SOUND_TUMBLE_END = 7;
constexpr int32_t TUMBLE_VOLUME = 50;
constexpr KIT_ANGLE TUMBLE_X = 364, TUMBLE_Y = 3640, TUMBLE_Z = 364;
constexpr int32_t TURRET_CHANCE_BASE = 18;
constexpr int32_t TAUNT_CHANCE = 300;
constexpr int16_t TAUNT_CATEGORY = 11;
constexpr int16_t TAUNT_CLANS_FROM = 4;
constexpr int32_t RANDOM_CALLS_A = 3, RANDOM_CALLS_B = 5;
constexpr int16_t RANDOM_FIRST_A = 156, RANDOM_FIRST_B = 162;
constexpr int32_t NAV_CHOICES = 226;

SPACE_OBJECT& self(SPACE_WORLD* world, int32_t slot) { return world->m_Objects[slot]; }
const STRATEGY_INSTRUCTION& ins(const SPACE_WORLD* world) { return world->m_Instruction; }
float max_speed(const SPACE_OBJECT& o) { return object_type_table[o.m_Type].m_MaxSpeed; }
KIT_ANGLE degrees(int16_t a) { return KIT_ANGLE(uint16_t(int32_t(a) * ANGLE_PER_DEGREE)); }

void op_view(SPACE_WORLD* world, int32_t) { select_view(world, ins(world).m_A1); }

void op_turn(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  o.m_PitchDemand = float(ins(world).m_A1) * PERCENT;
  o.m_YawDemand = float(ins(world).m_A2) * PERCENT;
  o.m_RollDemand = float(ins(world).m_A3) * PERCENT;
}

void op_save_strategy(SPACE_WORLD* world, int32_t slot) { self(world, slot).m_SavedStrat = ins(world).m_A1; }

void op_speed(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  o.m_WantedSpeed = float(ins(world).m_A1) * PERCENT * max_speed(o);
}

void op_ramp_speed(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  const float goal = float(ins(world).m_A1) * PERCENT, step = float(ins(world).m_A2) * PERCENT;
  if (o.m_Speed > goal) o.m_Speed = std::max(o.m_Speed - step, goal);
  if (o.m_Speed < goal) o.m_Speed = std::min(o.m_Speed + step, goal);
}

void op_nothing(SPACE_WORLD*, int32_t) {}

void op_face_target(SPACE_WORLD* world, int32_t slot) {
  const int32_t t = strategy_subject(world, slot, SUBJECT_TARGET);
  if (t >= 0) face_object(world, slot, t, 1.0f, 0);
}

void op_face_target_axes(SPACE_WORLD* world, int32_t slot) {
  const int32_t t = strategy_subject(world, slot, SUBJECT_TARGET);
  if (t >= 0) face_object(world, slot, t, 1.0f, 1);
}

void op_pursue(SPACE_WORLD* world, int32_t slot) {
  const int32_t t = strategy_subject(world, slot, SUBJECT_TARGET);
  if (t < 0) return;
  const float lead = lead_distance(world, slot, t, 1.0f);
  steer_toward(world, slot, t, 4.0f, 0, {0.0f, 0.0f, lead});
}

void op_flash(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  if (o.m_Life == 0) return remove_space_object(world, slot);
  o.m_Overlay = int16_t(o.m_StoredIndex - o.m_Life / 2);
}

void op_tumble(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  KIT_MATRIX34* m = &o.m_pActor->m_Matrix;
  kit_matrix34_pre_rotate_x(m, TUMBLE_X);
  kit_matrix34_pre_rotate_y(m, TUMBLE_Y);
  kit_matrix34_pre_rotate_z(m, TUMBLE_Z);
  if (o.m_Life != 0) return;
  replace_space_object(world, slot, TYPE_FLASH);
  self(world, slot).m_Speed = 0.0f;
  play_strategy_sound(SOUND_TUMBLE_END, TUMBLE_VOLUME);
}

void op_vanish(SPACE_WORLD* world, int32_t slot) {
  mission_object_event(&self(world, slot).m_Misn, EVENT_GONE, slot);
  remove_space_object(world, slot);
}

void op_explode(SPACE_WORLD* world, int32_t slot) {
  mission_object_event(&self(world, slot).m_Misn, EVENT_GONE, slot);
  destroy_ship(world, slot, -1);
}

void op_set_wait(SPACE_WORLD* world, int32_t slot) { self(world, slot).m_Wait = ins(world).m_A1; }

void op_become(SPACE_WORLD* world, int32_t slot) { replace_space_object(world, slot, ins(world).m_A1); }

void op_spawn(SPACE_WORLD* world, int32_t slot) {
  const float* p = self(world, slot).m_pPosition;
  create_space_object(world, ins(world).m_A1, -1, CLAN_NEUTRAL, -1, p[0], p[1], p[2]);
}

void op_drift_target(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  o.m_DriftTarget[0] = ins(world).m_A1, o.m_DriftTarget[1] = ins(world).m_A2, o.m_DriftTarget[2] = ins(world).m_A3;
}

void op_drift(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  o.m_Drift[0] = ins(world).m_A1, o.m_Drift[1] = ins(world).m_A2, o.m_Drift[2] = ins(world).m_A3;
}

void formation(SPACE_WORLD* world, int32_t slot, int32_t other) {
  // Without the object to fly on there is nothing to steer by.
  if (other < 0) return;
  const KIT_VECTOR3 at = {float(ins(world).m_A1), float(ins(world).m_A2), float(ins(world).m_A3)};
  approach_speed(world, slot, other, 1.0f, 0, at);
  steer_toward(world, slot, other, 1.0f, 0, at);
}

void op_formation_leader(SPACE_WORLD* world, int32_t slot) {
  formation(world, slot, strategy_subject(world, slot, SUBJECT_LEADER));
}
void op_formation_target(SPACE_WORLD* world, int32_t slot) {
  formation(world, slot, strategy_subject(world, slot, SUBJECT_TARGET));
}

void op_resume_saved(SPACE_WORLD* world, int32_t slot) { set_strategy(world, slot, self(world, slot).m_SavedStrat); }

void op_sound(SPACE_WORLD* world, int32_t) { play_strategy_sound(ins(world).m_A1, STRATEGY_SOUND_VOLUME); }

void op_wait(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  o.m_Wait = int16_t(o.m_Wait - 1);
  if (o.m_Wait != 0) o.m_Stage = int16_t(o.m_Stage - 1);
}

void op_wait_for(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  if (o.m_Wait == 0) {
    o.m_Wait = ins(world).m_A1;
    o.m_Stage = int16_t(o.m_Stage - 1);
    return;
  }
  o.m_Wait = int16_t(o.m_Wait - 1);
  if (o.m_Wait != 0) o.m_Stage = int16_t(o.m_Stage - 1);
}

void op_forward(SPACE_WORLD* world, int32_t slot) {
  move_object_forward(world, slot, -float(ins(world).m_A1) * PERCENT);
}

void op_target_of(SPACE_WORLD* world, int32_t slot) {
  const int16_t a1 = ins(world).m_A1, a2 = ins(world).m_A2;
  if (a1 == SUBJECT_CHOOSE) return choose_hostile_target(world, slot);
  const int32_t s = strategy_subject(world, slot, a1);
  if (s < 0 || (a2 != SUBJECT_LEADER && a2 != SUBJECT_TARGET && a2 != SUBJECT_FOE)) return;
  self(world, slot).m_Target = int16_t(strategy_subject(world, s, a2));
}

void op_destination(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  const int16_t a1 = ins(world).m_A1;
  if (a1 == SUBJECT_CHOOSE) {
    o.m_DestNav = int16_t(rand15() % NAV_CHOICES);
    return;
  }
  if (a1 != SUBJECT_LEADER && a1 != SUBJECT_TARGET && a1 != SUBJECT_FOE) return;
  const int32_t s = strategy_subject(world, slot, a1);
  if (s >= 0)
    o.m_DestNav = world->m_Objects[s].m_Nav;
  else if (o.m_DestNav == o.m_Nav)
    o.m_DestNav = int16_t(rand15() % NAV_CHOICES);
}

void op_orient(SPACE_WORLD* world, int32_t slot) {
  KIT_MATRIX34* m = &self(world, slot).m_pActor->m_Matrix;
  const KIT_VECTOR3 at = {m->m[3][0], m->m[3][1], m->m[3][2]};
  KIT_MATRIX34 r;
  kit_matrix34_rotate_x(&r, degrees(ins(world).m_A1));
  kit_matrix34_pre_rotate_y(&r, degrees(ins(world).m_A2));
  kit_matrix34_pre_rotate_z(&r, degrees(ins(world).m_A3));
  *m = r;
  m->m[3][0] = at.x, m->m[3][1] = at.y, m->m[3][2] = at.z;
}

void op_docked(SPACE_WORLD* world, int32_t slot) {
  mission_object_event(&self(world, slot).m_Misn, EVENT_LANDED, slot);
  remove_space_object(world, slot);
}

void op_age(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  o.m_Life = int16_t(o.m_Life - ins(world).m_A1);
}

void op_say(SPACE_WORLD* world, int32_t slot) { say_pilot_line(world, slot, ins(world).m_A1, 1); }

void op_fire_turrets(SPACE_WORLD* world, int32_t slot) {
  const SPACE_OBJECT& o = self(world, slot);
  const int32_t g = rank_row(player_state.m_Rank).m_GunChance;
  if (rand15() % (TURRET_CHANCE_BASE - g) != 0) return;
  if ((o.m_Damage & DAMAGE_GUNS_SILENT) || o.m_Target == -1) return;
  fire_turrets(world, slot);
}

void op_drift_toward(SPACE_WORLD* world, int32_t slot) {
  const int16_t a1 = ins(world).m_A1;
  if (a1 != SUBJECT_TARGET && a1 != SUBJECT_LEADER) return;
  const int32_t s = strategy_subject(world, slot, a1);
  if (s >= 0) drift_toward(world, slot, s, 1.0f);
}

void op_align(SPACE_WORLD* world, int32_t slot) {
  const int16_t a1 = ins(world).m_A1;
  if (a1 != SUBJECT_TARGET && a1 != SUBJECT_LEADER) return;
  const int32_t s = strategy_subject(world, slot, a1);
  if (s >= 0) blend_orientation(world, slot, s, 1.0f);
}

void op_no_contact(SPACE_WORLD* world, int32_t slot) { self(world, slot).m_Bump = 0; }

void op_match_speed(SPACE_WORLD* world, int32_t slot) {
  const int32_t t = strategy_subject(world, slot, SUBJECT_TARGET);
  if (t < 0) return;
  const float lead = lead_distance(world, slot, t, 1.0f);
  approach_speed(world, slot, t, 4.0f, 0, {0.0f, 0.0f, lead});
}

void op_coast(SPACE_WORLD* world, int32_t slot) { coast(world, slot); }

void op_taunt(SPACE_WORLD* world, int32_t slot) {
  const SPACE_OBJECT& o = self(world, slot);
  if (o.m_Target != world->m_PlayerObject || o.m_Clan < TAUNT_CLANS_FROM) return;
  if (rand15() % TAUNT_CHANCE == 0) say_pilot_line(world, slot, TAUNT_CATEGORY, 1);
}

void op_target_leader(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  o.m_Target = o.m_Leader;
  o.m_Leader = -1;
}

void op_random_call_a(SPACE_WORLD* world, int32_t slot) {
  const int32_t r = rand15() & 31;
  if (r < RANDOM_CALLS_A) call_strategy(world, slot, int16_t(RANDOM_FIRST_A + r), 0);
}

void op_random_call_b(SPACE_WORLD* world, int32_t slot) {
  const int32_t r = rand15() & 15;
  if (r < RANDOM_CALLS_B) call_strategy(world, slot, int16_t(RANDOM_FIRST_B + r), 0);
}

void op_fail(SPACE_WORLD* world, int32_t slot) {
  fatal_error("Strategy error - object %s", self(world, slot).m_Id);
}

struct ACTION {
  void (*m_Handler)(SPACE_WORLD*, int32_t);
  bool m_fYields;
};

// Indexed by opcode - 25.
constexpr ACTION ACTIONS[] = {
    {op_player_control, true},   // 25
    {op_view, true},             // 26
    {op_turn, true},             // 27
    {op_save_strategy, false},   // 28
    {op_speed, true},            // 29
    {op_ramp_speed, true},       // 30
    {op_nothing, true},          // 31 wait one frame
    {op_fire_guns, false},       // 32
    {op_face_target, true},      // 33
    {op_pursue, true},           // 34
    {op_face_target_axes, true}, // 35
    {op_flash, true},            // 36
    {op_tumble, true},           // 37
    {op_vanish, true},           // 38
    {op_explode, true},          // 39
    {op_chase_camera, true},     // 40
    {op_orbit_camera, true},     // 41
    {op_set_wait, false},        // 42
    {op_become, true},           // 43
    {op_spawn, false},           // 44
    {op_drift_target, false},    // 45
    {op_drift, false},           // 46
    {op_hatch, true},            // 47
    {op_formation_leader, true}, // 48
    {op_resume_saved, false},    // 49
    {op_sound, false},           // 50
    {op_wait, true},             // 51
    {op_wait_for, true},         // 52
    {op_jump_nav, true},         // 53
    {op_forward, false},         // 54
    {op_target_of, false},       // 55
    {op_destination, false},     // 56
    {op_orient, false},          // 57
    {op_arrive, false},          // 58
    {op_docked, true},           // 59
    {op_approach_planet, true},  // 60
    {op_docked, true},           // 61
    {op_age, false},             // 62
    {op_say, false},             // 63
    {op_fire_turrets, false},    // 64
    {op_drift_toward, false},    // 65
    {op_align, false},           // 66
    {op_no_contact, false},      // 67
    {op_match_speed, false},     // 68
    {op_formation_target, true}, // 69
    {op_coast, false},           // 70
    {op_taunt, false},           // 71
    {op_fire_missile, false},    // 72
    {op_target_leader, false},   // 73
    {op_random_call_a, false},   // 74
    {op_random_call_b, false},   // 75
    {op_fail, false},            // 76
};
static_assert(sizeof ACTIONS / sizeof ACTIONS[0] == LAST_OPCODE - OP_PLAYER_CONTROL + 1);

}  // namespace

void play_strategy_sound(int32_t sound, int32_t volume) {
  if (game_settings.m_GlobalSound && game_settings.m_SpaceSfx) play_sound(&space_sounds, sound, volume, 0, 64, no_pitch_shift());
}

void run_strategy_action_opcodes(SPACE_WORLD* world, int32_t slot) {
  const int16_t op = world->m_Instruction.m_Opcode;
  if (op < OP_PLAYER_CONTROL || op > LAST_OPCODE) return;
  const ACTION& a = ACTIONS[op - OP_PLAYER_CONTROL];
  a.m_Handler(world, slot);
  if (a.m_fYields) world->m_fKeepRunning = 0;
}

void choose_hostile_target(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  if (o.m_Target != -1 || o.m_Loc != 1 || o.m_Clan < 0 || o.m_Clan >= CLAN_COUNT) return;
  int32_t best = 0, choice = -1;
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k) {
    const SPACE_OBJECT& c = world->m_Objects[k];
    if (c.m_Type <= 0 || c.m_Loc != 1 || !object_type_table[c.m_Type].m_fTargetable) continue;
    if (c.m_Clan < 0 || c.m_Clan >= CLAN_COUNT) continue;
    const int32_t relation = world->m_ClanRelations[o.m_Clan][c.m_Clan];
    if (relation > best) {
      best = relation;
      choice = k;
    } else if (relation == best && (rand15() & 3) == 0) {
      choice = k;
    }
  }
  if (best > 0) o.m_Target = int16_t(choice);
}

void pick_random_destination(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = self(world, slot);
  if (o.m_DestNav == o.m_Nav) o.m_DestNav = int16_t(rand15() % NAV_CHOICES);
}
