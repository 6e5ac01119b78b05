// Ships launched from a carrier by its strategy.
#include "space/ai/strategies.h"
#include "space/local/local_space.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

// Spent on a successful launch alone: when no object slot is found the counter stays 0 and the
// next call may try again.
constexpr int32_t CARRIER_COOLDOWN = 25;
constexpr float LAUNCH_DRIFT = 48.0f;

}  // namespace

void launch_from_carrier(SPACE_WORLD* world, int32_t carrier, int16_t type, int16_t clan, int16_t pilot) {
  if (world->m_CarrierCooldown != 0) return;
  const SPACE_OBJECT& c = world->m_Objects[carrier];
  const int32_t slot =
      create_space_object(world, type, pilot, clan, -1, c.m_pPosition[0], c.m_pPosition[1], c.m_pPosition[2]);
  if (slot < 0) return;
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Duration = DUR_LOCAL;
  o.m_pActor->m_Matrix = c.m_pActor->m_Matrix;
  // Launches leave along the carrier's own up axis: (0, 48, 0) turned by its matrix, so a rolled
  // carrier releases them sideways in the world.
  const KIT_VECTOR3 up = {0.0f, LAUNCH_DRIFT, 0.0f};
  KIT_VECTOR3 drift;
  kit_matrix34_apply_vector(&drift, &up, &c.m_pActor->m_Matrix);
  o.m_Drift[0] = drift.x;
  o.m_Drift[1] = drift.y;
  o.m_Drift[2] = drift.z;
  // Called last, once orientation and drift are in place.
  call_strategy(world, slot, STRAT_CARRIER_LAUNCH, 0);
  world->m_CarrierCooldown = CARRIER_COOLDOWN;
}
