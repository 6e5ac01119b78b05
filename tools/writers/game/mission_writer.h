// Writes mission files (game/script/mission_script.h) from their readable
// source, one source a file (tools/common/table_source.h gives the words,
// comments and quoted texts):
//
//   pool N "text"            string pool entry N (0, 1, 2, ... in order)
//   script N                 starts script N (each once, any order)
//     offer "text"           its four texts: the board's offer, the
//     objective "text"       objective, the success and the failure text
//     success "text"
//     failure "text"
//     COMMAND OPERANDS       one command a line (mission_command_syntax())
//     end                    command 2, which ends every script
//
// Operands: whole numbers, or pK for parameter K (0-14) where the command
// reads its operand with the parameter rule. Words stand for numbers:
// `current` (the player's system), `none` and `player` (leader and target
// codes 9999 and 9998; flag and gamevar -1), `free` (a follow-up that frees
// the slot), counter kinds (`met` 0, `failed` 1, `bonus` 3, `penalty` 4,
// `none` -1, the actions `launch` 2, `destroy` 5, `jump` 6, `resume` 7,
// `empty-bays` 8, `repair` 9, `type-strategy` 10, `join` 11,
// `repair-leader` 12, `repair-target` 13, `destroy-leader` 14,
// `kill-target` 15, `remove` 16) and release modes (`keep` 0, `type` 1,
// `jump` 2).
//
// Texts take `\n`, `\xNN` (NN not 00) and the escapes as words:
// `{nav pK}` (K 0-2), `{planet pK}` (3-4), `{base pK}` (5-6), `{moon pK}`
// (7-8), `{name pK}` (9-10), `{number pK}` (11-14), `{route N}` (the jump
// count to nav point N, 1-255) and `{jumps}`.
//
// Scripts are found by position: the writer fills every number below the
// highest with an empty script (only `end`, no texts). The assembler refuses
// an unknown command, a missing or extra operand, an index outside its table
// (event 0-12, parameter 0-14, a pool entry, ship type 1-135, flag 0-543,
// gamevar 0-48) and a script without `end`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct MissionScript {
  std::vector<int32_t> words;  // the commands, command 2 last
  std::string texts[4];        // Latin-1 bytes
};

struct MissionFile {
  std::vector<std::string> pool;
  std::vector<MissionScript> scripts;  // by number
};

// A script that only ends, without texts: what fills the gaps.
bool empty_mission_script(const MissionScript& script);

// Empty, with "line N: reason" in *error, when the source is refused.
std::optional<MissionFile> assemble_missions(const std::string& text, std::string* error);
// The source of a file, which assembles back to it: every script but the
// empty ones below the last. Empty, with the script and the reason in
// *error, when a script holds words the source form cannot give.
std::optional<std::string> disassemble_missions(const MissionFile& file, std::string* error);

// The file's bytes: FORM BOOT with DATA (the pool; one empty text when it
// has none), the scripts as chunks 000A, 001A, ... and TEXT.
Bytes write_mission_file(const MissionFile& file);

// "syntax - command" rows, for the README and the usage text.
std::vector<std::string> mission_command_syntax();

}  // namespace ves::tools
