// The scheduler, the flow opcodes and the tests of the strategy programs.
#include "space/ai/strategies.h"

#include <cstdio>

#include "engine/core/fatal_error.h"
#include "engine/core/random.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/ai/strategy_opcodes.h"
#include "space/local/local_space.h"
#include "space/motion/motion.h"
#include "space/speech/pilots.h"
#include "space/world/object_geometry.h"
#include "space/world/space_world.h"

namespace {

constexpr int16_t ANGER_MAX = 100;
constexpr int32_t AT_WAR = 15;
constexpr int16_t CLAN_POLICE = 3;
constexpr int32_t EVENT_ANGERED = 11;
constexpr int32_t ENCOUNTER_SHIP_LIMIT = 10;
constexpr int32_t CONTRABAND_ABOVE = 29;
constexpr int32_t POLICE_SCAN_MASK = 0xFFF;
constexpr int16_t CATEGORY_CLEAN = 5;
constexpr int16_t CATEGORY_CONTRABAND = 7;
constexpr int16_t UNTARGETING_TYPES[2] = {134, 135};
constexpr float HULL_FACTOR = 1.1f;

// A carrier's launch: the types 11-14, 15 and 16 and what they launch.
struct CARRIER_ROW {
  int16_t m_First, m_Last;  // carrier types
  int16_t m_Type, m_Types;  // type + random mod types
  int16_t m_Clan;
  int16_t m_Pilot, m_Pilots;
  bool m_fPoliceWar;  // the police turn on the player
};
constexpr CARRIER_ROW CARRIERS[] = {
    {11, 14, 112, 3, 3, 48, 10, true},
    {15, 15, 97, 2, 6, 92, 10, false},
    {16, 16, 102, 2, 7, 72, 10, false},
};

int16_t default_strategy(const SPACE_OBJECT& o) { return object_type_table[o.m_Type].m_Strategy; }

bool condition_holds(const SPACE_OBJECT& o, int16_t condition) {
  switch (condition) {
    case CONDITION_ALWAYS: return true;
    case CONDITION_SET: return o.m_TestResult != 0;
    case CONDITION_CLEAR: return o.m_TestResult == 0;
    default: return false;
  }
}

void push_level(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  // An eleventh level would write past the return stacks.
  if (o.m_Level < 0 || o.m_Level >= STRATEGY_STACK_DEPTH) strategy_error(world, slot, "the call stack is full");
  o.m_ReturnStrats[o.m_Level] = o.m_Strat;
  o.m_ReturnStages[o.m_Level] = o.m_Stage;
  ++o.m_Level;
}

// Pops a level; a pop at level 0 would read before the return stacks.
void pop_level(SPACE_WORLD* world, int32_t slot, const char* fault) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Level <= 0 || o.m_Level > STRATEGY_STACK_DEPTH) strategy_error(world, slot, fault);
  --o.m_Level;
}

void op_loop(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int16_t level = o.m_Level;
  push_level(world, slot);
  o.m_LoopCounts[level] = world->m_Instruction.m_A1;
}

void op_loop_end(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  pop_level(world, slot, "a loop end at level 0");
  int16_t& count = o.m_LoopCounts[o.m_Level];
  if (count != 0) {
    count = int16_t(count - 1);
    if (count == 0) return;
  }
  o.m_Strat = o.m_ReturnStrats[o.m_Level];
  o.m_Stage = o.m_ReturnStages[o.m_Level];
  ++o.m_Level;
}

void op_goto(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const STRATEGY_INSTRUCTION& i = world->m_Instruction;
  if (!condition_holds(o, i.m_A1)) return;
  o.m_Stage = 0;
  if (i.m_A2 == GOTO_DEFAULT)
    o.m_Strat = default_strategy(o);
  else if (i.m_A2 == GOTO_SAVED)
    o.m_Strat = o.m_SavedStrat;
  else if (i.m_A2 == GOTO_SAVED2)
    o.m_Strat = o.m_SavedStrat2;
  else
    o.m_Strat = i.m_A2, o.m_Stage = i.m_A3;
  o.m_Level = 0;
}

void op_call(SPACE_WORLD* world, int32_t slot) {
  const STRATEGY_INSTRUCTION& i = world->m_Instruction;
  if (condition_holds(world->m_Objects[slot], i.m_A1)) call_strategy(world, slot, i.m_A2, i.m_A3);
}

void op_return(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (!condition_holds(o, world->m_Instruction.m_A1)) return;
  const int16_t even = int16_t(default_strategy(o) & ~1);
  if (o.m_Level > 0) {
    pop_level(world, slot, "a return at level 0");
    o.m_Strat = o.m_ReturnStrats[o.m_Level];
    o.m_Stage = o.m_ReturnStages[o.m_Level];
    const bool odd = (o.m_Strat & 1) != 0;
    if (o.m_Loc == 1 && odd)
      set_strategy(world, slot, even);
    else if (o.m_Loc == 0 && !odd)
      set_strategy(world, slot, int16_t(even + 1));
    return;
  }
  if (slot == world->m_WingmanObject)
    set_strategy(world, slot, int16_t(o.m_Loc ? STRAT_WINGMAN : STRAT_WINGMAN + 1));
  else
    set_strategy(world, slot, int16_t(o.m_Loc ? even : even + 1));
}

void op_jump(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const STRATEGY_INSTRUCTION& i = world->m_Instruction;
  if (!condition_holds(o, i.m_A1)) return;
  o.m_Stage = i.m_A2 == JUMP_RESTART ? int16_t(0) : int16_t(o.m_Stage + i.m_A2);
}

using HANDLER = void (*)(SPACE_WORLD*, int32_t);

void op_yield(SPACE_WORLD* world, int32_t) { world->m_fKeepRunning = 0; }

constexpr HANDLER FLOW_HANDLERS[] = {op_yield, op_loop, op_loop_end, op_goto, op_call, op_return, op_jump};

// Tests.

void set_result(SPACE_OBJECT& o, bool value) { o.m_TestResult = value ? 1 : 0; }

// Tests 7-9: a field of the subject (self, leader or TARGET).
void test_subject_field(SPACE_WORLD* world, int32_t slot, int16_t SPACE_OBJECT::*field) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int16_t code = world->m_Instruction.m_A1;
  if (code != SUBJECT_SELF && code != SUBJECT_LEADER && code != SUBJECT_TARGET) return;
  const int32_t s = strategy_subject(world, slot, code);
  set_result(o, s >= 0 && world->m_Objects[s].*field != -1);
}

void test_foe(SPACE_WORLD* world, int32_t slot) { test_subject_field(world, slot, &SPACE_OBJECT::m_Foe); }
void test_target(SPACE_WORLD* world, int32_t slot) { test_subject_field(world, slot, &SPACE_OBJECT::m_Target); }
void test_leader(SPACE_WORLD* world, int32_t slot) { test_subject_field(world, slot, &SPACE_OBJECT::m_Leader); }
void test_nothing(SPACE_WORLD*, int32_t) {}

void test_alive(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  set_result(o, o.m_Life > 0);
}

void test_chance(SPACE_WORLD* world, int32_t slot) {
  const int16_t n = world->m_Instruction.m_A1;
  // The loader refuses n below 1; a division by it would trap.
  set_result(world->m_Objects[slot], n >= 1 && rand15() % n == 0);
}

// The subject of tests 13 and 16 and of ops 65 and 66: TARGET or leader.
int32_t near_subject(SPACE_WORLD* world, int32_t slot, int16_t code) {
  if (code != SUBJECT_TARGET && code != SUBJECT_LEADER) return SUBJECT_UNKNOWN;
  return strategy_subject(world, slot, code);
}

void test_near(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const STRATEGY_INSTRUCTION& i = world->m_Instruction;
  const int32_t s = near_subject(world, slot, i.m_A1);
  if (s == SUBJECT_UNKNOWN) return;
  if (s < 0) return set_result(o, true);
  int32_t limit = i.m_A3;
  const KIT_ACTOR* actor = world->m_Objects[s].m_pActor;
  if (i.m_A2 == NEAR_PLUS_RADIUS && actor && actor->m_pModel)
    limit = int32_t(float(limit) + HULL_FACTOR * actor->m_pModel->m_Radius);
  set_result(o, object_distance(world, slot, s) < float(limit));
}

void test_near_point(SPACE_WORLD* world, int32_t slot, int32_t other) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const STRATEGY_INSTRUCTION& i = world->m_Instruction;
  // Without the object there is no point to measure to.
  if (!is_object(other)) return set_result(o, false);
  const KIT_VECTOR3 p = mount_point_to_world(world, other, {0.0f, float(i.m_A1), float(i.m_A2)});
  const float* at = o.m_pPosition;
  const float dx = at[0] - p.x, dy = at[1] - p.y, dz = at[2] - p.z;
  set_result(o, std::sqrt(dx * dx + dy * dy + dz * dz) < float(i.m_A3));
}

void test_near_leader_point(SPACE_WORLD* world, int32_t slot) {
  test_near_point(world, slot, world->m_Objects[slot].m_Leader);
}
void test_near_target_point(SPACE_WORLD* world, int32_t slot) {
  test_near_point(world, slot, world->m_Objects[slot].m_Target);
}

void test_same_nav(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int32_t s = near_subject(world, slot, world->m_Instruction.m_A1);
  if (s == SUBJECT_UNKNOWN) return;
  set_result(o, s >= 0 && world->m_Objects[s].m_Nav == o.m_Nav);
}

void test_waiting(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Wait = int16_t(o.m_Wait - 1);
  set_result(o, o.m_Wait > 0);
}

void test_player(SPACE_WORLD* world, int32_t slot) { set_result(world->m_Objects[slot], slot == world->m_PlayerObject); }

void test_type(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  set_result(o, o.m_Type == world->m_Instruction.m_A1);
}

void test_signal(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const bool match = o.m_Signal == world->m_Instruction.m_A1;
  if (match) o.m_Signal = -1;
  set_result(o, match);
}

void test_hostiles(SPACE_WORLD* world, int32_t slot) { set_result(world->m_Objects[slot], world->m_HostileCount != 0); }
void test_set(SPACE_WORLD* world, int32_t slot) { world->m_Objects[slot].m_TestResult = world->m_Instruction.m_A1; }

constexpr HANDLER TEST_HANDLERS[] = {
    test_foe,     test_target,         test_leader,   test_nothing, test_alive,    test_chance,
    test_near,    test_near_leader_point, test_near_target_point, test_same_nav, test_waiting,
    test_player,  test_type,           test_signal,   test_hostiles, test_set,
};
static_assert(sizeof TEST_HANDLERS / sizeof TEST_HANDLERS[0] == FIRST_ACTION_OPCODE - FIRST_TEST_OPCODE);

// Scheduler steps.

void check_target(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Type != UNTARGETING_TYPES[0] && o.m_Type != UNTARGETING_TYPES[1] && o.m_Loc == 1 && o.m_Target != -1) {
    const bool bad = !is_object(o.m_Target) || !object_type_table[world->m_Objects[o.m_Target].m_Type].m_fTargetable ||
                     world->m_Objects[o.m_Target].m_Nav != player_state.m_CurrentSystem;
    if (bad) o.m_Target = -1;
  }
  if (o.m_Target == slot) o.m_Target = -1;
}

void launch_from(SPACE_WORLD* world, int32_t slot, const CARRIER_ROW& row) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int16_t pilot = int16_t(row.m_Pilot + rand15() % row.m_Pilots);
  const int16_t type = int16_t(row.m_Type + rand15() % row.m_Types);
  launch_from_carrier(world, slot, type, row.m_Clan, pilot);
  o.m_Anger = 0;
  if (row.m_fPoliceWar) world->m_ClanRelations[CLAN_POLICE][CLAN_PLAYER] = AT_WAR;
}

void step_anger(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Anger <= 0) return;
  o.m_Anger = int16_t(o.m_Anger - pilot_anger_decay(o.m_Pilot));
  if (o.m_Anger <= 0) {
    o.m_Foe = -1;
    o.m_Anger = 0;
  }
  if (slot == world->m_HoldObject && o.m_Aggressor == world->m_PlayerObject) {
    o.m_Foe = -1;
    o.m_Anger = 0;
  }
  if (o.m_Anger <= ANGER_MAX) return;
  o.m_Anger = ANGER_MAX;
  // A base keeps screen coordinates in its aggressor word: no object.
  if (!is_object(o.m_Aggressor)) return;
  const SPACE_OBJECT& a = world->m_Objects[o.m_Aggressor];
  if (a.m_Type == 0 || (o.m_Clan != CLAN_PLAYER && a.m_Clan == o.m_Clan)) return;
  o.m_Foe = o.m_Aggressor;
  mission_object_event(&o.m_Misn, EVENT_ANGERED, slot);
  if (world->m_fNoEncounters) return;
  const bool lawful = o.m_Clan == CLAN_NEUTRAL || o.m_Clan == CLAN_POLICE;
  if (lawful && a.m_Clan != CLAN_NEUTRAL && a.m_Clan != CLAN_POLICE && o.m_Aggressor != world->m_HoldObject &&
      a.m_Clan >= 0 && a.m_Clan < CLAN_COUNT)
    world->m_ClanRelations[CLAN_POLICE][a.m_Clan] = AT_WAR;
  if (a.m_Clan != CLAN_PLAYER || world->m_EncounterCount >= ENCOUNTER_SHIP_LIMIT) return;
  for (const CARRIER_ROW& row : CARRIERS)
    if (o.m_Type >= row.m_First && o.m_Type <= row.m_Last) launch_from(world, slot, row);
}

void police_scan(SPACE_WORLD* world, int32_t slot) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Clan != CLAN_POLICE || world->m_HoldObject == -1 || !world->m_Objects[world->m_HoldObject].m_Loc) return;
  if (world->m_ClanRelations[CLAN_POLICE][CLAN_PLAYER] == AT_WAR || (rand15() & POLICE_SCAN_MASK) != 0) return;
  bool contraband = false;
  const int32_t used = std::clamp(player_state.m_CargoSlotsUsed, 0, CARGO_SLOT_COUNT);
  for (int32_t k = 0; k < used; ++k)
    if (player_state.m_CargoCommodity[k] > CONTRABAND_ABOVE) contraband = true;
  if (contraband) {
    world->m_ClanRelations[CLAN_POLICE][CLAN_PLAYER] = AT_WAR;
    world->m_ClanRelations[CLAN_PLAYER][CLAN_POLICE] = AT_WAR;
  }
  say_pilot_line(world, slot, contraband ? CATEGORY_CONTRABAND : CATEGORY_CLEAN, 1);
}

void keep_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  check_target(world, slot);
  if (o.m_Life != 0 && o.m_Loc == 1) o.m_Life = int16_t(o.m_Life - 1);
  if (o.m_SignalTime != 0) {
    o.m_SignalTime = int16_t(o.m_SignalTime - 1);
    if (o.m_SignalTime == 0) o.m_Signal = -1;
  }
  step_anger(world, slot);
  police_scan(world, slot);
  o.m_Bump = 1;
}

void run_program(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  for (int32_t runs = 0; world->m_fKeepRunning; ++runs) {
    if (o.m_Strat < 0 || o.m_Strat >= STRATEGY_COUNT) strategy_error(world, slot, "a strategy outside 0-173");
    if (o.m_Stage < 0 || o.m_Stage >= world->m_StrategyLengths[o.m_Strat])
      strategy_error(world, slot, "a stage past the program's end");
    // A program that never yields would hold the frame for ever.
    if (runs == STRATEGY_RUN_LIMIT) strategy_error(world, slot, "65536 instructions without a yield");
    world->m_Instruction = world->m_Strategies[o.m_Strat][o.m_Stage];
    ++o.m_Stage;
    const int16_t op = world->m_Instruction.m_Opcode;
    if (op < 0) continue;
    if (op < FIRST_TEST_OPCODE)
      run_strategy_flow_opcodes(world, slot);
    else if (op < FIRST_ACTION_OPCODE)
      run_strategy_test_opcodes(world, slot);
    else
      run_strategy_action_opcodes(world, slot);
  }
}

}  // namespace

int32_t strategy_subject(const SPACE_WORLD* world, int32_t slot, int16_t code) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  int32_t s = 0;
  switch (code) {
    case SUBJECT_SELF: return slot;
    case SUBJECT_LEADER: s = o.m_Leader; break;
    case SUBJECT_TARGET: s = o.m_Target; break;
    // A base's foe word holds a screen x: no object.
    case SUBJECT_FOE: s = o.m_Foe; break;
    default: return SUBJECT_UNKNOWN;
  }
  return is_object(s) ? s : -1;
}

void strategy_error(SPACE_WORLD* world, int32_t slot, const char* fault) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  std::printf("Strategy %d stage %d of object %d: %s\n", o.m_Strat, o.m_Stage, slot, fault);
  std::fflush(stdout);
  fatal_error("Strategy error - object %s", o.m_Id);
}

void copy_clan_relations(SPACE_WORLD* world) {
  for (int32_t a = 0; a < CLAN_COUNT; ++a)
    for (int32_t b = 0; b < CLAN_COUNT; ++b) world->m_ClanRelations[a][b] = clan_relation_table[a][b];
}

void set_strategy(SPACE_WORLD* world, int32_t slot, int16_t strategy) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Strat = strategy;
  o.m_Stage = 0;
  o.m_Level = 0;
}

void call_strategy(SPACE_WORLD* world, int32_t slot, int16_t strategy, int16_t stage) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  push_level(world, slot);
  o.m_Strat = strategy;
  o.m_Stage = stage;
}

void run_strategy_flow_opcodes(SPACE_WORLD* world, int32_t slot) {
  const int16_t op = world->m_Instruction.m_Opcode;
  if (op >= 0 && op < FIRST_TEST_OPCODE) FLOW_HANDLERS[op](world, slot);
}

void run_strategy_test_opcodes(SPACE_WORLD* world, int32_t slot) {
  const int16_t op = world->m_Instruction.m_Opcode;
  if (op >= FIRST_TEST_OPCODE && op < FIRST_ACTION_OPCODE) TEST_HANDLERS[op - FIRST_TEST_OPCODE](world, slot);
}

void run_strategies(SPACE_WORLD* world) {
  for (int32_t slot = SPACE_OBJECT_COUNT - 1; slot >= 0; --slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    if (o.m_Type == 0) continue;
    keep_object(world, slot);
    world->m_fKeepRunning = 1;
    if (o.m_Loc == 0 && (slot & 3) != (world->m_FrameCount & 3)) world->m_fKeepRunning = 0;
    run_program(world, slot);
    move_space_object(world, slot);
  }
}
