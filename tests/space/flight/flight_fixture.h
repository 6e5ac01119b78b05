// A flight on the demo data: the display headless, the engine heaps, the
// demo install current with its model and texture archives open, the player
// with the first ship type on Halden's landing field and no mission ships.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "space/world/space_world.h"

namespace ves::test {

class FlightTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  SPACE_OBJECT& object(int32_t slot) { return world->m_Objects[slot]; }
  SPACE_OBJECT& player() { return world->m_Objects[world->m_PlayerObject]; }

  std::unique_ptr<SPACE_WORLD> world;
};

}  // namespace ves::test
