// A flight of the demo data set up for the cockpit's tests, with objects
// placed around the player and the placeholders' calls counted.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "space/cockpit/cockpit.h"
#include "space/flight/flight.h"
#include "space/flight/flight_state.h"
#include "tests/space/flight/flight_fixture.h"

namespace ves::test {

class CockpitTest : public ves::test::FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    set_up_flight(world.get());
    world->m_PanelMode = PANEL_NONE;
    ves::clear_placeholder_calls();
  }
  void TearDown() override {
    tear_down_flight(world.get());
    FlightTest::TearDown();
  }

  SPACE_OBJECT& place(int32_t slot, int16_t type, float x, float y, float z) {
    SPACE_OBJECT& o = object(slot);
    o.m_Type = type;
    o.m_Loc = 1;
    o.m_Nav = int16_t(player_state.m_CurrentSystem);
    const float* p = player().m_pPosition;
    o.m_pPosition[0] = p[0] + x, o.m_pPosition[1] = p[1] + y, o.m_pPosition[2] = p[2] + z;
    return o;
  }
  uint8_t pixel(int32_t x, int32_t y) const { return screen_rows[y][x]; }
  int32_t calls(const std::string& prefix) const {
    int32_t n = 0;
    for (const std::string& c : ves::placeholder_calls()) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  // The player's actor looks along -Z with +Y up.
  void face_forward() {
    KIT_MATRIX34& m = player().m_pActor->m_Matrix;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m.m[r][c] = r == c ? 1.0f : 0.0f;
  }
};

}  // namespace ves::test
