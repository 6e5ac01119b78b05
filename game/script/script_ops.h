// The handlers of the game-flow script opcodes, reached only through
// script_opcode_table. Each reads its operands through the cursor and
// returns 0 to go on, else the script ends.
#pragma once

#include <cstdint>

struct SCRIPT_CURSOR;

// Movies and choice scenes.
int32_t op_play_movie(SCRIPT_CURSOR& c);    // 0x0001 mode, movie n
int32_t op_choice_scene(SCRIPT_CURSOR& c);  // 0x0004 choice id

// Flags, gamevars and credits.
int32_t op_set_flag(SCRIPT_CURSOR& c);       // 0x0002
int32_t op_clear_flag(SCRIPT_CURSOR& c);     // 0x0003
int32_t op_add_gamevar(SCRIPT_CURSOR& c);    // 0x000C
int32_t op_sub_gamevar(SCRIPT_CURSOR& c);    // 0x000D
int32_t op_set_gamevar(SCRIPT_CURSOR& c);    // 0x000E
int32_t op_copy_gamevar(SCRIPT_CURSOR& c);   // 0x0018
int32_t op_add_credits(SCRIPT_CURSOR& c);    // 0x0020
int32_t op_sub_credits(SCRIPT_CURSOR& c);    // 0x0021
int32_t op_first_objective(SCRIPT_CURSOR& c);   // 0x0023
int32_t op_second_objective(SCRIPT_CURSOR& c);  // 0x0024
int32_t op_hourly_event(SCRIPT_CURSOR& c);   // 0x0026
int32_t op_minimum_rank(SCRIPT_CURSOR& c);   // 0x0027

// The scene's objects behind presence and clickable flags.
int32_t op_show_object(SCRIPT_CURSOR& c);     // 0x000F
int32_t op_hide_object(SCRIPT_CURSOR& c);     // 0x0010
int32_t op_enable_object(SCRIPT_CURSOR& c);   // 0x0011
int32_t op_disable_object(SCRIPT_CURSOR& c);  // 0x0012

// Conditional blocks.
int32_t op_if_equal(SCRIPT_CURSOR& c);           // 0xEB00
int32_t op_if_different(SCRIPT_CURSOR& c);       // 0xEB01
int32_t op_if_below(SCRIPT_CURSOR& c);           // 0xEB02
int32_t op_if_above(SCRIPT_CURSOR& c);           // 0xEB03
int32_t op_if_flag_set(SCRIPT_CURSOR& c);        // 0xEB04
int32_t op_if_flag_clear(SCRIPT_CURSOR& c);      // 0xEB05
int32_t op_if_same_gamevars(SCRIPT_CURSOR& c);   // 0xEB06
int32_t op_if_other_gamevars(SCRIPT_CURSOR& c);  // 0xEB07
int32_t op_block_end(SCRIPT_CURSOR& c);          // 0xEAEA
int32_t op_end_script(SCRIPT_CURSOR& c);         // 0xEAEB, 0xEAEC

// Scenes, screens, missions and take-off.
int32_t op_change_scene(SCRIPT_CURSOR& c);         // 0x0015
int32_t op_scene_from_gamevar(SCRIPT_CURSOR& c);   // 0x001A
int32_t op_booth_main(SCRIPT_CURSOR& c);           // 0x0014
int32_t op_booth_repair(SCRIPT_CURSOR& c);         // 0x001D
int32_t op_booth_commodities(SCRIPT_CURSOR& c);    // 0x001E
int32_t op_booth_equipment(SCRIPT_CURSOR& c);      // 0x001F
int32_t op_area_map(SCRIPT_CURSOR& c);             // 0x0019
int32_t op_take_off(SCRIPT_CURSOR& c);             // 0x001B
int32_t op_side_mission(SCRIPT_CURSOR& c);         // 0x001C
int32_t op_story_mission(SCRIPT_CURSOR& c);        // 0x0022
int32_t op_mission_now(SCRIPT_CURSOR& c);          // 0x0025
