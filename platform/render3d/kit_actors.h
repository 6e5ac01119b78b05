// The 3D kit's scene: actors in trees, and the lights and cameras they carry.
//
// An actor has a kind, a 3x4 matrix that takes its own frame into its
// parent's (kit_math.h), children in the order they were added, and for a
// model actor a model, a material (for faces without one), a render style
// and the caller's user data. m_Matrix.m[3] is its translation and stays at
// the same address for the actor's life, so a caller may keep a pointer to
// it as the actor's position.
//
// Kinds: KIT_ACTOR_NONE draws nothing itself; KIT_ACTOR_MODEL draws its
// model; switching between the two shows and hides an actor. The children of
// an actor of any kind are drawn whatever its kind. A light or camera actor
// carries its KIT_LIGHT or KIT_CAMERA record from its allocation.
//
// Lights light a scene when enabled and in the tree of the scene's root.
// A directional light shines along its actor's -Z axis; a point light from
// its actor's origin, with the attenuation 1 / (constant + linear d +
// quadratic d^2) at distance d. At most KIT_MAX_LIGHTS are enabled at once.
// Lighting is exact for actor matrices that are rotations and translations.
//
// Cameras are perspective: field of view (the full vertical angle), aspect
// (kept; pixels are square, so the horizontal view follows the pixelmap's
// width), hither and yon distances (kit_render.h).
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"
#include "platform/render3d/kit_resources.h"

enum : uint8_t {
  KIT_ACTOR_NONE = 0,
  KIT_ACTOR_MODEL = 1,
  KIT_ACTOR_LIGHT = 2,
  KIT_ACTOR_CAMERA = 3,
};

// Render styles of a model actor; any other value draws faces.
enum : uint8_t {
  KIT_STYLE_FACES = 0,
  KIT_STYLE_EDGES = 3,  // each edge of the model once, depth-tested
};

struct KIT_ACTOR {
  KIT_MATRIX34 m_Matrix;  // own frame to the parent's; m[3] the translation
  KIT_ACTOR* m_pParent;
  KIT_ACTOR* m_pFirstChild;
  KIT_ACTOR* m_pLastChild;
  KIT_ACTOR* m_pNext;     // next sibling
  KIT_MODEL* m_pModel;
  KIT_MATERIAL* m_pMaterial;
  void* m_pUser;
  void* m_pTypeData;      // KIT_LIGHT or KIT_CAMERA of a light or camera actor
  KIT_ACTOR* m_pKitPrev;  // the kit's list of all actors
  KIT_ACTOR* m_pKitNext;
  uint8_t m_Kind;
  uint8_t m_Style;
};

enum : uint8_t {
  KIT_LIGHT_DIRECT = 0,
  KIT_LIGHT_POINT = 1,
};

struct KIT_LIGHT {
  uint8_t m_Type;
  float m_Constant, m_Linear, m_Quadratic;  // attenuation of a point light
};

enum : uint8_t { KIT_CAMERA_PERSPECTIVE = 0 };

struct KIT_CAMERA {
  uint8_t m_Type;
  KIT_ANGLE m_FieldOfView;
  float m_Aspect;
  float m_Hither, m_Yon;
};

constexpr int KIT_MAX_LIGHTS = 16;

// An actor of the kind with the identity matrix, style faces and no model; a
// light actor gets a directional light (attenuation 1, 0, 0), not enabled; a
// camera actor a camera of 45 degrees, aspect 4:3, hither 1 and yon 1024.
// Null when memory runs out.
KIT_ACTOR* kit_actor_allocate(uint8_t kind);
// Frees the actor and its whole subtree, taking it out of its parent first;
// lights among them are disabled.
void kit_actor_free(KIT_ACTOR* actor);
// Appends child to parent's children (taking it from its old parent first)
// and returns it; null, changing nothing, when child is parent or one of its
// ancestors.
KIT_ACTOR* kit_actor_add(KIT_ACTOR* parent, KIT_ACTOR* child);
// Takes the actor out of its parent; returns it.
KIT_ACTOR* kit_actor_remove(KIT_ACTOR* actor);

KIT_LIGHT* kit_actor_light(KIT_ACTOR* actor);    // null unless a light actor
KIT_CAMERA* kit_actor_camera(KIT_ACTOR* actor);  // null unless a camera actor

// 1 when the light is enabled (or already was), 0 when it is no light actor
// or KIT_MAX_LIGHTS are enabled.
int32_t kit_light_enable(KIT_ACTOR* light);
void kit_light_disable(KIT_ACTOR* light);

static_assert(sizeof(void*) != 8 || sizeof(KIT_ACTOR) <= 144, "an actor fits the Actor pool");
static_assert(sizeof(void*) != 8 || sizeof(KIT_LIGHT) <= 72, "a light fits the Light pool");
static_assert(sizeof(void*) != 8 || sizeof(KIT_CAMERA) <= 72, "a camera fits the Camera pool");
