/*
 * Prepares the flight world's slot tables and ties object, projectile and light slots to their
 * render actors. Records and actors point at each other, and a record's position pointer aims into
 * its actor's matrix, so writing a position moves the actor with no copy step.
 */
#include "space/world/space_world.h"

#include "engine/core/fatal_error.h"
#include "space/world/object_table.h"

namespace {

// The flight's pools hold an actor for every slot; running out is a fault
// of the set-up, not of the data.
KIT_ACTOR* new_actor(uint8_t kind) {
  KIT_ACTOR* actor = kit_actor_allocate(kind);
  if (!actor) fatal_error("Out of memory for the flight's actors");
  return actor;
}

}  // namespace

SPACE_WORLD::SPACE_WORLD() { init_space_world(this); }

void init_space_world(SPACE_WORLD* world) {
  world->m_Mode = 0;
  world->m_fRadarSphere = 0;
  // The member initialiser leaves zeros here, and 0 is a valid object slot, so -1 has to be
  // written.
  for (int16_t& slot : world->m_RecordSlots) slot = -1;
}

KIT_MODEL* level_model(const SPACE_WORLD* world, int32_t model, int32_t level) {
  if (model <= 0 || model >= MODEL_COUNT || level < 0 || level >= MODEL_LEVELS) return nullptr;
  const int16_t slot = world->m_ModelCache[model].m_Slots[level];
  // A level that is not loaded holds slot -1 and yields null here.
  if (slot < 0 || slot >= MODEL_SLOT_COUNT) return nullptr;
  return world->m_ModelSlots[slot].m_pModel;
}

void create_flight_actors(SPACE_WORLD* world, KIT_ACTOR* root) {
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    KIT_ACTOR* actor = kit_actor_add(root, new_actor(KIT_ACTOR_MODEL));
    actor->m_Kind = KIT_ACTOR_NONE;
    kit_matrix34_identity(&actor->m_Matrix);
    actor->m_pUser = &o;
    o.m_pActor = actor;
    o.m_pPosition = actor->m_Matrix.m[3];
    o.m_Type = 0;
    o.m_Flags = 0;
    o.m_Strat = 0;
    o.m_Stage = 0;
    o.m_Level = 0;
    o.m_Pilot = NO_PILOT;
    update_object_flags(world, slot);
  }
  // Looked up once and shared by all bolts; if the level is not cached yet, every projectile actor
  // gets a null model.
  KIT_MODEL* bolt = level_model(world, object_type_table[TYPE_FIRST_BOLT].m_Model, 0);
  for (PROJECTILE& p : world->m_Projectiles) {
    KIT_ACTOR* actor = kit_actor_add(root, new_actor(KIT_ACTOR_MODEL));
    actor->m_Kind = KIT_ACTOR_NONE;
    kit_matrix34_identity(&actor->m_Matrix);
    actor->m_pUser = &p;
    actor->m_pModel = bolt;
    actor->m_Style = KIT_STYLE_EDGES;
    p.m_pActor = actor;
    p.m_pPosition = actor->m_Matrix.m[3];
  }
  for (LIGHT_SLOT& l : world->m_Lights) {
    l.m_pActor = new_actor(KIT_ACTOR_LIGHT);
    KIT_LIGHT* light = kit_actor_light(l.m_pActor);
    light->m_Type = KIT_LIGHT_POINT;
    // Attenuation 1 / (1 + 0·d + 0·d²) stays 1, so distance does not dim the light.
    light->m_Constant = 1.0f;
    light->m_Linear = 0.0f;
    light->m_Quadratic = 0.0f;
    l.m_Object = -1;
  }
}

// The slot keeps its actor pointer, so the same light can be used again without a new allocation.
void detach_light(SPACE_WORLD* world, int32_t slot) {
  LIGHT_SLOT& l = world->m_Lights[slot];
  l.m_Object = -1;
  kit_light_disable(l.m_pActor);
  kit_actor_remove(l.m_pActor);
}
