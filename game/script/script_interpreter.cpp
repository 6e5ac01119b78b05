// run_script: the copy, the dispatcher and the opcode table.
#include "game/script/script_interpreter.h"

#include "engine/core/directories.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/data/byte_order.h"
#include "game/script/script.h"
#include "game/script/script_ops.h"
#include "game/state/game_state.h"

namespace {

constexpr int32_t GAMEVAR_VID_TRANS = 28;  // the `vid trans` option, refreshed before every script

}  // namespace

// In the order the interpreter searches them.
const SCRIPT_OPCODE script_opcode_table[SCRIPT_OPCODE_COUNT + 1] = {
    {TOKEN_PLAY_MOVIE, op_play_movie},
    {TOKEN_SET_FLAG, op_set_flag},
    {TOKEN_CLEAR_FLAG, op_clear_flag},
    {TOKEN_IF_FLAG_SET, op_if_flag_set},
    {TOKEN_IF_FLAG_CLEAR, op_if_flag_clear},
    {TOKEN_IF_EQUAL, op_if_equal},
    {TOKEN_IF_SAME_GAMEVARS, op_if_same_gamevars},
    {TOKEN_IF_DIFFERENT, op_if_different},
    {TOKEN_IF_OTHER_GAMEVARS, op_if_other_gamevars},
    {TOKEN_IF_BELOW, op_if_below},
    {TOKEN_IF_ABOVE, op_if_above},
    {TOKEN_BLOCK_END, op_block_end},
    {TOKEN_ADD_GAMEVAR, op_add_gamevar},
    {TOKEN_SUB_GAMEVAR, op_sub_gamevar},
    {TOKEN_ADD_CREDITS, op_add_credits},
    {TOKEN_SUB_CREDITS, op_sub_credits},
    {TOKEN_SET_GAMEVAR, op_set_gamevar},
    {TOKEN_COPY_GAMEVAR, op_copy_gamevar},
    {TOKEN_ENABLE_OBJECT, op_enable_object},
    {TOKEN_DISABLE_OBJECT, op_disable_object},
    {TOKEN_SHOW_OBJECT, op_show_object},
    {TOKEN_HIDE_OBJECT, op_hide_object},
    {TOKEN_CHOICE_SCENE, op_choice_scene},
    {TOKEN_BOOTH_MAIN, op_booth_main},
    {TOKEN_BOOTH_REPAIR, op_booth_repair},
    {TOKEN_BOOTH_COMMODITIES, op_booth_commodities},
    {TOKEN_BOOTH_EQUIPMENT, op_booth_equipment},
    {TOKEN_CHANGE_SCENE, op_change_scene},
    {TOKEN_AREA_MAP, op_area_map},
    {TOKEN_SCENE_FROM_GAMEVAR, op_scene_from_gamevar},
    {TOKEN_TAKE_OFF, op_take_off},
    {TOKEN_STORY_MISSION, op_story_mission},
    {TOKEN_SIDE_MISSION, op_side_mission},
    {TOKEN_FIRST_OBJECTIVE, op_first_objective},
    {TOKEN_SECOND_OBJECTIVE, op_second_objective},
    {TOKEN_MISSION_NOW, op_mission_now},
    {TOKEN_HOURLY_EVENT, op_hourly_event},
    {TOKEN_MINIMUM_RANK, op_minimum_rank},
    {TOKEN_STOP, op_end_script},
    {TOKEN_END, op_end_script},
    {0, nullptr},
};

// run_script follows this pointer for each token, so a table put here must also close with a row
// of token 0, or the search runs past its end.
const SCRIPT_OPCODE* script_opcodes = script_opcode_table;

int32_t run_script(const uint8_t* script) {
  // Conditions test the credits through gamevar 7, so it is filled before the first token. The
  // value left there is written back at the end, so a handler that changes m_Credits directly must
  // update gamevar 7 as well, as change_credits does.
  gamevars[GAMEVAR_CREDITS] = player_state.m_Credits;
  gamevars[GAMEVAR_VID_TRANS] = game_settings.m_VidTrans;
  uint16_t copy[SCRIPT_COPY_WORDS];
  int32_t n = 0;
  // Copying stops at the first word equal to the end token, even if it stands in an operand's
  // place.
  do {
    // A script must end within the copy, which it would overrun otherwise.
    if (n == SCRIPT_COPY_WORDS) fatal_error("Script without its end token in %d words", SCRIPT_COPY_WORDS);
    copy[n] = ves::read_le16(script + 2 * n);
  } while (copy[n++] != TOKEN_END);
  // n counts the end token too: the words 0x0002 0x0005 0xEAEC give n = 3 and an end index of 2.
  SCRIPT_CURSOR cursor{copy, 0, n - 1, 0};
  for (;;) {
    const uint16_t token = cursor.next_word();
    // 0 must be caught before the search, since the table's closing row has the same id and would
    // count as not found.
    if (token == 0) break;
    const SCRIPT_OPCODE* row = script_opcodes;
    while (row->m_Token != 0 && row->m_Token != token) ++row;
    if (row->m_Token == 0) fatal_error("Token Not Found");
    cursor.m_Token = token;
    if (row->m_Handler(cursor) != 0) break;
  }
  player_state.m_Credits = gamevars[GAMEVAR_CREDITS];
  return player_state.m_Credits;
}

void skip_block(SCRIPT_CURSOR& cursor) {
  // The cursor already stands past the failed condition's operands, inside one open block. With
  // 0xEB04 0x0005 0xEAEA 0xEAEA ahead, the depth goes 1, 2, 1, 0 and the cursor stops after the
  // second 0xEAEA.
  int32_t depth = 1;
  while (!cursor.at_end()) {
    const uint16_t word = cursor.next_word();
    if (opens_block(word))
      ++depth;
    else if (word == TOKEN_BLOCK_END && --depth == 0)
      return;
  }
}

int32_t& script_gamevar(const SCRIPT_CURSOR& cursor, int32_t n) {
  // The index comes from data; the array has 49 entries.
  if (n < 0 || n >= GAMEVAR_COUNT) fatal_error("Script token 0x%04X: gamevar %d out of range", cursor.m_Token, n);
  return gamevars[n];
}

int32_t script_flag(const SCRIPT_CURSOR& cursor, int32_t n) {
  if (n < 0 || n >= GAMEFLOW_FLAG_COUNT) fatal_error("Script token 0x%04X: flag %d out of range", cursor.m_Token, n);
  return n;
}

// Mission starts, the area map and the booths call this before their work and make_cd_current
// after it, so the script goes on with the CD path current.
void make_install_current() { change_dir(game_settings.install_path.c_str()); }

void make_cd_current() { change_dir(game_settings.cd_path.c_str()); }
