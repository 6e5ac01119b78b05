// The flight's effects: 80 slots of child actors hung from objects, the
// animation groups whose frames they cycle, the ring of a type-18 object
// and the player's afterburner flames.
#include "space/effects/effects.h"

#include <algorithm>

#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "space/combat/weapons.h"
#include "space/effects/effect_records.h"
#include "space/effects/turrets.h"
#include "space/resources/pixelmap_cache.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

// Keeps a fixed pool of effect slots, each owning one actor for the whole flight. spawn_effect
// fills a free slot and hangs its actor under an object's actor, so the effect moves with that
// object; remove_effect unhooks the actor and leaves it for reuse. update_effects runs the
// afterburner first, then drops effects whose object is gone, steps the animations and aims the
// turrets. init_effects must run before the first spawn, and free_effects ends the pool's use.
EFFECT_SLOT effect_slots[EFFECT_SLOT_COUNT];
// The frame count of a row bounds every loop over its names, so the two must agree. A period of 5
// holds each frame for five units of m_FrameTime, so the seven frames of group 1 take 35.
ANIM_GROUP anim_groups[ANIM_GROUP_COUNT] = {
    {{}, {}, {}, nullptr, 0, 0},
    {{}, {"MK2-1.pix", "MK2-2.pix", "MK2-3.pix", "MK2-4.pix", "MK2-5.pix", "MK2-6.pix", "MK2-7.pix"}, {}, nullptr, 7, 5},
    {{},
     {"FLX0000.pix", "FLX0001.pix", "FLX0002.pix", "FLX0003.pix", "FLX0004.pix", "FLX0005.pix", "FLX0006.pix",
      "FLX0007.pix"},
     {},
     nullptr,
     8,
     5},
    {{},
     {"FLM0000.pix", "FLM0001.pix", "FLM0002.pix", "FLM0003.pix", "FLM0004.pix", "FLM0005.pix", "FLM0006.pix",
      "FLM0007.pix"},
     {},
     nullptr,
     8,
     5},
};

namespace {

constexpr int32_t RING_LIGHTS = 12;
constexpr int32_t RING_MODEL = 57;
// A full turn is 65536 units. Twelve steps of 5460 make 65520, so the ring closes to within 16
// units.
constexpr KIT_ANGLE RING_STEP = 0x1554;  // 30 degrees
constexpr KIT_VECTOR3 RING_POINT = {0.0f, 30.0f, 0.0f};

constexpr int32_t FLAME_POINTS[2] = {EXTRA_POINTS, EXTRA_POINTS + 1};
// Models and groups are paired by index: model 49 runs group 2 and model 50 runs group 3, and both
// are placed at each flame point.
constexpr int32_t FLAME_MODELS[2] = {49, 50};
constexpr int32_t FLAME_GROUPS[2] = {2, 3};
constexpr int32_t FLAME_VALUE = 2;
constexpr float AFTERBURNER_FACTOR = 2.0f;
constexpr float BOOSTER_SHARE[4] = {0.0f, 1.0f, 2.0f, 3.0f};  // tenths of the speed, by grade
constexpr int32_t SYSTEM_AFTERBURNER = 3;
constexpr int32_t ENGINE_SAMPLE = 18, ENGINE_VOLUME = 90, ENGINE_LOOPS = 7, ENGINE_FADE = 1;

KIT_MATRIX34 identity() {
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  return m;
}

// The slots themselves record whether the afterburner is lit; no separate flag has to be kept in
// step with them.
bool has_flames(int32_t player) {
  for (const EFFECT_SLOT& e : effect_slots)
    if (e.m_fActive && e.m_Object == player && e.m_Kind == EFFECT_LOOPING) return true;
  return false;
}

void light_flames(SPACE_WORLD* world, int32_t player) {
  const MOUNT_POINTS& points = ship_mount_points(ship_class_of(world, world->m_Objects[player].m_Type));
  const KIT_MATRIX34 m = identity();
  for (int32_t point : FLAME_POINTS)
    for (int k = 0; k < 2; ++k)
      spawn_effect(world, level_model(world, FLAME_MODELS[k], 0), player, points.m_Points[point], m, FLAME_GROUPS[k],
                   EFFECT_LOOPING, FLAME_VALUE);
  if (game_settings.m_GlobalSound && game_settings.m_EngineNoise)
    fade_voice(play_sound(&space_sounds, ENGINE_SAMPLE, ENGINE_VOLUME, ENGINE_LOOPS, 64, no_pitch_shift()), ENGINE_FADE);
}

// The player's afterburner: twice the top speed (more with a booster, less
// with the afterburner system damaged) and the flames while it burns.
void step_afterburner(SPACE_WORLD* world) {
  const int32_t player = world->m_PlayerObject;
  if (player < 0) return;
  SPACE_OBJECT& p = world->m_Objects[player];
  const float top = object_type_table[p.m_Type].m_MaxSpeed;
  if (!p.m_Afterburner) {
    // Flames still present mean that the burn has just ended. The wanted speed is reset in that
    // one frame, and later frames leave it to the other controls.
    if (has_flames(player)) {
      remove_object_flames(world, player);
      p.m_WantedSpeed = top;
    }
    return;
  }
  float speed = AFTERBURNER_FACTOR * top;
  // With a top speed of 200 and grade 3 this gives 400 + 20 * 3 = 460. The clamp keeps the grade
  // inside the table.
  speed += top / 10.0f * BOOSTER_SHARE[std::clamp(world->m_AfterburnerLevel, 0, 3)];
  const int32_t condition = world->m_SystemCondition[SYSTEM_AFTERBURNER];
  // Damage scales only the gain over the top speed: 460 at condition 51 becomes 200 + 260 * 51 /
  // 255 = 252, and condition 0 leaves just the top speed.
  if (condition < 255) speed = top + (speed - top) * float(condition) / 255.0f;
  p.m_WantedSpeed = speed;
  if (!has_flames(player)) light_flames(world, player);
}

void animate(EFFECT_SLOT& e, int32_t index, int32_t frame_time) {
  const ANIM_GROUP* g = e.m_pGroup;
  // A period of zero must stop here, as the loop below would never end with it.
  if (!g || !e.m_Period) return;
  int32_t tick = e.m_Tick + std::max(frame_time, 0);
  // A long frame can pass several animation frames: tick 3 plus a frame time of 8 at period 5 goes
  // 11, 6, 1, which advances two frames and keeps 1.
  while (tick >= e.m_Period) {
    tick -= e.m_Period;
    if (++e.m_Frame < g->m_nFrames) continue;
    // Returns at once, because remove_effect has reset the slot and the tick must not be written
    // into it.
    if (e.m_Kind == EFFECT_ONE_SHOT) return remove_effect(index);
    if (e.m_Kind == EFFECT_LOOPING) e.m_Frame = 0;
  }
  e.m_Tick = uint8_t(tick);
}

}  // namespace

void init_effects(SPACE_WORLD*) {
  for (EFFECT_SLOT& e : effect_slots) {
    e = EFFECT_SLOT{};
    e.m_pActor = kit_actor_allocate(KIT_ACTOR_MODEL);
    if (!e.m_pActor) continue;
    // The back pointer leads from an actor to its slot, so slots must stay at fixed addresses
    // while their actors live.
    e.m_pActor->m_pUser = &e;
    e.m_pPosition = e.m_pActor->m_Matrix.m[3];
  }
}

void free_effects(SPACE_WORLD*) {
  for (EFFECT_SLOT& e : effect_slots) {
    // An active actor still hangs under its object and has to be unhooked before it is freed.
    if (e.m_fActive && e.m_pActor) kit_actor_remove(e.m_pActor);
    if (e.m_pActor) kit_actor_free(e.m_pActor);
    e = EFFECT_SLOT{};
  }
}

void load_effect_textures(SPACE_WORLD*) {
  for (ANIM_GROUP& g : anim_groups)
    for (int32_t k = 0; k < g.m_nFrames; ++k) {
      KIT_PIXELMAP* pm = find_or_load_pixelmap(g.m_Names[k]);
      g.m_pFrames[k] = pm;
      g.m_fLoaded[k] = pm != nullptr;
      if (!pm) continue;
      // This reference is given back by release_pixelmap in free_effect_textures. A frame that
      // failed to load takes none and is not released.
      add_pixelmap_ref(pm);
      if (k == 0) g.m_pSavedPixels = pm->m_pPixels;
    }
}

void free_effect_textures(SPACE_WORLD*) {
  for (ANIM_GROUP& g : anim_groups) {
    // Frame 0 gets its own pixels back before its release, so the pixelmap is not given up with
    // pixels that belong elsewhere.
    if (g.m_fLoaded[0] && g.m_pFrames[0]) g.m_pFrames[0]->m_pPixels = g.m_pSavedPixels;
    for (int32_t k = 0; k < g.m_nFrames; ++k) {
      if (g.m_fLoaded[k]) release_pixelmap(g.m_pFrames[k]);
      g.m_fLoaded[k] = 0;
      g.m_pFrames[k] = nullptr;
    }
    g.m_pSavedPixels = nullptr;
  }
}

int32_t spawn_effect(SPACE_WORLD* world, KIT_MODEL* model, int32_t slot, const KIT_VECTOR3& point,
                     const KIT_MATRIX34& matrix, int32_t group, int32_t kind, int32_t value) {
  int32_t index = -1;
  for (int32_t k = 0; k < EFFECT_SLOT_COUNT && index < 0; ++k)
    if (!effect_slots[k].m_fActive) index = k;
  // With all 80 slots in use, the one-shot effect of lowest index gives up its slot. If none is a
  // one-shot, the spawn fails with -1.
  for (int32_t k = 0; k < EFFECT_SLOT_COUNT && index < 0; ++k)
    if (effect_slots[k].m_Kind == EFFECT_ONE_SHOT) {
      remove_effect(k);
      index = k;
    }
  if (index < 0) return -1;
  EFFECT_SLOT& e = effect_slots[index];
  if (!e.m_pActor) return -1;
  KIT_ACTOR* a = e.m_pActor;
  a->m_Matrix = matrix;
  // The point goes in after the matrix is copied, since the copy overwrites the translation row
  // too.
  a->m_Matrix.m[3][0] = point.x, a->m_Matrix.m[3][1] = point.y, a->m_Matrix.m[3][2] = point.z;
  a->m_pModel = model;
  a->m_Kind = KIT_ACTOR_MODEL;
  // Groups 1 to 3 animate; 0 or a number out of range gives a still model.
  ANIM_GROUP* g = group > 0 && group < ANIM_GROUP_COUNT ? &anim_groups[group] : nullptr;
  e.m_fActive = 1;
  e.m_fArmed = 0;
  e.m_pGroup = g;
  e.m_Frame = e.m_Tick = 0;
  e.m_Period = g ? g->m_Period : 0;
  e.m_Object = int16_t(slot);
  e.m_Value = uint8_t(value);
  e.m_Kind = uint8_t(kind);
  e.m_Direction = 0;
  kit_actor_add(world->m_Objects[slot].m_pActor, a);
  return index;
}

void remove_effect(int32_t index) {
  EFFECT_SLOT& e = effect_slots[index];
  e.m_fActive = 0;
  if (KIT_ACTOR* a = e.m_pActor) {
    if (!(a->m_Kind == KIT_ACTOR_NONE && !a->m_pModel)) kit_actor_remove(a);
    a->m_Kind = KIT_ACTOR_NONE;
  }
  // m_Object keeps its old value, so a search by object must test m_fActive first.
  e.m_fArmed = e.m_Frame = e.m_Tick = e.m_Period = e.m_Value = e.m_Kind = e.m_Direction = 0;
  e.m_pGroup = nullptr;
}

void remove_object_effects(SPACE_WORLD*, int32_t slot) {
  for (int32_t k = 0; k < EFFECT_SLOT_COUNT; ++k)
    if (effect_slots[k].m_fActive && effect_slots[k].m_Object == slot) remove_effect(k);
}

void remove_object_flames(SPACE_WORLD*, int32_t slot) {
  for (int32_t k = 0; k < EFFECT_SLOT_COUNT; ++k) {
    const EFFECT_SLOT& e = effect_slots[k];
    if (e.m_fActive && e.m_Object == slot && e.m_Kind == EFFECT_LOOPING) remove_effect(k);
  }
}

void add_ring_effects(SPACE_WORLD* world, int32_t slot) {
  if (world->m_Objects[slot].m_Type != TYPE_RING) return;
  KIT_MODEL* model = level_model(world, RING_MODEL, 0);
  KIT_MATRIX34 m = identity();
  for (int32_t k = 0; k < RING_LIGHTS; ++k) {
    KIT_VECTOR3 at;
    // The point is turned before the matrix steps on, so the first light sits at (0, 30, 0) and
    // the fourth about a quarter turn round. Each light is turned by the same matrix.
    kit_matrix34_apply_vector(&at, &RING_POINT, &m);
    spawn_effect(world, model, slot, at, m, 0, EFFECT_RING, 0);
    kit_matrix34_post_rotate_z(&m, RING_STEP);
  }
}

void add_type_effects(SPACE_WORLD* world, int32_t slot) {
  const int32_t type = world->m_Objects[slot].m_Type;
  // The table ends at a row of type 0, and only the first row that matches the type is used.
  for (const TYPE_EFFECTS* r = type_effects_table; r->m_Type; ++r) {
    if (r->m_Type != type) continue;
    for (int32_t k = 0; k < r->m_Count; ++k) {
      const TURRET_MOUNT& t = r->m_pEntries[k];
      add_turret(world, slot, t.m_Direction, t.m_Pair, {t.m_X, t.m_Y, t.m_Z});
    }
    return;
  }
}

void update_effects(SPACE_WORLD* world) {
  // Runs before the slot loop, so flames lit in this frame are already animated in it.
  step_afterburner(world);
  for (int32_t k = 0; k < EFFECT_SLOT_COUNT; ++k) {
    EFFECT_SLOT& e = effect_slots[k];
    if (!e.m_fActive) continue;
    if (world->m_Objects[e.m_Object].m_Type <= 0) {
      remove_effect(k);
      continue;
    }
    animate(e, k, world->m_FrameTime);
    // animate may just have removed the effect, so the slot is tested again.
    if (e.m_fActive && (e.m_Kind == EFFECT_TURRET_BASE || e.m_Kind == EFFECT_TURRET_BARREL)) aim_turret(world, e);
  }
}
