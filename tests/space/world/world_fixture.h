// A world as a flight has it: the engine heaps, the flight's 3D memory, the
// kit started, a main root and the actors of every slot. Each test gets a
// fresh world; the player's record is reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/placeholder_log.h"
#include "engine/core/random.h"
#include "engine/memory/memory.h"
#include "game/state/game_state.h"
#include "platform/render3d/render3d.h"
#include "space/effects/effect_records.h"
#include "space/render/render_memory.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace ves::test {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mem_init();
    // No effect slot holds an actor until a test makes them (init_effects).
    for (EFFECT_SLOT& e : effect_slots) e = EFFECT_SLOT{};
    world = std::make_unique<SPACE_WORLD>();
    build_render_memory(world.get());
    kit_begin();
    root = kit_actor_allocate(KIT_ACTOR_NONE);
    create_flight_actors(world.get(), root);
    player_state = PLAYER_STATE{};
    player_state.m_CurrentSystem = 5;
    srand15(1234);
    clear_placeholder_calls();
  }
  void TearDown() override {
    kit_end();
    free_render_memory(world.get());
    world.reset();
    mem_shutdown();
  }

  SPACE_OBJECT& object(int32_t slot) { return world->m_Objects[slot]; }
  bool called(const std::string& call) const {
    for (const std::string& c : placeholder_calls())
      if (c == call) return true;
    return false;
  }

  std::unique_ptr<SPACE_WORLD> world;
  KIT_ACTOR* root = nullptr;
};

}  // namespace ves::test
