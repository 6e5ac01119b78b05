// Writes space.iff, the flight's 2D assets and strategy programs:
//   FORM BOOT
//     FORM STD_  SHP1 the space shapes (a shape set), SMP1 the sound bank of
//                small memories, SMP2 the full one (each "Def!"-packed or
//                plain)
//     FORM FONT  FNT1 the flight font, FNT2 the second font (LZ-packed)
//     FORM MAN_  the 174 strategies, one chunk each, IDs "0000" to "0173":
//                8-byte instructions {s16 opcode, a1, a2, a3}
//     FORM TAKE  SHP1 the launch animation (entry 0 its palette, 1-92 the
//                frames)
// and the text lists that draw_text_list reads: entries {s16 x, s16 y, u8
// font (0 FNT1, 1 FNT2), u8 colour (0 the flight's text colour map, else
// every ink pixel in that colour), u8 alignment (0 left, 1 centre, 2
// right), the text with its NUL}, ended by an entry with an empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

constexpr int SPACE_STRATEGY_COUNT = 174;
constexpr size_t STRATEGY_INSTRUCTION_SIZE = 8;
constexpr int LAUNCH_FRAME_COUNT = 92;

struct StrategyInstruction {
  int16_t opcode = 0, a1 = 0, a2 = 0, a3 = 0;
};

// The chunk bytes of a program.
Bytes strategy_chunk(const std::vector<StrategyInstruction>& program);
// A program that yields and, next time, jumps back to its start.
std::vector<StrategyInstruction> idle_strategy();

struct SpaceIffSource {
  Bytes shapes;         // SHP1 of STD_: a shape set
  Bytes small_sounds;   // SMP1: a sound bank
  Bytes large_sounds;   // SMP2: a sound bank
  Bytes font1, font2;   // font chunks as the text routines read them
  std::vector<Bytes> strategies;  // chunk data of each, in order
  Bytes launch_shapes;  // SHP1 of TAKE: a shape set
  bool deflate = true;  // SHP1, SMP1 and SMP2 as "Def!" chunks
};

// The whole file. The forms are written in the order above; a source whose
// strategy count is not 174 is written as it stands (for damaged fixtures).
Bytes write_space_iff(const SpaceIffSource& source);

struct TextListEntry {
  int16_t x = 0, y = 0;
  uint8_t font = 0, colour = 0, align = 0;
  std::string text;
};

// A text list with its ending entry.
Bytes text_list(const std::vector<TextListEntry>& entries);

}  // namespace ves::tools
