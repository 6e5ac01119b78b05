// A world for local space and the flight events: the combat world's box
// models, the player's ship and the camera object at the bubble's centre,
// and a hidden actor for each backdrop planet.
#pragma once

#include <string>

#include "game/state/mail_slots.h"
#include "space/local/local_space.h"
#include "tests/space/combat/combat_fixture.h"

namespace ves::test {

class LocalTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    world->m_CameraObject = ship(TYPE_CAMERA, 0, 0, 0);
    player();
    for (BACKDROP_PLANET& b : world->m_Backdrop) b.m_pActor = kit_actor_allocate(KIT_ACTOR_NONE);
    for (MAIL_SLOT& m : mail_slots) m = {};
    world->m_MailAlertVoice = -1;
    world->m_View = 4;
  }
  void TearDown() override {
    for (MAIL_SLOT& m : mail_slots) m = {};
    for (BACKDROP_PLANET& b : world->m_Backdrop) b.m_pActor = nullptr;
    CombatTest::TearDown();
  }

  void centre(int32_t x, int32_t y, int32_t z) {
    world->m_CentreX = x;
    world->m_CentreY = y;
    world->m_CentreZ = z;
  }
  int32_t count_type(int16_t type) const {
    int32_t n = 0;
    for (const SPACE_OBJECT& o : world->m_Objects) n += o.m_Type == type;
    return n;
  }
  // Objects of slots 29-148 other than the player and the camera.
  int32_t others() const {
    int32_t n = 0;
    for (int32_t s = FIRST_SHIP_SLOT; s < SPACE_OBJECT_COUNT; ++s)
      n += world->m_Objects[s].m_Type > 0 && s != world->m_PlayerObject && s != world->m_CameraObject;
    return n;
  }
};

}  // namespace ves::test
