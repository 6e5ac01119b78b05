// The events that end or shape a flight: the arrival at a base, the
// player's death and the view-9 chase camera.
#include "space/local/flight_events.h"

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "game/flow/game_thread.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "space/ai/strategies.h"
#include "space/backdrop/camera_views.h"
#include "space/combat/collisions.h"
#include "space/flight/flight.h"
#include "space/local/mission_actions.h"
#include "space/motion/motion.h"
#include "space/speech/pilots.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t LAST_ARRIVAL_BASE = 16;
constexpr int32_t BASE_ZERO_GAMEVAR = 26;
constexpr float BASE_ZERO_REACH = 150.0f;
constexpr float LANDING_PROMPT_REACH = 165.0f;
constexpr float DOCKING_REACH = 600.0f;
// An index into m_Cooldown, not a length of time; the length is the 120 below.
constexpr int32_t LANDING_PROMPT_COOLDOWN = 3;
constexpr int32_t LANDING_PROMPT_FRAMES = 120;
constexpr int32_t LANDING_PROMPT_MEMBER = 353;
constexpr int32_t ARRIVAL_DOCK = 2;

constexpr int16_t TYPE_WRECK = 69;
constexpr int32_t WRECK_LIFE_DROP = 31072;
constexpr int32_t DEATH_VIEW = 4;
constexpr int32_t DEATH_COUNT_HELD = 9999;
constexpr int32_t WRECKAGE_PIECES = 6;
constexpr int32_t WRECKAGE_KINDS = 5;
// Eight entries to match the & 7 that picks one. None is 0, so a piece gets some drift on each
// axis, from 0.005 to 0.035 in size after scaling.
constexpr float SPIN_TABLE[8] = {-0.35f, -0.25f, -0.15f, -0.05f, 0.05f, 0.15f, 0.25f, 0.35f};
constexpr float WRECKAGE_SPIN = 0.1f;
constexpr float WRECK_DRIFT = 0.3f;
constexpr float DEATH_CAMERA_BACK = 100.0f;
constexpr float DEATH_CAMERA_DRIFT = 0.5f;

constexpr int32_t CHASE_VIEW = 9;
constexpr int32_t CHASE_FRAMES = 200;
constexpr KIT_VECTOR3 CHASE_POINT = {0.0f, 10.0f, 2.0f};
constexpr float CHASE_SPEED_BACK = 50.0f;

// Writes the current drift and its target together. Passing the same array for both starts the
// object at its target.
void set_drift(SPACE_OBJECT& o, const float target[3], const float drift[3]) {
  for (int a = 0; a < 3; ++a) {
    o.m_DriftTarget[a] = target[a];
    o.m_Drift[a] = drift[a];
  }
}

void scatter_wreckage(SPACE_WORLD* world, const float at[3]) {
  for (int32_t k = 0; k < WRECKAGE_PIECES; ++k) {
    const int32_t slot = create_space_object(world, int16_t(TYPE_FIRST_DEBRIS + rand15() % WRECKAGE_KINDS), -1,
                                             CLAN_NEUTRAL, -1, at[0], at[1], at[2]);
    // A piece that finds no slot is skipped and the others are still tried.
    if (slot < 0) continue;
    SPACE_OBJECT& o = world->m_Objects[slot];
    float spin[3];
    for (float& s : spin) s = SPIN_TABLE[rand15() & 7] * WRECKAGE_SPIN;
    set_drift(o, spin, spin);
    // Adds 0 to 15 so that the pieces' lives can differ.
    o.m_Life = int16_t(o.m_Life + (rand15() & 15));
  }
}

}  // namespace

void check_arrival(SPACE_WORLD* world) {
  const int32_t base = world->m_NearestBase;
  const float d = world->m_BaseDistance;
  if (base < 0 || base > LAST_ARRIVAL_BASE) return;
  // Base 0 needs no docking request: the gamevar and the distance decide, and the arrival modes
  // below do not apply to it.
  if (base == 0) {
    if (d <= BASE_ZERO_REACH && gamevars[BASE_ZERO_GAMEVAR] != 0) world->m_EndCode = LOCATION_FIRST_BASE;
    return;
  }
  if (world->m_ArrivalMode == 0) {
    // The cooldown restarts even with sound switched off, so the prompt's timing does not depend
    // on the setting.
    if (d < LANDING_PROMPT_REACH && world->m_Cooldown[LANDING_PROMPT_COOLDOWN] == 0) {
      if (game_settings.m_GlobalSound) play_speech(world, &world->m_SpeechBig, LANDING_PROMPT_MEMBER, 0);
      world->m_Cooldown[LANDING_PROMPT_COOLDOWN] = LANDING_PROMPT_FRAMES;
    }
  } else if (world->m_ArrivalMode == ARRIVAL_DOCK) {
    // Docking ends the flight once the delay is 0 and the base is near: base 5 gives code 23. A
    // running delay drops by one per call at any distance, and the end code waits for a later
    // call.
    if (d < DOCKING_REACH && world->m_ArrivalDelay == 0)
      world->m_EndCode = LOCATION_FIRST_BASE + base;
    else if (world->m_ArrivalDelay > 0)
      --world->m_ArrivalDelay;
  }
}

void kill_player(SPACE_WORLD* world) {
  // Raised further down, this flag makes repeated calls during the death sequence do nothing.
  if (restart_flag) return;
  for (int32_t s = 0; s < MISSION_SLOT_COUNT; ++s) {
    // Must come before the reset, which would clear the slot data that the release works from.
    release_mission_ships(world, s, mission_slots[s].m_ReleaseMode);
    reset_mission_slot(mission_slots[s]);
  }
  for (MAIL_SLOT& m : mail_slots)
    if (m.m_Countdown > 0) m.m_Countdown = 0;
  restart_flag = 1;
  select_view(world, DEATH_VIEW);

  const int32_t player = world->m_PlayerObject;
  float at[3] = {};
  if (player >= 0) {
    // The position is copied out first because the slot is destroyed and refilled as a wreck
    // below, then moved back to this point. Without a player it stays at the origin, and the
    // camera and pieces are placed there.
    for (int a = 0; a < 3; ++a) at[a] = world->m_Objects[player].m_pPosition[a];
    destroy_ship(world, player, -1);
    replace_space_object(world, player, TYPE_WRECK);
    SPACE_OBJECT& p = world->m_Objects[player];
    for (int a = 0; a < 3; ++a) p.m_pPosition[a] = at[a];
    p.m_Life = int16_t(p.m_Life - WRECK_LIFE_DROP);
    p.m_Ship = 0;
    // Recomputed after the type, life and ship fields have changed.
    update_object_flags(world, player);
    const float drift[3] = {0.0f, 0.0f, WRECK_DRIFT};
    set_drift(p, drift, drift);
  }
  const int32_t camera = world->m_CameraObject;
  if (camera >= 0) {
    SPACE_OBJECT& c = world->m_Objects[camera];
    // With an identity matrix the camera sits 100 units along world z from the wreck, whichever
    // way the ship was facing.
    kit_matrix34_identity(&c.m_pActor->m_Matrix);
    c.m_pPosition[0] = at[0];
    c.m_pPosition[1] = at[1];
    c.m_pPosition[2] = at[2] + DEATH_CAMERA_BACK;
    // The camera starts with the wreck's drift of 0.3 but has a target of 0.5 on the same axis.
    const float target[3] = {0.0f, 0.0f, DEATH_CAMERA_DRIFT};
    const float drift[3] = {0.0f, 0.0f, WRECK_DRIFT};
    set_drift(c, target, drift);
    set_strategy(world, camera, 0);
  }
  scatter_wreckage(world, at);
  world->m_DeathCount = world->m_ArrivalDelay > 0 ? DEATH_COUNT_HELD : DEATH_COUNT_START;
}

void step_chase_camera(SPACE_WORLD* world) {
  // Counts in all views, so after a long stay elsewhere it is already at or below 0 and view 9
  // gets a fresh camera point on its first frame.
  --world->m_ChaseCountdown;
  if (world->m_View != CHASE_VIEW || world->m_ChaseCountdown > 0) return;
  world->m_ChaseCountdown = CHASE_FRAMES + rand15() % CHASE_FRAMES;
  const int32_t player = world->m_PlayerObject, camera = world->m_CameraObject;
  if (player < 0 || camera < 0) return;
  const SPACE_OBJECT& p = world->m_Objects[player];
  const KIT_MATRIX34& m = p.m_pActor->m_Matrix;
  KIT_VECTOR3 eye;
  kit_matrix34_apply_point(&eye, &CHASE_POINT, &m);
  // Speed pushes the eye further along the ship's z axis: at speed 2 it lies 100 units beyond the
  // fixed point (0, 10, 2), which is itself in the ship's frame.
  const float back = p.m_Speed * CHASE_SPEED_BACK;
  eye.x += m.m[2][0] * back;
  eye.y += m.m[2][1] * back;
  eye.z += m.m[2][2] * back;
  SPACE_OBJECT& c = world->m_Objects[camera];
  c.m_pPosition[0] = eye.x;
  c.m_pPosition[1] = eye.y;
  c.m_pPosition[2] = eye.z;
  look_at(&c.m_pActor->m_Matrix, eye, {p.m_pPosition[0], p.m_pPosition[1], p.m_pPosition[2]});
}
