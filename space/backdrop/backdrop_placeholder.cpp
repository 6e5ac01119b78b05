// Placeholder of the star field and the backdrop until they are built: the
// backdrop scene has a light and its camera and renders empty; of the
// per-frame work only the landing runs, the departure planet taken as the
// nearest. Each planet record holds its cell.
#include "engine/core/fatal_error.h"
#include "game/state/game_state.h"
#include "space/backdrop/backdrop.h"
#include "space/flight/flight_state.h"
#include "space/geo/geography.h"
#include "space/world/space_world.h"

void build_starfield(SPACE_WORLD*) {}
void build_space_dust(SPACE_WORLD*) {}

void build_backdrop(SPACE_WORLD* world) {
  for (int32_t p = 0; p < PLANET_COUNT; ++p) {
    const GEO_CELL c = planet_cell(p);
    world->m_Backdrop[p].m_Cell[0] = c.x, world->m_Backdrop[p].m_Cell[1] = c.y, world->m_Backdrop[p].m_Cell[2] = c.z;
  }
  KIT_ACTOR* camera = kit_actor_allocate(KIT_ACTOR_CAMERA);
  if (!camera) fatal_error("Out of memory for the backdrop camera");
  KIT_CAMERA* c = kit_actor_camera(camera);
  c->m_FieldOfView = FLIGHT_FIELD_OF_VIEW;
  c->m_Aspect = FLIGHT_ASPECT;
  c->m_Hither = 1.0f;
  c->m_Yon = 1024.0f;
  world->m_pBackdropCamera = kit_actor_add(backdrop_root, camera);
  KIT_ACTOR* light = kit_actor_allocate(KIT_ACTOR_LIGHT);
  if (!light) fatal_error("Out of memory for the backdrop light");
  kit_light_enable(kit_actor_add(backdrop_root, light));
}

void draw_starfield(SPACE_WORLD*) {}

void update_backdrop(SPACE_WORLD* world) {
  if (world->m_ArrivalMode != 1) return;
  if (world->m_ArrivalDelay > 0) {
    --world->m_ArrivalDelay;
    return;
  }
  if (departure_location >= 0 && departure_location < PLANET_COUNT) world->m_NearestPlanet = departure_location;
  world->m_EndCode = world->m_NearestPlanet;
}

void draw_space_dust(SPACE_WORLD*) {}
void draw_lens_flare(SPACE_WORLD*) {}

void free_starfield(SPACE_WORLD*) {}
void free_space_dust(SPACE_WORLD*) {}
