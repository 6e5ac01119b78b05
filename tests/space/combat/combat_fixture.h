// A world for the weapons and collisions: box models of known sizes stand
// in the model cache for the ships', missiles', mines' and bolts' models,
// the fixed objects' slots 0-28 are taken, objects are created by type
// where a test puts them, and every sound the combat asks for is recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/settings.h"
#include "engine/sound/game_clock.h"
#include "game/flow/game_thread.h"
#include "space/combat/collisions.h"
#include "space/combat/combat_sound.h"
#include "space/combat/projectiles.h"
#include "space/combat/weapons.h"
#include "space/lines/fast_sqrt.h"
#include "tests/space/ai/strategy_fixture.h"

namespace ves::test {

class CombatTest : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    init_fast_sqrt();
    game_settings = GAME_SETTINGS{};
    restart_flag = 0;
    timer_ticks = 1000;
    for (int16_t& c : world->m_SystemCondition) c = 255;
    // Fighters 3 across (x 2.4, y 0.6, z 3 each way), everything else a
    // small box; bolts 1 unit long.
    for (int32_t model = 1; model < MODEL_COUNT; ++model) {
      const bool bolt = model >= 33 && model <= 41;
      give_model(model, bolt ? KIT_VECTOR3{0.1f, 0.1f, 0.5f} : KIT_VECTOR3{2.4f, 0.6f, 3.0f});
    }
    set_combat_sound_observer([this](int32_t sound, int32_t volume) { sounds.push_back({sound, volume}); });
    // Slots 0-28 hold the fixed objects, parked far away: ships, missiles
    // and mines are created from slot 29 on, as in a flight.
    for (int32_t k = 0; k < FIXED_OBJECT_COUNT; ++k)
      ASSERT_EQ(create_parked_object(world.get(), 5, -1, 1, -1, 100000, 100000, 100000), k);
  }
  void TearDown() override {
    set_combat_sound_observer({});
    for (KIT_MODEL* m : m_Models) kit_model_free(m);
    m_Models.clear();
    restart_flag = 0;
    StrategyTest::TearDown();
  }

  // A box model of half sizes h (8 corners about the pivot) as level 0 of
  // the model.
  void give_model(int32_t model, KIT_VECTOR3 h) {
    KIT_MODEL* m = kit_model_allocate("box", 8, 0);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 8; ++i)
      m->m_pVertices[i].m_Position = {i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    kit_model_update(m);
    const int32_t slot = int32_t(m_Models.size());
    world->m_ModelSlots[slot].m_pModel = m;
    world->m_ModelCache[model].m_Slots[0] = int16_t(slot);
    world->m_ModelCache[model].m_nLoaded = 1;  // cached: no room is made for it
    m_Models.push_back(m);
  }

  // A local object of the type at the point: its slot.
  int32_t ship(int16_t type, float x, float y, float z, int16_t clan = 2, int16_t leader = -1) {
    const int32_t slot = create_space_object(world.get(), type, -1, clan, leader, x, y, z);
    EXPECT_GE(slot, 0) << "type " << type;
    return slot;
  }
  // The player's ship (type 19) at the point, looking along -Z.
  int32_t player(float x = 0, float y = 0, float z = 0) {
    world->m_PlayerObject = ship(19, x, y, z, 0);
    return world->m_PlayerObject;
  }
  float* at(int32_t slot) { return object(slot).m_pPosition; }
  int32_t live_bolts() const {
    int32_t n = 0;
    for (const PROJECTILE& p : world->m_Projectiles) n += p.m_Type != 0;
    return n;
  }
  bool sounded(int32_t sound, int32_t volume) const {
    for (const auto& s : sounds)
      if (s.first == sound && s.second == volume) return true;
    return false;
  }
  int32_t calls_starting(const std::string& prefix) const {
    int32_t n = 0;
    for (const std::string& c : placeholder_calls()) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  std::vector<std::pair<int32_t, int32_t>> sounds;
  std::vector<KIT_MODEL*> m_Models;
};

}  // namespace ves::test
