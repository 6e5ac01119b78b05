/*
 * Walks a strategy program one instruction at a time and reports the first operand that would send
 * control or a table lookup out of range, then looks at the last instruction to see whether
 * control can leave the end. The lengths of the programs must be known beforehand, since a goto or
 * call is measured against the program it names, not the one it stands in. Nothing is kept between
 * calls and no program is changed.
 */
#include "space/ai/strategy_check.h"

#include "space/ai/strategy_opcodes.h"

namespace {

bool valid_strategy(int32_t n) { return n >= 0 && n < STRATEGY_COUNT; }

// A goto or call to strategy n at stage.
STRATEGY_FAULT transfer_fault(int32_t n, int32_t stage, const int32_t* lengths) {
  // The number is tested first because the next line indexes lengths with it. A stage equal to the
  // length is already a fault: a program of 5 instructions has stages 0 to 4.
  if (!valid_strategy(n)) return STRATEGY_FAULT::STRATEGY_NUMBER;
  if (stage < 0 || stage >= lengths[n]) return STRATEGY_FAULT::STAGE_PAST_END;
  return STRATEGY_FAULT::NONE;
}

bool known_condition(int16_t condition) { return condition >= CONDITION_ALWAYS && condition <= CONDITION_CLEAR; }

}  // namespace

const char* strategy_fault_text(STRATEGY_FAULT fault) {
  switch (fault) {
    case STRATEGY_FAULT::NONE: return "";
    case STRATEGY_FAULT::STRATEGY_NUMBER: return "a strategy number outside 0-173";
    case STRATEGY_FAULT::STAGE_PAST_END: return "a stage past its program's end";
    case STRATEGY_FAULT::JUMP_OUTSIDE: return "a relative jump leaving its program";
    case STRATEGY_FAULT::CHANCE_BELOW_1: return "test 12 with n below 1";
    case STRATEGY_FAULT::VIEW: return "a view outside 0-10";
    case STRATEGY_FAULT::SPEECH_CATEGORY: return "a speech category outside 0-11";
    case STRATEGY_FAULT::FALLS_THROUGH: return "the last instruction can fall through past the end";
  }
  return "";
}

STRATEGY_FAULT strategy_instruction_fault(const STRATEGY_INSTRUCTION& i, int32_t stage, int32_t length,
                                          const int32_t* lengths) {
  switch (i.m_Opcode) {
    case OP_GOTO:
      // A condition that never holds names nothing that runs.
      if (!known_condition(i.m_A1) || i.m_A2 == GOTO_DEFAULT || i.m_A2 == GOTO_SAVED || i.m_A2 == GOTO_SAVED2)
        return STRATEGY_FAULT::NONE;
      return transfer_fault(i.m_A2, i.m_A3, lengths);
    case OP_CALL:
      if (!known_condition(i.m_A1)) return STRATEGY_FAULT::NONE;
      return transfer_fault(i.m_A2, i.m_A3, lengths);
    case OP_JUMP: {
      if (!known_condition(i.m_A1) || i.m_A2 == JUMP_RESTART) return STRATEGY_FAULT::NONE;
      // The jump counts from the instruction after it. At stage 4 an a2 of -5 gives 4 + 1 - 5 = 0,
      // the first instruction, while -6 gives -1 and is a fault.
      const int32_t to = stage + 1 + i.m_A2;
      return to >= 0 && to < length ? STRATEGY_FAULT::NONE : STRATEGY_FAULT::JUMP_OUTSIDE;
    }
    case OP_TEST_CHANCE: return i.m_A1 < 1 ? STRATEGY_FAULT::CHANCE_BELOW_1 : STRATEGY_FAULT::NONE;
    case OP_VIEW: return i.m_A1 < 0 || i.m_A1 > MAX_VIEW ? STRATEGY_FAULT::VIEW : STRATEGY_FAULT::NONE;
    case OP_SAVE_STRATEGY: return valid_strategy(i.m_A1) ? STRATEGY_FAULT::NONE : STRATEGY_FAULT::STRATEGY_NUMBER;
    case OP_SAY:
      return i.m_A1 < 0 || i.m_A1 > MAX_SPEECH_CATEGORY ? STRATEGY_FAULT::SPEECH_CATEGORY : STRATEGY_FAULT::NONE;
    default: return STRATEGY_FAULT::NONE;
  }
}

bool strategy_falls_through(const STRATEGY_INSTRUCTION& last) {
  switch (last.m_Opcode) {
    case OP_GOTO:
    case OP_RETURN:
    // With a condition, the instruction may be passed over and the next stage run, so only the
    // unconditional form closes a program.
    case OP_JUMP: return last.m_A1 != CONDITION_ALWAYS;
    // Each of these leaves the stage for another or ends the object.
    case OP_VANISH:
    case OP_EXPLODE:
    case OP_RESUME_SAVED:
    case OP_JUMP_NAV:
    case OP_DOCKED:
    case OP_LANDED:
    case OP_FAIL: return false;
    default: return true;
  }
}

STRATEGY_FAULT strategy_program_fault(const STRATEGY_INSTRUCTION* program, int32_t length, const int32_t* lengths,
                                      int32_t* stage) {
  for (int32_t s = 0; s < length; ++s) {
    const STRATEGY_FAULT fault = strategy_instruction_fault(program[s], s, length, lengths);
    if (fault != STRATEGY_FAULT::NONE) {
      *stage = s;
      return fault;
    }
  }
  *stage = length - 1;
  // An empty program leaves -1 in *stage, and testing the length first keeps program[-1] from
  // being read.
  if (length == 0 || strategy_falls_through(program[length - 1])) return STRATEGY_FAULT::FALLS_THROUGH;
  return STRATEGY_FAULT::NONE;
}
