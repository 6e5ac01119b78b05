// The strategy programs' source form and its assembler and disassembler.
//
//   strategy N            starts program N (0-173; each once, all 174)
//   name:                 a label: the stage of the next instruction
//   MNEMONIC OPERANDS     one instruction a line
//   op OPCODE A1 A2 A3    any instruction as it stands, unchecked
//
// Conditional flow takes "if set" (the test result is not 0) or "if clear"
// after its mnemonic, else it always acts. Subjects are self, leader, target
// and foe. Gotos and calls name a program and one of its labels, "N @label";
// relative jumps name a label of their own program, "@label". '#' starts a
// comment. The mnemonic table is strategy_mnemonics().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/space/space_iff_writer.h"

namespace ves::tools {

using StrategyProgram = std::vector<StrategyInstruction>;

// The 174 programs of a source. Empty, with "line N: reason" in *error, when
// the source is refused.
std::optional<std::vector<StrategyProgram>> assemble_strategies(const std::string& text, std::string* error);

// One instruction of a disassembly.
struct StrategyLine {
  int number = 0;  // the program
  int stage = 0;
  StrategyInstruction instruction;
  std::string label;  // the label before it, "" none
  std::string text;   // the instruction in the source form
};

// The programs numbered first, first + 1, ... as lines. An instruction the
// source form would refuse, or whose label cannot be named, is written with
// "op", so that every program assembles back to its bytes.
std::vector<StrategyLine> disassemble_strategy_lines(const std::vector<StrategyProgram>& programs, int first = 0);
// The same as source text.
std::string disassemble_strategies(const std::vector<StrategyProgram>& programs, int first = 0);

// The programs of a MAN_ form's chunk data.
std::optional<StrategyProgram> strategy_from_chunk(const uint8_t* data, size_t size);

// "mnemonic operands - opcode" rows, for the README and the usage text.
std::vector<std::string> strategy_mnemonics();

}  // namespace ves::tools
