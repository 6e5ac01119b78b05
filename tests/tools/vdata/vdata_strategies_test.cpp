// vdata strategies on writer-made space files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/space/space_iff_writer.h"
#include "tools/writers/space/strategy_source.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

// Checks that the vdata strategies command can print the strategy programs of a space file and
// that its listing is complete enough to rebuild them. The first test writes a file from programs
// held in memory, compares the text and JSON output with fixed strings, and then reads a single
// chunk by its offset. The second does the same round trip on the demo's space file, with goldens
// instead of fixed strings. In both, the listing goes back through assemble_strategies, and the
// programs are compared as encoded chunks.
TEST(VdataStrategies, ListsTheFormAndOneChunkInTheSourceForm) {
  ScratchDir dir(false);
  SpaceIffSource s;
  s.deflate = false;
  // The idle program fills the slots first, so the slots not replaced below still hold a valid
  // program; it lists as yield and restart.
  s.strategies.assign(SPACE_STRATEGY_COUNT, strategy_chunk(idle_strategy()));
  // A row is an opcode and three operands. The call names strategy 2 at stage 1, which is why
  // strategy 2 gets a label s1. The jump's -2 counts from the stage after it: 2 + 1 - 2 = 1.
  s.strategies[1] = strategy_chunk({{4, 1, 2, 1}, {26, 3, 0, 0}, {6, 0, -2, 0}});
  // Opcode 26 lists as "view 3" above but as a raw "op" line with operand 12, so both spellings
  // have to assemble back.
  s.strategies[2] = strategy_chunk({{0, 0, 0, 0}, {26, 12, 0, 0}, {3, 0, 1, 0}});
  const Bytes file = write_space_iff(s);
  const std::string path = dir.write("SPACE.IFF", file);

  auto r = run_vdata("strategies " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  // The cut leaves out the idle strategies from 3 on; without that heading find returns npos and
  // the whole output is compared.
  EXPECT_EQ(r.out.substr(0, r.out.find("strategy 3\n")),
            "strategy 0\n  yield\n  restart\n\n"
            "strategy 1\ns0:\n  call if set 2 @s1\ns1:\n  view 3\n  jump @s1\n\n"
            "strategy 2\n  yield\ns1:\n  op 26 12 0 0\n  goto 1 @s0\n\n");
  // The listing assembles back to the file's programs.
  std::string error;
  const auto programs = assemble_strategies(r.out, &error);
  ASSERT_TRUE(programs) << error;
  for (int n = 0; n < SPACE_STRATEGY_COUNT; ++n) EXPECT_EQ(strategy_chunk((*programs)[size_t(n)]), s.strategies[size_t(n)]) << n;

  r = run_vdata("strategies --json " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.substr(0, r.out.find("{\"number\": 3,")),
            "{\"strategies\": [{\"number\": 0, \"instructions\": [{\"stage\": 0, \"opcode\": 0, \"operands\": [0, 0, 0], "
            "\"text\": \"yield\"}, {\"stage\": 1, \"opcode\": 6, \"operands\": [0, 9999, 0], \"text\": \"restart\"}]}, "
            "{\"number\": 1, \"instructions\": [{\"stage\": 0, \"opcode\": 4, \"operands\": [1, 2, 1], \"label\": \"s0\", "
            "\"text\": \"call if set 2 @s1\"}, {\"stage\": 1, \"opcode\": 26, \"operands\": [3, 0, 0], \"label\": \"s1\", "
            "\"text\": \"view 3\"}, {\"stage\": 2, \"opcode\": 6, \"operands\": [0, -2, 0], \"text\": \"jump @s1\"}]}, "
            "{\"number\": 2, \"instructions\": [{\"stage\": 0, \"opcode\": 0, \"operands\": [0, 0, 0], \"text\": \"yield\"}, "
            "{\"stage\": 1, \"opcode\": 26, \"operands\": [12, 0, 0], \"label\": \"s1\", \"text\": \"op 26 12 0 0\"}, "
            "{\"stage\": 2, \"opcode\": 3, \"operands\": [0, 1, 0], \"text\": \"goto 1 @s0\"}]}, ");

  // One chunk alone, numbered by its ID.
  const std::string iff = run_vdata("iff " + path).out;
  // The iff listing supplies the chunk's offset, so the test does not depend on the sizes of the
  // chunks before it.
  const size_t at = iff.find("0002");
  ASSERT_NE(at, std::string::npos) << iff;
  const size_t line = iff.rfind('\n', at) + 1;
  // The first column may be indented: the leading blanks stay in the string and stoll skips them.
  const std::string offset = iff.substr(line, iff.find_first_of(" \t", iff.find_first_not_of(" \t", line)) - line);
  r = run_vdata("strategies " + path + "@" + std::to_string(std::stoll(offset)));
  ASSERT_EQ(r.code, 0) << r.out << iff;
  EXPECT_EQ(r.out, "strategy 2\n  yield\n  op 26 12 0 0\n  goto 1 @s0\n");

  // Exit code 2 answers a missing name as well as an offset where no chunk starts.
  EXPECT_EQ(run_vdata("strategies").code, 2);
  EXPECT_EQ(run_vdata("strategies " + path + "@3").code, 2);
}

TEST(VdataStrategies, TheDemoStrategiesRoundTrip) {
  const std::string space = std::string(VES_DEMO_DIR) + "/install/space.iff";
  auto r = run_vdata("strategies " + space);
  ASSERT_EQ(r.code, 0) << r.out;
  // An empty string from check_golden means the output matches.
  EXPECT_EQ(ves::test::check_golden("strategies_demo.txt", r.out), "");
  std::string error;
  const auto programs = assemble_strategies(r.out, &error);
  ASSERT_TRUE(programs) << error;
  // The demo's source assembles to the same programs as the listing.
  const std::string source_path = std::string(VES_SOURCE_DIR) + "/tools/demo/sources/strategies.txt";
  std::ifstream in(source_path);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto from_source = assemble_strategies(source, &error);
  ASSERT_TRUE(from_source) << error;
  // Comparing encoded chunks leaves differences of layout and comments between the two sources out
  // of account.
  for (int n = 0; n < SPACE_STRATEGY_COUNT; ++n)
    EXPECT_EQ(strategy_chunk((*programs)[size_t(n)]), strategy_chunk((*from_source)[size_t(n)])) << n;
  r = run_vdata("strategies --json " + space);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(ves::test::check_golden("strategies_demo.json", r.out), "");
}

}  // namespace
