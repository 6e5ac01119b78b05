// Placeholders of the model cache until it is built: no model loads, and
// the room for models is whatever the "BR Mem" heap has free.
#include "engine/core/placeholder_log.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"

KIT_MATERIAL* shared_material = nullptr;

int32_t ensure_model(SPACE_WORLD*, int32_t model) {
  ves::placeholder_call("ensure_model %d", model);
  return 0;
}

void release_model(SPACE_WORLD*, int32_t model, int32_t free_flag) {
  ves::placeholder_call("release_model %d %d", model, free_flag);
}

int32_t free_model_memory(SPACE_WORLD*, int32_t wanted) {
  const int32_t free_bytes = render_heap ? mem_heap_free_bytes(render_heap) : 0;
  ves::placeholder_call("free_model_memory %d: %d free", wanted, free_bytes);
  return free_bytes;
}
