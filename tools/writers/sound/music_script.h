// Music cue scripts in a readable text form, and back.
//
// One command a line; '#' starts a comment; numbers are decimal or 0x hex:
//   track T                      1 T: set up the slot's sequence with track T
//   volume V                     2 V: sequence volume V (x music volume >> 7)
//   control CH CTL VALUE         3 CH CTL VALUE -1 0: a control change
//   control CH CTL VALUE bind VAR MODE
//                                3 CH CTL VALUE VAR MODE: re-sent from game
//                                variable VAR (mode 10 as is, 11 inverted)
//   message STATUS D1 D2         4 STATUS D1 D2: a channel voice message
//   start                        666: start the sequence; the script ends
//   word N                       N: a bare word (other words are ignored)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ves::tools {

struct MUSIC_SCRIPT_RESULT {
  std::vector<int32_t> words;
  std::string error;  // empty when assembled; else "line N: ..."
};

MUSIC_SCRIPT_RESULT assemble_music_script(const std::string& text);

// One line per command; words that do not form a whole command come out as
// "word N" lines, so the text assembles back to the same words.
std::string disassemble_music_script(const std::vector<int32_t>& words);

}  // namespace ves::tools
