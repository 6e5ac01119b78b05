// Mission texts as the status pages and the board read them: the expansion
// drops each escape with its operand and stays within its buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "game/script/mission_script.h"
#include "game/state/missions.h"

namespace {

TEST(MissionText, ExpansionDropsEscapesWithTheirOperands) {
  const MISSION_PARAMS params;
  struct CASE {
    const char* m_Text;
    const char* m_Out;
  };
  const CASE cases[] = {
      {"Fly to \xF9\x80 now", "Fly to  now"},
      {"\xF7\x05" "Go\xF8!", "Go!"},
      {"plain", "plain"},
      {"cut \xF9", "cut "},
  };
  for (const CASE& c : cases) {
    char out[64];
    expand_mission_text(out, sizeof out, c.m_Text, params);
    EXPECT_STREQ(out, c.m_Out);
  }
  char small[5];
  std::memset(small, 'x', sizeof small);
  expand_mission_text(small, sizeof small, "abcdefgh", params);
  EXPECT_STREQ(small, "abcd");
}

}  // namespace
