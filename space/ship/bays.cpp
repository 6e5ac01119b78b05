// The five bays of an object: an object docked is removed into the first
// empty one with its pilot and mission link, and launched from it again.
#include <cstring>

#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/motion/motion.h"
#include "space/ship/player_systems.h"
#include "space/world/object_table.h"

namespace {

constexpr int32_t EVENT_DOCKED = 2;
constexpr int32_t EVENT_LEFT = 9;
constexpr int32_t EVENT_LAUNCHED = 3;
constexpr int32_t EVENT_AT_NAV = 8;
constexpr int16_t STRAT_LEAVE_BAY = 26;
constexpr KIT_VECTOR3 BAY_DRIFT = {0.0f, -0.7f, 0.0f};

// The new object appears at the carrier's own position and in its clan, as a full or a parked
// object according to whether the carrier is local.
int32_t create_in_bay_of(SPACE_WORLD* world, const SPACE_OBJECT& c, int32_t carrier, const SPACE_BAY& bay) {
  if (c.m_Loc)
    return create_space_object(world, bay.m_Content, bay.m_Pilot, c.m_Clan, int16_t(carrier), c.m_pPosition[0],
                               c.m_pPosition[1], c.m_pPosition[2]);
  return create_parked_object(world, bay.m_Content, bay.m_Pilot, c.m_Clan, int16_t(carrier), c.m_X, c.m_Y, c.m_Z);
}

}  // namespace

// If no bay is empty, nothing happens: no event is sent and the object stays in the world.
void dock_in_bay(SPACE_WORLD* world, int32_t carrier, int32_t slot) {
  for (SPACE_BAY& bay : world->m_Objects[carrier].m_Bays) {
    // A content of -1 marks an empty bay; any other value is the object type it holds.
    if (bay.m_Content != -1) continue;
    SPACE_OBJECT& o = world->m_Objects[slot];
    mission_object_event(&o.m_Misn, EVENT_DOCKED, slot);
    mission_object_event(&o.m_Misn, EVENT_LEFT, slot);
    bay.m_Content = o.m_Type;
    bay.m_Strategy = bay.m_Word = 0;
    // Copied after both events, which receive the address of m_Misn, so the bay keeps whatever
    // link they leave there. All reads from the object must precede its removal below.
    bay.m_Link = o.m_Misn;
    bay.m_Pilot = o.m_Pilot;
    remove_space_object(world, slot);
    return;
  }
}

void launch_from_bay(SPACE_WORLD* world, int32_t carrier, int32_t b) {
  SPACE_OBJECT& c = world->m_Objects[carrier];
  SPACE_BAY& bay = c.m_Bays[b];
  if (bay.m_Content == -1) return;
  const int32_t slot = create_in_bay_of(world, c, carrier, bay);
  // The bay is emptied only at the very end, so a failed creation leaves its content ready for
  // another try.
  if (slot < 0) return;
  if (carrier == world->m_PlayerObject) world->m_DockTarget = slot;
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_pActor->m_Matrix = c.m_pActor->m_Matrix;
  coast(world, slot);
  KIT_VECTOR3 drift;
  // Turns the drift into the carrier's frame, so the object leaves at 0.7 along the carrier's own
  // negative y axis however the carrier is turned.
  kit_matrix34_apply_vector(&drift, &BAY_DRIFT, &c.m_pActor->m_Matrix);
  o.m_Drift[0] = drift.x;
  o.m_Drift[1] = drift.y;
  o.m_Drift[2] = drift.z;
  std::memset(o.m_Id, 0, sizeof o.m_Id);
  std::memcpy(o.m_Id, bay.m_Name, sizeof bay.m_Name);
  // Ends the name within the copied bytes, so at most BAY_NAME_SIZE - 1 characters survive.
  o.m_Id[BAY_NAME_SIZE - 1] = 0;
  o.m_Target = c.m_Target;
  o.m_Leader = int16_t(carrier);
  o.m_Clan = c.m_Clan;
  // A bay strategy of 0 means none was set, and the one given at creation is kept instead. It must
  // be saved before the next line overwrites m_Strat.
  o.m_SavedStrat = bay.m_Strategy ? bay.m_Strategy : o.m_Strat;
  o.m_Strat = STRAT_LEAVE_BAY;
  o.m_Misn = bay.m_Link;
  mission_object_event(&o.m_Misn, EVENT_LAUNCHED, slot);
  if (o.m_Nav == player_state.m_CurrentSystem) mission_object_event(&o.m_Misn, EVENT_AT_NAV, slot);
  bay.m_Content = -1;
}
