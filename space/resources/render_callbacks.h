// The render callbacks the 3D kit calls in place of drawing a model (flag
// KIT_MODEL_CUSTOM), by the model table's callback kind. Each draws the
// model itself with the shared default material; the actor's user record is
// an object, a projectile or an effect slot, told apart by its tag.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_resources.h"

// Kind 1: draws the model when the object is a craft, stores its screen
// position and on-screen code in the object and draws its overlay shape
// there.
void overlay_callback(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style, int32_t on_screen);
// Kind 2: draws the model and stores its screen x and y in the object's foe
// and aggressor words.
void screen_position_callback(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style,
                              int32_t on_screen);
// Kind 3: draws nothing.
void empty_callback(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style, int32_t on_screen);
// Kind 4: draws the model with its effect's animation frame in place of
// frame 0's pixels, then puts frame 0's back.
void animated_texture_callback(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style,
                               int32_t on_screen);

// The callback of a kind (null for 0 and unknown kinds).
KIT_MODEL_CALLBACK model_callback(int32_t kind);
