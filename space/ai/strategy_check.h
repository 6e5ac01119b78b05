// The faults a strategy program may not hold: those that would make the
// scheduler index past a table (a strategy number, a stage, a relative jump,
// a view, a speech category), test 12's chance below 1, and a last
// instruction that can let the program run past its end. The loader refuses
// them and the strategy assembler names them.
#pragma once

#include <cstdint>

#include "space/world/space_world.h"

enum class STRATEGY_FAULT : uint8_t {
  NONE,
  STRATEGY_NUMBER,  // goto, call or op 28 outside 0-173
  STAGE_PAST_END,   // goto or call past the named program's end
  JUMP_OUTSIDE,     // a relative jump leaving its program
  CHANCE_BELOW_1,   // test 12 with n below 1
  VIEW,             // op 26 outside 0-10
  SPEECH_CATEGORY,  // op 63 outside 0-11
  FALLS_THROUGH,    // the last instruction can continue past the end
};

// The fault's words, "" for NONE.
const char* strategy_fault_text(STRATEGY_FAULT fault);

// The fault of one instruction at stage of a program of length
// instructions; lengths holds every program's length (STRATEGY_COUNT).
STRATEGY_FAULT strategy_instruction_fault(const STRATEGY_INSTRUCTION& instruction, int32_t stage, int32_t length,
                                          const int32_t* lengths);

// Whether a program ending with this instruction can run past its end.
bool strategy_falls_through(const STRATEGY_INSTRUCTION& last);

// The first fault of program n (its stage in *stage, -1 for an empty
// program, which falls through at once).
STRATEGY_FAULT strategy_program_fault(const STRATEGY_INSTRUCTION* program, int32_t length, const int32_t* lengths,
                                      int32_t* stage);
