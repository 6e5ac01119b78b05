// Effects: small models attached to objects as child actors (turrets, the
// ring of a type-18 object, afterburner flames, animated flashes).
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct KIT_MODEL;
struct SPACE_WORLD;

// The effect kind of a bolt's hit on an object.
constexpr int32_t EFFECT_HIT = 16;

// A model on the object at the point, turned by the matrix (both in the
// object's axes), animated by the group (0 none), of the kind and value:
// the effect slot, or -1.
int32_t spawn_effect(SPACE_WORLD* world, KIT_MODEL* model, int32_t slot, const KIT_VECTOR3& point,
                     const KIT_MATRIX34& matrix, int32_t group, int32_t kind, int32_t value);

// Takes the effect out of its object and frees its slot.
void remove_effect(int32_t index);
// Removes the object's afterburner flames.
void remove_object_flames(SPACE_WORLD* world, int32_t slot);
// A turret base and barrel on the object at the mount point (object axes),
// resting toward the side the direction (0-5) covers; pair 0 or 1 of the
// turret models.
void add_turret(SPACE_WORLD* world, int32_t slot, int32_t direction, int32_t pair, const KIT_VECTOR3& point);

// The turrets of the object's type.
void add_type_effects(SPACE_WORLD* world, int32_t slot);
// The ring of twelve lights of a type-18 object.
void add_ring_effects(SPACE_WORLD* world, int32_t slot);
// Removes every effect of the object.
void remove_object_effects(SPACE_WORLD* world, int32_t slot);

// The animated textures' frames, loaded at flight start and released at its
// end.
void load_effect_textures(SPACE_WORLD* world);
void free_effect_textures(SPACE_WORLD* world);
// The 80 effect slots and their actors, for the length of a flight.
void init_effects(SPACE_WORLD* world);
void free_effects(SPACE_WORLD* world);
// Every frame: the player's afterburner, the active effects' animations
// and the turrets' aim.
void update_effects(SPACE_WORLD* world);

// One bolt from each armed turret barrel of the object.
void fire_turrets(SPACE_WORLD* world, int32_t slot);
