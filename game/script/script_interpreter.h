// The inside of the script interpreter: the cursor its handlers read their
// operands through, the opcode table, the block skip and the one accessor
// each for gamevars and flags that operands index.
#pragma once

#include <cstdint>

#include "game/script/script_tokens.h"

// The read position in run_script's copy of a script. The copy ends at its
// end token, which the cursor never passes: reading there gives the end
// token again, so that neither an operand nor a skip reads past the copy.
struct SCRIPT_CURSOR {
  const uint16_t* m_pWords = nullptr;
  int32_t m_Position = 0;
  int32_t m_Last = 0;   // the index of the copy's end token
  uint16_t m_Token = 0;  // the token being run, for messages

  bool at_end() const { return m_Position >= m_Last; }
  uint16_t next_word() { return at_end() ? uint16_t(TOKEN_END) : m_pWords[m_Position++]; }
  // An operand, sign-extended.
  int32_t next_signed() { return int16_t(next_word()); }
};

// A handler reads its operands through the cursor; 0 goes on with the next
// token, anything else ends the script.
using SCRIPT_HANDLER = int32_t (*)(SCRIPT_CURSOR& cursor);

struct SCRIPT_OPCODE {
  uint32_t m_Token;  // 0 ends the table
  SCRIPT_HANDLER m_Handler;
};

constexpr int32_t SCRIPT_OPCODE_COUNT = 40;
// The opcodes in the order they are searched, then the row with id 0.
extern const SCRIPT_OPCODE script_opcode_table[SCRIPT_OPCODE_COUNT + 1];

// The table run_script searches: script_opcode_table, or one of the same
// shape whose screens do not wait for the player (the fuzz targets').
extern const SCRIPT_OPCODE* script_opcodes;

// Passes the words of a block whose condition failed, operands included,
// to its matching end, counting every block-opening word as a nested block.
// At the copy's end token it stops there, so that the script ends.
void skip_block(SCRIPT_CURSOR& cursor);

// Gamevar n, for the token being run; an index outside 0-48 ends the
// program naming the token and the index.
int32_t& script_gamevar(const SCRIPT_CURSOR& cursor, int32_t n);
// Flag n, checked likewise (0-543); returns n.
int32_t script_flag(const SCRIPT_CURSOR& cursor, int32_t n);

// A script's mission number n starts mission script n x 4.
constexpr int32_t MISSION_SCRIPT_STEP = 4;

// The install directory or the CD path made current.
void make_install_current();
void make_cd_current();
