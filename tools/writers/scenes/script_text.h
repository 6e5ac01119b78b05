// Game-flow scripts (game/script/script_tokens.h) in a readable text form,
// and back.
//
// One instruction a line; '#' starts a comment; indentation is free; numbers
// are decimal or 0x hex. A conditional opens a block that `end` closes:
//
//   if var 5 = 3            # gamevar 5 equals 3
//     set var 6 7
//   end
//
//   movie N mode M          0x0001 M N   (modes 0-3)
//   set flag F              0x0002 F     clear flag F     0x0003 F
//   choice ID               0x0004 ID    (0-9999)
//   add var A B             0x000C A B   sub var A B      0x000D A B
//   set var A B             0x000E A B   set var A var B  0x0018 A B
//   show flag F             0x000F F     hide flag F      0x0010 F
//   enable flag F           0x0011 F     disable flag F   0x0012 F
//   booth                   0x0014       booth repair     0x001D
//   booth commodities       0x001E       booth equipment  0x001F
//   scene N                 0x0015 N     scene var A      0x001A A
//   area map                0x0019       take off         0x001B
//   mission N               0x001C N     story mission N  0x0022 N
//   add credits N           0x0020 N     sub credits N    0x0021 N
//   first objective N       0x0023 N     second objective N  0x0024 N  (0-65534, -1 none)
//   mission now N slot S    0x0025 N S   (slots 0-4)
//   hourly event K          0x0026 K     (kinds 0-8)
//   minimum rank N          0x0027 N
//   stop                    0xEAEB       end of script    0xEAEC
//   if var A = B            0xEB00 A B   if var A != B    0xEB01 A B
//   if var A < B            0xEB02 A B   if var A > B     0xEB03 A B
//   if flag F set           0xEB04 F     if flag F clear  0xEB05 F
//   if var A = var B        0xEB06 A B   if var A != var B  0xEB07 A B
//   end                     0xEAEA
//   word N                  N, a bare word (-32768 to 65535)
//
// Flags are 0-543, gamevars 0-48, other operands signed 16-bit (-32768 to
// 65535 accepted, shown signed). The script's end token is not part of the
// text: the game's loaders append it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct SCRIPT_TEXT_RESULT {
  std::vector<uint16_t> words;
  std::string error;  // empty when assembled; else "line N: ..."
};

// Refuses, naming the line: what is not an instruction, operands out of
// range, a block left open or an `end` without its `if`, operands the
// interpreter would misread (0xEAEC anywhere ends the script's copy; inside a
// block 0xEAEA and 0xEB00-0xEB07 end or open blocks when it is skipped), and
// a script that does not fit the interpreter's copy with its end token.
SCRIPT_TEXT_RESULT assemble_script(const std::string& text);

// One line of a disassembly: the instruction at word offset `at`.
struct SCRIPT_LINE {
  size_t at = 0;
  size_t count = 0;  // its words
  int32_t depth = 0;  // blocks it lies in
  std::string text;   // without indentation
  std::string note;   // why words that look like an instruction are shown bare
};

// Words that form no instruction the assembler takes (an unknown token, one
// cut short, operands it refuses, a block that never closes) are shown as
// `word` lines, so that the text assembles back to the same words.
std::vector<SCRIPT_LINE> disassemble_script_lines(const std::vector<uint16_t>& words);
// The lines indented two spaces a block, notes as comments.
std::string disassemble_script(const std::vector<uint16_t>& words);

// The words of a script chunk (its size / 2, little-endian), and back.
std::vector<uint16_t> script_words(const uint8_t* bytes, size_t size);
Bytes script_chunk(const std::vector<uint16_t>& words);

}  // namespace ves::tools
