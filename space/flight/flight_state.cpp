// The flight's own state, the landing scenes and the small operations the
// set-up, the loop and the flight screens share.
#include "space/flight/flight_state.h"

#include "engine/input/input.h"
#include "engine/sound/game_clock.h"
#include "space/effects/effect_records.h"
#include "space/flight/flight.h"
#include "space/world/space_world.h"

// Holds the shared render pointers and counters of a flight, null or zero until set, with helpers
// that restart the frame clock, read the mouse and hide actors without a model.
KIT_PIXELMAP* flight_depth_pixelmap = nullptr;
uint16_t* flight_depth_buffer = nullptr;
KIT_ACTOR* main_root = nullptr;
KIT_ACTOR* backdrop_root = nullptr;
int32_t flight_frame_counter = 0;
uint8_t* screen_rows[SCREEN_ROWS] = {};

// Indexed by location code: code 18, the first base, gives scene 26, and code 35, the time-out,
// gives 38.
const int16_t landing_scene_table[LOCATION_CODE_COUNT] = {
    1,  3,  8,  11, 14, 17, 21, 25, 29, 29, 36, 36, 33, 33, 34, 34, 35, 35,  // planets
    26, 28, 28, 27, 27, 27, 27, 37, 37, 37, 37, 32, 32, 32, 32, 30, 30,      // bases
    38,                                                                      // time-out
};

void reset_frame_clock(SPACE_WORLD* world) {
  const int32_t now = timer_ticks;
  // The first frame gets a fixed length of 20 ticks, so time spent before the call is not counted.
  world->m_FrameStart = now;
  world->m_FrameEnd = now + 20;
  world->m_FrameTime = 20;
}

void read_flight_mouse(SPACE_WORLD* world) {
  poll_mouse(&world->m_MouseX, &world->m_MouseY, &world->m_MouseLeft, &world->m_MouseRight);
  world->m_MouseAny = int16_t(world->m_MouseLeft || world->m_MouseRight);
}

void hide_empty_actors(SPACE_WORLD* world) {
  for (SPACE_OBJECT& o : world->m_Objects)
    if (!o.m_pActor->m_pModel) o.m_pActor->m_Kind = KIT_ACTOR_NONE;
  for (PROJECTILE& p : world->m_Projectiles)
    if (!p.m_pActor->m_pModel) p.m_pActor->m_Kind = KIT_ACTOR_NONE;
  // An effect slot may have no actor, hence the extra test; objects and projectiles must already
  // have theirs.
  for (EFFECT_SLOT& e : effect_slots)
    if (e.m_pActor && !e.m_pActor->m_pModel) e.m_pActor->m_Kind = KIT_ACTOR_NONE;
}
