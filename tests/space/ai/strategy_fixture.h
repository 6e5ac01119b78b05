// A world whose strategies are assembled from source text: the given
// programs, every other one "yield; restart". Objects are placed by hand in
// the slots a test names.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/state/missions.h"
#include "space/ai/strategies.h"
#include "tests/space/world/world_fixture.h"
#include "tools/writers/space/strategy_source.h"

namespace ves::test {

class StrategyTest : public WorldTest {
 protected:
  void TearDown() override {
    for (auto& p : m_Programs) p.clear();
    WorldTest::TearDown();
  }

  // Assembles the programs into the world; a refusal fails the test.
  void programs(const std::map<int, std::string>& blocks) {
    std::string text;
    for (int n = 0; n < 174; ++n) {
      const auto it = blocks.find(n);
      text += "strategy " + std::to_string(n) + "\n" + (it != blocks.end() ? it->second : "  yield\n  restart\n");
    }
    std::string error;
    const auto assembled = ves::tools::assemble_strategies(text, &error);
    ASSERT_TRUE(assembled) << error;
    for (int n = 0; n < 174; ++n) {
      m_Programs[n].clear();
      for (const auto& i : (*assembled)[size_t(n)]) m_Programs[n].push_back({i.opcode, i.a1, i.a2, i.a3});
      world->m_Strategies[n] = m_Programs[n].data();
      world->m_StrategyLengths[n] = int32_t(m_Programs[n].size());
    }
  }

  // A local (or parked) object of the type running the strategy.
  SPACE_OBJECT& place(int32_t slot, int16_t type, int16_t strategy, uint8_t loc = 1) {
    SPACE_OBJECT& o = object(slot);
    o.m_Type = type;
    o.m_Loc = loc;
    o.m_Strat = strategy;
    o.m_Stage = o.m_Level = 0;
    o.m_Target = o.m_Leader = o.m_Foe = o.m_Aggressor = o.m_Signal = -1;
    o.m_Pilot = NO_PILOT;
    o.m_Nav = int16_t(player_state.m_CurrentSystem);
    o.m_Clan = 2;
    reset_mission_link(o.m_Misn);
    snprintf(o.m_Id, sizeof o.m_Id, "Ship %d", slot);
    return o;
  }

  // Runs the strategies of the given number of frames.
  void frames(int n) {
    for (int k = 0; k < n; ++k) {
      run_strategies(world.get());
      ++world->m_FrameCount;
    }
  }

  std::vector<STRATEGY_INSTRUCTION> m_Programs[174];
};

}  // namespace ves::test
