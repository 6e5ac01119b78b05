// Effects: small models attached to objects as child actors (turrets, the
// ring of a type-18 object, afterburner flames, animated flashes).
#pragma once

#include <cstdint>

struct SPACE_WORLD;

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
// Every frame: the active effects follow their objects and animate.
void update_effects(SPACE_WORLD* world);

// One bolt from each armed turret barrel of the object.
void fire_turrets(SPACE_WORLD* world, int32_t slot);
