// Placeholders of the effects until they are built: no effect or effect
// slot is made and no texture loaded.
#include "engine/core/placeholder_log.h"
#include "space/effects/effects.h"

void add_type_effects(SPACE_WORLD*, int32_t slot) { ves::placeholder_call("add_type_effects %d", slot); }

void add_ring_effects(SPACE_WORLD*, int32_t slot) { ves::placeholder_call("add_ring_effects %d", slot); }

void remove_object_effects(SPACE_WORLD*, int32_t slot) { ves::placeholder_call("remove_object_effects %d", slot); }

int32_t spawn_effect(SPACE_WORLD*, KIT_MODEL*, int32_t slot, const KIT_VECTOR3&, const KIT_MATRIX34&, int32_t group,
                     int32_t kind, int32_t value) {
  ves::placeholder_call("spawn_effect %d %d %d %d", slot, group, kind, value);
  return -1;
}

void load_effect_textures(SPACE_WORLD*) {}
void free_effect_textures(SPACE_WORLD*) {}
void init_effects(SPACE_WORLD*) {}
void free_effects(SPACE_WORLD*) {}
void update_effects(SPACE_WORLD*) {}
