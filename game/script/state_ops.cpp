// Handlers that test and change the story state: flags, gamevars, credits,
// the conditional blocks, the scene objects gated by flags, objectives,
// hourly events, the minimum rank, scene changes, missions and take-off.
#include "engine/core/wrapping.h"
#include "game/flow/game_thread.h"
#include "game/flow/take_off.h"
#include "game/flow/timed_events.h"
#include "game/scenes/scene_objects.h"
#include "game/script/mission_script.h"
#include "game/script/script_interpreter.h"
#include "game/script/script_ops.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"

namespace {

constexpr int32_t GAMEVAR_FIRST_OBJECTIVE = 45;
constexpr int32_t GAMEVAR_SECOND_OBJECTIVE = 46;
constexpr int32_t SIDE_MISSION_SLOT = 0;

// The operand is sign-extended, so a word of 0x8000 or more becomes negative and fails the range
// check.
int32_t flag_operand(SCRIPT_CURSOR& c) { return script_flag(c, c.next_signed()); }
// Gives the gamevar itself, not a copy, so that a handler can assign through it.
int32_t& gamevar_operand(SCRIPT_CURSOR& c) { return script_gamevar(c, c.next_signed()); }

// The block runs when the condition holds, else it is skipped.
int32_t block_if(SCRIPT_CURSOR& c, bool holds) {
  // The condition's operands must all be read by now, because the skip starts at the cursor. A
  // block that runs needs no setup: its tokens are dispatched like any others and op_block_end
  // passes its end.
  if (!holds) skip_block(c);
  return 0;
}

// The first object of the scene whose presence (or clickable) flag is n.
SCENE_OBJECT* object_gated_by(int16_t SCENE_OBJECT::*gate, int32_t n) {
  for (SCENE_OBJECT* o = scene_list; o; o = o->m_pNext)
    if (o->*gate == n) return o;
  return nullptr;
}

// The flag changes even when no object of the current scene is gated by it. When one is, its field
// is changed too, so the loaded scene agrees with the flag without a reload.
int32_t gate_object(SCRIPT_CURSOR& c, int16_t SCENE_OBJECT::*gate, int16_t SCENE_OBJECT::*field, int16_t value) {
  const int32_t n = flag_operand(c);
  set_gameflow_flag(n, value != 0);
  if (SCENE_OBJECT* o = object_gated_by(gate, n)) o->*field = value;
  return 0;
}

// Credits and gamevars come from saved games: their sums wrap.
void change_credits(int32_t delta) {
  // The sum is taken in 64 bits, where it cannot overflow, and then wrapped. There is no floor at
  // 0: 100 credits less 300 leave -200.
  player_state.m_Credits = ves::wrap32(int64_t{player_state.m_Credits} + delta);
  // Without this the change would be lost, since run_script ends by copying gamevar 7 over the
  // credits.
  gamevars[GAMEVAR_CREDITS] = player_state.m_Credits;
}

// An objective text index, 0xFFFF none.
int32_t objective_operand(SCRIPT_CURSOR& c) {
  // Read unsigned, unlike other operands: 0x8000 is 32768 here, and only 0xFFFF turns negative.
  const uint16_t n = c.next_word();
  return n == 0xFFFF ? -1 : n;
}

int32_t start_mission(SCRIPT_CURSOR& c, int32_t slot) {
  const int32_t n = c.next_signed();
  make_install_current();
  // Mission number 3 starts mission script 12. The scene stays loaded and the script goes on,
  // whereas op_mission_now frees the scene and requests a reload.
  run_mission_script(n * MISSION_SCRIPT_STEP, slot, 0);
  make_cd_current();
  return 0;
}

}  // namespace

int32_t op_set_flag(SCRIPT_CURSOR& c) {
  set_gameflow_flag(flag_operand(c), 1);
  return 0;
}

int32_t op_clear_flag(SCRIPT_CURSOR& c) {
  set_gameflow_flag(flag_operand(c), 0);
  return 0;
}

int32_t op_add_gamevar(SCRIPT_CURSOR& c) {
  // The target is read first, as its operand comes first in the script; the amount follows.
  int32_t& a = gamevar_operand(c);
  a = ves::wrap32(int64_t{a} + c.next_signed());
  return 0;
}

int32_t op_sub_gamevar(SCRIPT_CURSOR& c) {
  int32_t& a = gamevar_operand(c);
  a = ves::wrap32(int64_t{a} - c.next_signed());
  return 0;
}

int32_t op_set_gamevar(SCRIPT_CURSOR& c) {
  int32_t& a = gamevar_operand(c);
  a = c.next_signed();
  return 0;
}

int32_t op_copy_gamevar(SCRIPT_CURSOR& c) {
  int32_t& a = gamevar_operand(c);
  // The second operand is an index as well, so both are range-checked before the value is copied.
  a = gamevar_operand(c);
  return 0;
}

int32_t op_add_credits(SCRIPT_CURSOR& c) {
  change_credits(c.next_signed());
  return 0;
}

int32_t op_sub_credits(SCRIPT_CURSOR& c) {
  // Negating cannot overflow: the operand has 16 bits, so the extreme case is -32768 giving 32768.
  change_credits(-c.next_signed());
  return 0;
}

int32_t op_first_objective(SCRIPT_CURSOR& c) {
  gamevars[GAMEVAR_FIRST_OBJECTIVE] = objective_operand(c);
  return 0;
}

int32_t op_second_objective(SCRIPT_CURSOR& c) {
  // count_active_missions reads this gamevar: anything but -1 counts as a story mission, so 0xFFFF
  // takes that objective out of the count.
  gamevars[GAMEVAR_SECOND_OBJECTIVE] = objective_operand(c);
  return 0;
}

int32_t op_hourly_event(SCRIPT_CURSOR& c) {
  fire_hourly_event(c.next_signed());
  return 0;
}

int32_t op_minimum_rank(SCRIPT_CURSOR& c) {
  // Sets only the lower limit; m_Rank itself is not raised here.
  player_state.m_MinimumRank = c.next_signed();
  return 0;
}

int32_t op_show_object(SCRIPT_CURSOR& c) {
  return gate_object(c, &SCENE_OBJECT::m_PresenceFlag, &SCENE_OBJECT::m_Kind, OBJECT_DRAWN);
}

int32_t op_hide_object(SCRIPT_CURSOR& c) {
  return gate_object(c, &SCENE_OBJECT::m_PresenceFlag, &SCENE_OBJECT::m_Kind, OBJECT_ABSENT);
}

int32_t op_enable_object(SCRIPT_CURSOR& c) {
  return gate_object(c, &SCENE_OBJECT::m_ClickableFlag, &SCENE_OBJECT::m_Clickable, 1);
}

int32_t op_disable_object(SCRIPT_CURSOR& c) {
  return gate_object(c, &SCENE_OBJECT::m_ClickableFlag, &SCENE_OBJECT::m_Clickable, 0);
}

int32_t op_if_equal(SCRIPT_CURSOR& c) {
  // Read in its own statement because C++ does not fix which side of == is evaluated first, and
  // the gamevar index must leave the cursor before the value. The other comparisons do the same.
  const int32_t a = gamevar_operand(c);
  return block_if(c, a == c.next_signed());
}

int32_t op_if_different(SCRIPT_CURSOR& c) {
  const int32_t a = gamevar_operand(c);
  return block_if(c, a != c.next_signed());
}

int32_t op_if_below(SCRIPT_CURSOR& c) {
  const int32_t a = gamevar_operand(c);
  return block_if(c, a < c.next_signed());
}

int32_t op_if_above(SCRIPT_CURSOR& c) {
  const int32_t a = gamevar_operand(c);
  return block_if(c, a > c.next_signed());
}

// The test gives the bit in place, for example 0x0020 for flag 5, so it is compared with 0 and not
// with 1.
int32_t op_if_flag_set(SCRIPT_CURSOR& c) { return block_if(c, test_gameflow_flag(flag_operand(c)) != 0); }

int32_t op_if_flag_clear(SCRIPT_CURSOR& c) { return block_if(c, test_gameflow_flag(flag_operand(c)) == 0); }

int32_t op_if_same_gamevars(SCRIPT_CURSOR& c) {
  const int32_t a = gamevar_operand(c);
  return block_if(c, a == gamevar_operand(c));
}

int32_t op_if_other_gamevars(SCRIPT_CURSOR& c) {
  const int32_t a = gamevar_operand(c);
  return block_if(c, a != gamevar_operand(c));
}

// Reached when a block has run to its end; skipped blocks have their end word consumed by
// skip_block.
int32_t op_block_end(SCRIPT_CURSOR&) { return 0; }

// Any result but 0 stops run_script's loop, which then still copies the credits back.
int32_t op_end_script(SCRIPT_CURSOR&) { return 1; }

int32_t op_change_scene(SCRIPT_CURSOR& c) {
  // Only records the wish: the rest of the script still runs, and a later scene change in it
  // replaces this one.
  gamevars[GAMEVAR_SCENE] = c.next_signed();
  scene_reload_flag = 1;
  return 0;
}

int32_t op_scene_from_gamevar(SCRIPT_CURSOR& c) {
  make_cd_current();
  // The operand names a gamevar whose value is the scene: if gamevar 20 holds 3, scene 3 is
  // chosen.
  gamevars[GAMEVAR_SCENE] = gamevar_operand(c);
  scene_reload_flag = 1;
  return 0;
}

int32_t op_take_off(SCRIPT_CURSOR&) {
  take_off();
  return 0;
}

int32_t op_side_mission(SCRIPT_CURSOR& c) { return start_mission(c, SIDE_MISSION_SLOT); }

int32_t op_story_mission(SCRIPT_CURSOR& c) { return start_mission(c, STORY_MISSION_SLOT); }
