// The model cache of the space resources: models loaded on demand per model
// number, in up to three levels of detail, with reference counts in the
// world's cache entries, and the shared default material handed to the
// render callbacks.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_resources.h"

struct SPACE_WORLD;

// Loads every level of the model not yet loaded and counts a user of each;
// 0, or 1 when no model slot is free.
int32_t ensure_model(SPACE_WORLD* world, int32_t model);
// Drops a user of each loaded level; with free_flag, a level left without
// users is freed.
void release_model(SPACE_WORLD* world, int32_t model, int32_t free_flag);
// Evicts models until the "BR Mem" heap has wanted bytes free, as far as it
// can; returns its free bytes.
int32_t free_model_memory(SPACE_WORLD* world, int32_t wanted);

// The shared default material, registered at each flight start (null
// outside a flight).
extern KIT_MATERIAL* shared_material;
