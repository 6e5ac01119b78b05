// The strategy source form: assembling, disassembling back to the same
// bytes, and the refusals, each naming its line.
#include <gtest/gtest.h>

#include <map>

#include "space/ai/strategy_opcodes.h"
#include "tools/writers/space/strategy_source.h"

using namespace ves::tools;

namespace {

// A whole source: strategy 0 holds body0 (from line 2), the rest idle.
std::string source_with(const std::string& body0, const std::map<int, std::string>& others = {}) {
  std::string text = "strategy 0\n" + body0;
  for (int n = 1; n < 174; ++n) {
    const auto it = others.find(n);
    text += "strategy " + std::to_string(n) + "\n" + (it != others.end() ? it->second : "  yield\n  restart\n");
  }
  return text;
}

std::vector<StrategyProgram> assemble_ok(const std::string& text) {
  std::string error;
  // EXPECT is used here because a failed ASSERT returns without a value, which this function's
  // result type does not allow. A refusal yields an empty list, and the size checks made on the
  // result stop there.
  auto programs = assemble_strategies(text, &error);
  EXPECT_TRUE(programs) << error;
  return programs ? *programs : std::vector<StrategyProgram>{};
}

bool same(const StrategyInstruction& a, const StrategyInstruction& b) {
  return a.opcode == b.opcode && a.a1 == b.a1 && a.a2 == b.a2 && a.a3 == b.a3;
}

void expect_round_trip(const std::vector<StrategyProgram>& programs) {
  const std::string text = disassemble_strategies(programs);
  const auto again = assemble_ok(text);
  // A failed ASSERT leaves only this helper, so the calling test carries on. The two size checks
  // keep the indexing below inside both lists.
  ASSERT_EQ(again.size(), programs.size()) << text;
  for (size_t p = 0; p < programs.size(); ++p) {
    ASSERT_EQ(again[p].size(), programs[p].size()) << "strategy " << p << "\n" << text;
    for (size_t s = 0; s < programs[p].size(); ++s) EXPECT_TRUE(same(again[p][s], programs[p][s])) << p << ":" << s;
  }
}

TEST(StrategySource, AssemblesLabelsConditionsAndSubjects) {
  // Strategy 12 gets a body with its own label, so the goto has to resolve a name in a program
  // that comes later in the text. Labels take up no stage: hunt follows one yield and is stage 1.
  const auto programs = assemble_ok(source_with(
      "top:\n"
      "  loop 3\n"
      "  test_near target 500     # within 500\n"
      "  goto if set 12 @hunt\n"
      "  call if clear 0 @top\n"
      "  end_loop\n"
      "again:\n"
      "  jump if set @again\n"
      "  target_of self leader\n"
      "  choose_target\n"
      "  test_near_hull leader 40\n"
      "  goto saved\n",
      {{12, "  yield\nhunt:\n  pursue\n  restart\n"}}));
  ASSERT_EQ(programs.size(), 174u);
  const StrategyProgram& p = programs[0];
  ASSERT_EQ(p.size(), 10u);
  // A condition goes into a1: 1 for set, 2 for clear, 0 for none. Goto and call hold a strategy
  // and an absolute stage, while a jump counts from the instruction after it, so the jump at stage
  // 5 to a label at stage 5 stores -1. test_near_hull has test_near's opcode and differs by the
  // -10 in a2.
  const StrategyInstruction want[] = {
      {OP_LOOP, 3, 0, 0},          {OP_TEST_NEAR, SUBJECT_TARGET, 0, 500},
      {OP_GOTO, 1, 12, 1},         {OP_CALL, 2, 0, 0},
      {OP_LOOP_END, 0, 0, 0},      {OP_JUMP, 1, -1, 0},
      {OP_TARGET_OF, -5, -6, 0},   {OP_TARGET_OF, SUBJECT_CHOOSE, 0, 0},
      {OP_TEST_NEAR, -6, -10, 40}, {OP_GOTO, 0, GOTO_SAVED, 0},
  };
  for (size_t s = 0; s < p.size(); ++s) EXPECT_TRUE(same(p[s], want[s])) << "stage " << s;
  expect_round_trip(programs);
}

TEST(StrategySource, EveryChunkDisassemblesBackToItsBytes) {
  // Every opcode with odd operands, and faults the named form refuses: each
  // comes back through "op".
  std::vector<StrategyProgram> programs(174, StrategyProgram{{OP_YIELD, 0, 0, 0}, {OP_JUMP, 0, JUMP_RESTART, 0}});
  StrategyProgram& p = programs[5];
  p.clear();
  // The fixed seed gives the same operands on each run, so a failure can be repeated.
  uint32_t seed = 7;
  for (int op = -2; op <= 80; ++op)
    for (int k = 0; k < 4; ++k) {
      seed = seed * 214013 + 2531011;
      // The subtraction is unsigned and wraps, and the cast to 16 bits turns it into -8 to -2. b
      // runs from 0 to 2 and c from 0 to 39.
      const int16_t a = int16_t((seed >> 16) % 7 - 8), b = int16_t((seed >> 20) % 3), c = int16_t((seed >> 24) % 40);
      // k widens the operands step by step: none at 0, a at 1, a and b at 2, all three at 3.
      p.push_back({int16_t(op), k == 0 ? int16_t(0) : a, k < 2 ? int16_t(0) : b, k < 3 ? int16_t(0) : c});
    }
  // Strategy 12 is a yield and a restart, stages 0 and 1. Stage 1 can therefore be given a label,
  // and stage 2 on the next line cannot.
  p.push_back({OP_GOTO, 0, 12, 1});
  p.push_back({OP_GOTO, 0, 12, 2});   // past strategy 12's end
  p.push_back({OP_GOTO, 0, 200, 0});  // no such strategy
  p.push_back({OP_JUMP, 0, -500, 0});
  p.push_back({OP_VIEW, 11, 0, 0});
  p.push_back({OP_SAY, 12, 0, 0});
  p.push_back({OP_TEST_CHANCE, 0, 0, 0});
  p.push_back({OP_YIELD, 0, 0, 0});  // the last falls through
  expect_round_trip(programs);
  const std::string text = disassemble_strategies(programs);
  // The goto stores only a stage number, so the listing has to make up a label, s1, and place it
  // inside strategy 12 as well.
  EXPECT_NE(text.find("  goto 12 @s1\n"), std::string::npos);
  EXPECT_NE(text.find("strategy 12\n  yield\ns1:\n  restart\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  op 3 0 12 2\n"), std::string::npos);
  EXPECT_NE(text.find("  op 26 11 0 0\n"), std::string::npos);
  // The closing yield comes out as a raw op because the named form would be refused as falling
  // through the end.
  EXPECT_NE(text.find("  op 0 0 0 0\n\nstrategy 6"), std::string::npos);
}

TEST(StrategySource, RefusesNamingTheLine) {
  struct Case {
    std::string body0;
    std::string error;
  };
  // A label after the last instruction names the stage past the end: with a yield and a goto, end
  // is stage 2 of a program that has only stages 0 and 1. A conditional goto may not be taken, so
  // it cannot close a program.
  const Case cases[] = {
      {"  yeild\n  restart\n", "line 2: unknown mnemonic 'yeild'"},
      {"  speed 40000\n  restart\n", "line 2: percent 40000 is out of range (-32768 to 32767)"},
      {"  become 136\n  restart\n", "line 2: type 136 is out of range (1 to 135)"},
      {"  test_foe foe\n  restart\n", "line 2: subject must be one of self leader target"},
      {"  yield\n  jump @nowhere\n", "line 3: no label 'nowhere' in strategy 0"},
      {"  goto 174 @a\n", "line 2: strategy 174 is out of range (0 to 173)"},
      {"  call 3 @a\n  restart\n", "line 2: no label 'a' in strategy 3"},
      {"  save_strategy -1\n  restart\n", "line 2: strategy -1 is out of range (0 to 173)"},
      {"  yield\n  goto 0 @end\nend:\n", "line 3: a stage past its program's end"},
      {"  jump @end\n  restart\nend:\n", "line 2: a relative jump leaving its program"},
      {"  yield\n", "line 2: the last instruction can fall through past the end"},
      {"  goto if set default\n", "line 2: the last instruction can fall through past the end"},
      {"  test_chance 0\n  restart\n", "line 2: chance 0 is out of range (1 to 32767)"},
      {"  view 11\n  restart\n", "line 2: view 11 is out of range (0 to 10)"},
      {"  say 12\n  restart\n", "line 2: category 12 is out of range (0 to 11)"},
      {"a:\na:\n  restart\n", "line 3: label 'a' given twice"},
      {"  restart\nstrategy 0\n", "line 3: strategy 0 given twice"},
      {"  jump if maybe @a\n", "line 2: 'if' takes 'set' or 'clear'"},
      {"  yield 3\n  restart\n", "line 2: unexpected '3'"},
      {"", "line 1: strategy 0 has no instructions"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(assemble_strategies(source_with(c.body0), &error)) << c.body0;
    EXPECT_EQ(error, c.error) << c.body0;
  }
  std::string error;
  std::string text = source_with("  restart\n");
  text = text.substr(0, text.rfind("strategy 173"));
  EXPECT_FALSE(assemble_strategies(text, &error));
  // Strategy 0 takes two lines and strategies 1 to 172 three each, 2 + 172 * 3 = 518, so the error
  // names the last line that is left.
  EXPECT_EQ(error, "line 518: strategy 173 missing");
}

}  // namespace
