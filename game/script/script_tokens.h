// The tokens of game-flow scripts. A script is a run of 16-bit little-endian
// words: an opcode word followed by its operand words (signed unless said
// otherwise). 0, TOKEN_STOP and TOKEN_END end a script; every loader appends
// TOKEN_END to a script chunk.
//
// A conditional opcode is followed by its operands, then the block, then
// TOKEN_BLOCK_END. A block that is skipped is scanned word by word, operands
// included: any word 0xEB00-0xEB07 opens a nested block, 0xEAEA closes one.
#pragma once

#include <cstdint>

enum SCRIPT_TOKEN : uint16_t {
  TOKEN_PLAY_MOVIE = 0x0001,          // mode 0-3, movie n
  TOKEN_SET_FLAG = 0x0002,            // flag
  TOKEN_CLEAR_FLAG = 0x0003,          // flag
  TOKEN_CHOICE_SCENE = 0x0004,        // choice id
  TOKEN_ADD_GAMEVAR = 0x000C,         // gamevar a += b
  TOKEN_SUB_GAMEVAR = 0x000D,         // gamevar a -= b
  TOKEN_SET_GAMEVAR = 0x000E,         // gamevar a = b
  TOKEN_SHOW_OBJECT = 0x000F,         // set flag n; its object present
  TOKEN_HIDE_OBJECT = 0x0010,         // clear flag n; its object absent
  TOKEN_ENABLE_OBJECT = 0x0011,       // set flag n; its object clickable
  TOKEN_DISABLE_OBJECT = 0x0012,      // clear flag n; its object not clickable
  TOKEN_BOOTH_MAIN = 0x0014,          // the booth with its menu
  TOKEN_CHANGE_SCENE = 0x0015,        // scene n
  TOKEN_COPY_GAMEVAR = 0x0018,        // gamevar a = gamevar b
  TOKEN_AREA_MAP = 0x0019,            //
  TOKEN_SCENE_FROM_GAMEVAR = 0x001A,  // scene of gamevar a
  TOKEN_TAKE_OFF = 0x001B,            // the script goes on afterwards
  TOKEN_SIDE_MISSION = 0x001C,        // mission script n x 4 in slot 0
  TOKEN_BOOTH_REPAIR = 0x001D,        //
  TOKEN_BOOTH_COMMODITIES = 0x001E,   //
  TOKEN_BOOTH_EQUIPMENT = 0x001F,     //
  TOKEN_ADD_CREDITS = 0x0020,         // n
  TOKEN_SUB_CREDITS = 0x0021,         // n
  TOKEN_STORY_MISSION = 0x0022,       // mission script n x 4 in slot 1
  TOKEN_FIRST_OBJECTIVE = 0x0023,     // gamevar 45 = n (unsigned, 0xFFFF -1)
  TOKEN_SECOND_OBJECTIVE = 0x0024,    // gamevar 46 = n (unsigned, 0xFFFF -1)
  TOKEN_MISSION_NOW = 0x0025,         // mission script n x 4 in slot s, evaluated at once
  TOKEN_HOURLY_EVENT = 0x0026,        // kind
  TOKEN_MINIMUM_RANK = 0x0027,        // n
  TOKEN_BLOCK_END = 0xEAEA,           //
  TOKEN_STOP = 0xEAEB,                //
  TOKEN_END = 0xEAEC,                 // appended by every loader
  TOKEN_IF_EQUAL = 0xEB00,            // gamevar a = b
  TOKEN_IF_DIFFERENT = 0xEB01,        // gamevar a differs from b
  TOKEN_IF_BELOW = 0xEB02,            // gamevar a < b
  TOKEN_IF_ABOVE = 0xEB03,            // gamevar a > b
  TOKEN_IF_FLAG_SET = 0xEB04,         // flag n set
  TOKEN_IF_FLAG_CLEAR = 0xEB05,       // flag n clear
  TOKEN_IF_SAME_GAMEVARS = 0xEB06,    // gamevar a = gamevar b
  TOKEN_IF_OTHER_GAMEVARS = 0xEB07,   // gamevar a differs from gamevar b
};

// The interpreter runs a copy of the script of at most this many words, its
// end token included.
constexpr int32_t SCRIPT_COPY_WORDS = 120;

// A word a skipped block counts as opening a nested block.
constexpr bool opens_block(uint16_t word) { return word >= TOKEN_IF_EQUAL && word <= TOKEN_IF_OTHER_GAMEVARS; }
