// Mission texts: the file a script's text comes from, the fallback text of
// an empty one, and the expansion of places, values and jump counts within
// its buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/geo/geography.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/game/mission_writer.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

// Game texts of the expansion: 524 the nav word, the names of planet 2 and
// base row 3, and 595 the fallback.
std::vector<std::string> test_texts() {
  std::vector<std::string> t(600);
  t[524] = "Nav";
  t[425 + 2] = "Isk";
  t[427 + 21] = "Dock Three";
  t[136 + 6] = "Six";
  t[FALLBACK_MISSION_TEXT] = "No word";
  return t;
}

// A mission file whose script k's texts name the file and the script.
ves::tools::Bytes tagged_file(const std::string& tag, int32_t scripts) {
  ves::tools::MissionFile f;
  for (int32_t k = 0; k < scripts; ++k) {
    ves::tools::MissionScript s{{MISSION_END_COMMAND}, {}};
    for (int t = 0; t < 3; ++t) s.texts[t] = tag + " " + std::to_string(k) + "." + std::to_string(t);
    f.scripts.push_back(s);  // text 3 stays empty
  }
  return ves::tools::write_mission_file(f);
}

class MissionTextTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(mem_init(), 1);
    m_Texts = ves::tools::write_text_table(test_texts());
    game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(m_Texts.data());
    game_settings.install_path = m_Install.path();
    m_Install.write("missionm.iff", tagged_file("m", 80));
    m_Install.write("missionr.iff", tagged_file("r", 72));
    m_Install.write("mission0.iff", tagged_file("0", 40));
    m_Install.write("mission1.iff", tagged_file("1", 40));
    player_state = PLAYER_STATE{};
  }
  void TearDown() override {
    game_texts = nullptr;
    free_inflate();
    mem_shutdown();
  }

  static std::string text(int32_t n, int32_t t, int32_t above_one) {
    char* s = get_mission_text(n, t, above_one);
    std::string out = s;
    mem_free(s);
    return out;
  }

  ves::tools::Bytes m_Texts;
  ves::tools::ScratchDir m_Install{false};
};

TEST_F(MissionTextTest, TheSlotAndNumberChooseTheFileAndIndex) {
  struct CASE {
    int32_t m_N, m_T, m_AboveOne;
    const char* m_Text;
  } cases[] = {
      {75, 0, 1, "0 3.0"},  {75, 1, 0, "m 75.1"}, {112, 2, 1, "1 0.2"}, {71, 0, 1, "r 71.0"},
      {72, 1, 1, "0 0.1"},  {4, 0, 0, "m 4.0"},
      // An empty text, one past the file's scripts and one of no file give
      // the fallback.
      {4, 3, 0, "No word"}, {79 + 1, 0, 0, "No word"}, {472, 0, 1, "No word"}, {-4, 0, 1, "No word"},
  };
  for (const CASE& c : cases) EXPECT_EQ(text(c.m_N, c.m_T, c.m_AboveOne), c.m_Text) << c.m_N << " " << c.m_T;
}

TEST_F(MissionTextTest, EscapesExpandToPlacesValuesAndJumps) {
  // From nav point 5: the route's hops decide the jump count.
  player_state.m_CurrentSystem = 5;
  int32_t one = -1, three = -1;
  for (int32_t n = 0; n < NAV_POINT_COUNT; ++n) {
    if (one < 0 && route_hops(5, n) == 1) one = n;
    if (three < 0 && route_hops(5, n) == 3) three = n;
  }
  ASSERT_GT(one, 0);
  ASSERT_GT(three, 0);
  MISSION_PARAMS p;
  p.m_Param[0] = one;
  p.m_Param[1] = three;
  p.m_Param[2] = 300;  // no nav point
  p.m_Param[3] = 2;
  p.m_Param[5] = 21;
  p.m_Param[9] = 6;
  p.m_Param[11] = 12345;
  p.m_Param[12] = -1234567;
  const std::string isk_nav = std::to_string(nav_column(planet_table[2].m_Nav));
  const std::string dock_nav = std::to_string(nav_column(base_table[3].m_Nav));
  struct CASE {
    std::string m_In, m_Out;
  } cases[] = {
      {"to \xF9\x80\xF8!", "to Nav " + std::to_string(one) + "!"},
      {"to \xF9\x81\xF8!", "to Nav " + std::to_string(three) + "(3)!"},
      {"\xF7" + std::string(1, char(three)) + "go\xF8", "go(3)"},
      {"\xF9\x81\xF7" + std::string(1, char(one)) + "\xF8.", "Nav " + std::to_string(three) + "."},
      {"[\xF9\x82\xF8]", "[]"},
      {"\xF9\x83", "Isk( Nav #" + isk_nav + " )"},
      {"\xF9\x85", "Dock Three( Nav #" + dock_nav + " )"},
      {"\xF9\x89 and \xF9\x8B / \xF9\x8C", "Six and 12,345 / -1,234,567"},
      {"\xF9\x90x", "x"},
      {"cut \xF9", "cut "},
      {"cut \xF7", "cut "},
  };
  for (const CASE& c : cases) {
    char out[128];
    expand_mission_text(out, sizeof out, c.m_In.c_str(), p);
    EXPECT_EQ(std::string(out), c.m_Out) << c.m_In;
  }
  // A long expansion stops at its buffer, terminated.
  char small[8];
  std::memset(small, 'x', sizeof small);
  expand_mission_text(small, sizeof small, "\xF9\x8B\xF9\x8B\xF9\x8B", p);
  EXPECT_STREQ(small, "12,3451");
}

}  // namespace
