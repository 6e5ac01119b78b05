/*
 * Draws models on the 3D kit's behalf and passes what was drawn back to the game record behind the
 * actor. The kit calls the function that model_callback picked for the model. That function checks
 * the tag of the actor's user record, renders with shared_material and, for objects, projects the
 * model's pivot to write screen coordinates into the object. An effect's model instead borrows the
 * pixels of the current animation frame for the length of one render call.
 */
#include "space/resources/render_callbacks.h"

#include <cmath>

#include "engine/core/display.h"
#include "engine/gfx/shapes/shapes.h"
#include "platform/render3d/kit_render.h"
#include "space/effects/effect_records.h"
#include "space/resources/model_cache.h"
#include "space/resources/model_table.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

namespace {

// The record an actor's user data points at, when it has the tag.
uint32_t tag_of(const KIT_ACTOR* actor) {
  // The tag is read before the record's type is known, so a record hung on an actor must begin
  // with its 32-bit tag. A null pointer gives 0.
  return actor->m_pUser ? *static_cast<const uint32_t*>(actor->m_pUser) : 0;
}

SPACE_OBJECT* object_of(const KIT_ACTOR* actor) {
  return tag_of(actor) == OBJECT_TAG ? static_cast<SPACE_OBJECT*>(actor->m_pUser) : nullptr;
}

const EFFECT_SLOT* effect_of(const KIT_ACTOR* actor) {
  return tag_of(actor) == EFFECT_SLOT_TAG ? static_cast<const EFFECT_SLOT*>(actor->m_pUser) : nullptr;
}

// The screen position of the actor's origin (the model's pivot).
bool project_origin(const KIT_MODEL* model, int32_t* x, int32_t* y) {
  // A nonzero result from the kit counts as failure, and on failure x and y stay as they were. The
  // finite test and the 30000 limit come before the casts: converting a NaN or a huge float to an
  // integer is undefined, and the callers narrow the result to 16 bits, which end at 32767.
  KIT_VECTOR3 out{};
  if (!kit_zb_point_project(&out, &model->m_Pivot)) return false;
  if (!std::isfinite(out.x) || !std::isfinite(out.y) || std::fabs(out.x) > 30000.0f ||
      std::fabs(out.y) > 30000.0f)
    return false;
  *x = int32_t(out.x);
  *y = int32_t(out.y);
  return true;
}

}  // namespace

void overlay_callback(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL*, uint8_t style, int32_t on_screen) {
  SPACE_OBJECT* o = object_of(actor);
  if (!o) return kit_zb_model_render(actor, model, shared_material, style, on_screen);
  if (o->m_Ship) kit_zb_model_render(actor, model, shared_material, style, on_screen);
  int32_t x = 0, y = 0;
  // When the projection fails the object keeps its last screen position, but m_OnScreen is still
  // updated below.
  if (project_origin(model, &x, &y)) {
    o->m_ScreenX = int16_t(x);
    o->m_ScreenY = int16_t(y);
    if (o->m_Overlay != -1 && space_shapes) draw_shape(&screen_canvas, space_shapes, o->m_Overlay, x, y);
  }
  o->m_OnScreen = int16_t(on_screen);
}

void screen_position_callback(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL*, uint8_t style, int32_t on_screen) {
  kit_zb_model_render(actor, model, shared_material, style, on_screen);
  SPACE_OBJECT* o = object_of(actor);
  int32_t x = 0, y = 0;
  if (o && project_origin(model, &x, &y)) {
    o->m_Foe = int16_t(x);
    o->m_Aggressor = int16_t(y);
  }
}

void empty_callback(KIT_ACTOR*, KIT_MODEL*, KIT_MATERIAL*, uint8_t, int32_t) {}

void animated_texture_callback(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL*, uint8_t style, int32_t on_screen) {
  const EFFECT_SLOT* slot = effect_of(actor);
  const ANIM_GROUP* group = slot ? slot->m_pGroup : nullptr;
  KIT_PIXELMAP* first = group ? group->m_pFrames[0] : nullptr;
  const int32_t frame = slot ? slot->m_Frame : 0;
  // The range tests come before m_fLoaded is indexed. With 8 frames, frame 7 can be shown, while
  // frame 8 gives null and the model is drawn with frame 0's pixels.
  const KIT_PIXELMAP* shown = first && frame > 0 && frame < group->m_nFrames && frame < ANIM_FRAMES &&
                                      group->m_fLoaded[frame]
                                  ? group->m_pFrames[frame]
                                  : nullptr;
  // A frame that did not load, or one of another size, would be drawn from
  // pixels that are not there: frame 0 keeps its own.
  if (shown && (shown->m_Width != first->m_Width || shown->m_Height != first->m_Height ||
                shown->m_RowBytes != first->m_RowBytes || shown->m_BaseX != first->m_BaseX ||
                shown->m_BaseY != first->m_BaseY || shown->m_Type != first->m_Type))
    shown = nullptr;
  void* own = first ? first->m_pPixels : nullptr;
  // Just the pointer is swapped, no pixels are copied. It has to go back after the render, or
  // frame 0 would go on showing, and owning, another frame's pixels.
  if (shown) first->m_pPixels = shown->m_pPixels;
  kit_zb_model_render(actor, model, shared_material, style, on_screen);
  if (shown) first->m_pPixels = own;
}

KIT_MODEL_CALLBACK model_callback(int32_t kind) {
  switch (kind) {
    case MODEL_CALLBACK_OVERLAY: return overlay_callback;
    case MODEL_CALLBACK_SCREEN_POSITION: return screen_position_callback;
    case MODEL_CALLBACK_EMPTY: return empty_callback;
    case MODEL_CALLBACK_ANIMATED_TEXTURE: return animated_texture_callback;
    default: return nullptr;
  }
}
