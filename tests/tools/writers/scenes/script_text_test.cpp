// Scripts in their text form: every instruction to its words and back, the
// assembler's refusals, and any run of words shown so that it assembles back
// to the same words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/scenes/script_text.h"

using ves::tools::assemble_script;
using ves::tools::disassemble_script;

namespace {

using Words = std::vector<uint16_t>;

// Each row is used in both directions, so its text must be exactly what the disassembler writes:
// decimal numbers, two spaces of indent for each open if, and a newline after every line.
TEST(ScriptText, EveryInstructionToItsWordsAndBack) {
  struct Case {
    const char* text;  // as the disassembler writes it
    // The words are in script order, which is not always the order of the text: "movie 7 mode 2"
    // stores the mode before the movie number. The end token 0xEAEC is present only where the text
    // has "end of script", so the assembler does not add it to its result.
    Words words;
  };
  // Sign depends on the operand. Variable values and credits come back signed, so 0xFFFD reads -3,
  // while an objective shows only 0xFFFF as -1 and leaves 0xFFFE as 65534. A word that is no
  // opcode, such as 0x0005, has the "word" form.
  const Case cases[] = {
      {"movie 7 mode 2\n", {0x0001, 2, 7}},
      {"set flag 543\n", {0x0002, 543}},
      {"clear flag 0\n", {0x0003, 0}},
      {"choice 9999\n", {0x0004, 9999}},
      {"add var 48 -3\n", {0x000C, 48, 0xFFFD}},
      {"sub var 7 250\n", {0x000D, 7, 250}},
      {"set var 6 7\n", {0x000E, 6, 7}},
      {"show flag 12\n", {0x000F, 12}},
      {"hide flag 13\n", {0x0010, 13}},
      {"enable flag 14\n", {0x0011, 14}},
      {"disable flag 15\n", {0x0012, 15}},
      {"booth\n", {0x0014}},
      {"scene 3\n", {0x0015, 3}},
      {"set var 17 var 16\n", {0x0018, 17, 16}},
      {"area map\n", {0x0019}},
      {"scene var 20\n", {0x001A, 20}},
      {"take off\n", {0x001B}},
      {"mission 5\n", {0x001C, 5}},
      {"booth repair\n", {0x001D}},
      {"booth commodities\n", {0x001E}},
      {"booth equipment\n", {0x001F}},
      {"add credits 32767\n", {0x0020, 0x7FFF}},
      {"sub credits -32768\n", {0x0021, 0x8000}},
      {"story mission 6\n", {0x0022, 6}},
      {"first objective -1\n", {0x0023, 0xFFFF}},
      {"second objective 65534\n", {0x0024, 0xFFFE}},
      {"mission now 9 slot 4\n", {0x0025, 9, 4}},
      {"hourly event 8\n", {0x0026, 8}},
      {"minimum rank 3\n", {0x0027, 3}},
      {"stop\n", {0xEAEB}},
      {"end of script\n", {0xEAEC}},
      {"word 0x0000\n", {0}},
      {"word 0x0005\n", {5}},
      {"if var 5 = 3\n  set var 6 7\nend\n", {0xEB00, 5, 3, 0x000E, 6, 7, 0xEAEA}},
      {"if var 5 != -2\nend\n", {0xEB01, 5, 0xFFFE, 0xEAEA}},
      {"if var 5 < 3\nend\n", {0xEB02, 5, 3, 0xEAEA}},
      {"if var 5 > 3\nend\n", {0xEB03, 5, 3, 0xEAEA}},
      {"if flag 9 set\n  if flag 10 clear\n    stop\n  end\nend\n",
       {0xEB04, 9, 0xEB05, 10, 0xEAEB, 0xEAEA, 0xEAEA}},
      {"if var 1 = var 2\nend\n", {0xEB06, 1, 2, 0xEAEA}},
      {"if var 1 != var 2\nend\n", {0xEB07, 1, 2, 0xEAEA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = assemble_script(c.text);
    // A failed assembly leaves the words empty, so the test stops here with the message instead of
    // going on to a misleading comparison.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.words, c.words);
    EXPECT_EQ(disassemble_script(c.words), c.text);
  }
}

// The assembler takes looser text than the disassembler writes, so hand-written scripts need not
// keep the canonical spacing.
TEST(ScriptText, CommentsHexAndSpacingAreFree) {
  // Blank lines, comments at the start or end of a line, runs of spaces and tabs leave no words
  // behind. The indent has no meaning either: the block is closed by "end" alone, and 0x10 is read
  // as 16.
  const auto r = assemble_script("# a door\n\n   if   var 0x10 = 0x1  # at the moon\n\tscene 2\nend\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.words, (Words{0xEB00, 16, 1, 0x0015, 2, 0xEAEA}));
}

// A refusal must give the message and no words at all, so that a caller cannot use a
// half-assembled script.
TEST(ScriptText, RefusalsNameTheLine) {
  std::string long_script;
  // The end token takes the last of the 120 words, so 118 words leave room for just one more. One
  // "booth" makes 119 and fits; a second, or a two-word "set flag", makes 120 and is refused on
  // the line that passes the limit.
  for (int i = 0; i < 59; ++i) long_script += "set flag 1\n";  // 118 words
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"booth\njump 3\n", "line 2: not an instruction: jump 3"},
      {"set flag x\n", "line 1: not a number: x"},
      {"set flag 010x\n", "line 1: not a number: 010x"},
      {"\nset flag 544\n", "line 2: flag 544 out of range (0 to 543)"},
      {"clear flag -1\n", "line 1: flag -1 out of range (0 to 543)"},
      {"set var 49 1\n", "line 1: gamevar 49 out of range (0 to 48)"},
      {"if var 3 = var 49\nend\n", "line 1: gamevar 49 out of range (0 to 48)"},
      {"if flag 600 set\nend\n", "line 1: flag 600 out of range (0 to 543)"},
      {"mission now 1 slot 5\n", "line 1: mission slot 5 out of range (0 to 4)"},
      {"movie 1 mode 4\n", "line 1: movie mode 4 out of range (0 to 3)"},
      {"hourly event 9\n", "line 1: hourly event kind 9 out of range (0 to 8)"},
      {"set var 1 65536\n", "line 1: value 65536 out of range (-32768 to 65535)"},
      {"word -32769\n", "line 1: word -32769 does not fit 16 bits"},
      {"set var 1 0xEAEC\n", "line 1: operand 0xEAEC would end the script"},
      {"if flag 1 set\n  set var 1 0xEAEA\nend\n", "line 2: operand 0xEAEA would end the block when it is skipped"},
      {"if flag 1 set\n  add credits 0xEB03\nend\n", "line 2: operand 0xEB03 would open a block when it is skipped"},
      {"if flag 1 set\n  if var 2 = -5376\n  end\nend\n", "line 2: operand 0xEB00 would open a block when it is skipped"},
      {"if flag 1 set\n  booth\n", "line 1: if without end"},
      {"if flag 1 set\nif flag 2 set\nend\n", "line 1: if without end"},
      {"booth\nend\n", "line 2: end without if"},
      {long_script + "booth\nbooth\n", "line 61: the script and its end token pass 120 words"},
      {long_script + "set flag 2\n", "line 60: the script and its end token pass 120 words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = assemble_script(c.text);
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.words.empty());
  }
  // Outside a block the same operands cannot be misread, and 119 words fit.
  EXPECT_EQ(assemble_script("set var 1 0xEAEA\nadd credits 0xEB03\n").error, "");
  // This is the longest script that fits: 118 words and one more, with the 120th left for the end
  // token.
  EXPECT_EQ(assemble_script(long_script + "booth\n").words.size(), 119u);
}

// Words no instruction stands for are shown bare, with the reason, and still
// assemble back to themselves.
TEST(ScriptText, WordsThatAreNoInstructionShowBare) {
  struct Case {
    Words words;
    // The reason stands behind a #, so the assembler drops it as a comment and only the bare word
    // counts.
    const char* text;
  };
  // When an instruction is refused, its operands are shown bare along with it and decoding goes on
  // after them. In the row 0xEB04, 3, 0x0014 the 3 is therefore not taken for the opcode of "clear
  // flag 20", and 0x0014 still reads as "booth". The assembler takes a bare word as it is: "word
  // 0xEB04" opens no block, and "word 0xEAEA" closes none.
  const Case cases[] = {
      {{0x0099, 0x0002}, "word 0x0099\nword 0x0002  # 0x0002 cut short\n"},
      {{0x0002, 600}, "word 0x0002  # set flag 600: flag 600 out of range (0 to 543)\nword 0x0258\n"},
      {{0xEAEA, 0x0014}, "word 0xEAEA  # end without if\nbooth\n"},
      {{0xEB04, 3, 0x0014},
       "word 0xEB04  # if flag 3 set: if without end\nword 0x0003\nbooth\n"},
      {{0x000E, 1, 0xEAEC}, "word 0x000E  # set var 1 -5396: operand 0xEAEC would end the script\n"
                            "word 0x0001\nword 0xEAEC\n"},
      // The skip would end the block at the operand: shown as words, the
      // block's own end then stands alone.
      {{0xEB04, 3, 0x000E, 1, 0xEAEA, 0xEAEA},
       "if flag 3 set\n  word 0x000E  # set var 1 -5398: operand 0xEAEA would end the block when it is skipped\n"
       "  word 0x0001\n  word 0xEAEA\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(disassemble_script(c.words), c.text);
    const auto r = assemble_script(c.text);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.words, c.words);
  }
}

// Any run of words that fits the copy comes back from its text: runs drawn
// from opcodes, block words and small numbers, which make every kind of
// nesting, cut and misread operand.
TEST(ScriptText, AnyWordsComeBackFromTheirText) {
  // The pairs 48, 49 and 543, 544 lie on either side of the variable and flag limits, so that both
  // valid and refused operands turn up.
  const uint16_t pool[] = {0x0001, 0x0002, 0x0004, 0x000C, 0x000E, 0x0015, 0x0018, 0x0023, 0x0025, 0x0026,
                           0x0027, 0xEAEA, 0xEAEB, 0xEAEC, 0xEB00, 0xEB03, 0xEB04, 0xEB06, 0,      1,
                           3,      5,      48,     49,     543,    544,    0xFFFF, 0x8000, 0x1234};
  // The fixed seed makes every run of the test draw the same words, so a failure can be repeated.
  // The unsigned arithmetic wraps at 32 bits by definition.
  uint32_t seed = 1;
  for (int run = 0; run < 3000; ++run) {
    seed = seed * 1103515245u + 12345u;
    // The length is 0 to 39, which covers the empty script and stays well below the 120-word
    // limit. The upper half of the seed is used because the low bits of such a generator repeat
    // after short periods.
    Words words((seed >> 16) % 40);
    for (uint16_t& w : words) {
      seed = seed * 1103515245u + 12345u;
      w = pool[(seed >> 16) % (sizeof pool / sizeof pool[0])];
    }
    const std::string text = disassemble_script(words);
    const auto r = assemble_script(text);
    // The first failing run ends the test and prints its text, which is enough to reproduce the
    // case by hand.
    ASSERT_EQ(r.error, "") << text;
    ASSERT_EQ(r.words, words) << text;
    ASSERT_EQ(disassemble_script(r.words), text);
  }
}

}  // namespace
