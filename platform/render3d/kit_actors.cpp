/*
 * Builds, links and frees the scene's actors. An actor sits in the kit-wide list, perhaps in a
 * parent's sibling list, and, if an enabled light, in the light table; kit_actor_free takes it out
 * of each before releasing its memory.
 */
#include "platform/render3d/kit_actors.h"

#include "platform/render3d/kit_internal.h"

using namespace ves::kit;

KIT_ACTOR* kit_actor_allocate(uint8_t kind) {
  auto* actor = static_cast<KIT_ACTOR*>(allocate(sizeof(KIT_ACTOR), KIT_CLASS_ACTOR));
  if (!actor) return nullptr;
  kit_matrix34_identity(&actor->m_Matrix);
  actor->m_Kind = kind;
  actor->m_Style = KIT_STYLE_FACES;
  if (kind == KIT_ACTOR_LIGHT) {
    auto* light = static_cast<KIT_LIGHT*>(allocate(sizeof(KIT_LIGHT), KIT_CLASS_LIGHT));
    if (!light) {
      release(actor);
      return nullptr;
    }
    *light = {KIT_LIGHT_DIRECT, 1.0f, 0.0f, 0.0f};
    actor->m_pTypeData = light;
  } else if (kind == KIT_ACTOR_CAMERA) {
    auto* camera = static_cast<KIT_CAMERA*>(allocate(sizeof(KIT_CAMERA), KIT_CLASS_CAMERA));
    if (!camera) {
      release(actor);
      return nullptr;
    }
    *camera = {KIT_CAMERA_PERSPECTIVE, KIT_ANGLE(KIT_ANGLE_TURN / 8), 4.0f / 3.0f, 1.0f, 1024.0f};
    actor->m_pTypeData = camera;
  }
  // Linked last, so the failure paths above need only release the actor's own block.
  list_link(kit_state.m_pActors, actor);
  return actor;
}

KIT_ACTOR* kit_actor_remove(KIT_ACTOR* actor) {
  KIT_ACTOR* parent = actor->m_pParent;
  if (!parent) return actor;
  KIT_ACTOR* before = nullptr;
  // Siblings are singly linked, so the one before is found by walking from the first child.
  // Removing C from A, B, C ends with before at B, which becomes the last child.
  for (KIT_ACTOR* c = parent->m_pFirstChild; c && c != actor; c = c->m_pNext) before = c;
  if (before)
    before->m_pNext = actor->m_pNext;
  else
    parent->m_pFirstChild = actor->m_pNext;
  if (parent->m_pLastChild == actor) parent->m_pLastChild = before;
  actor->m_pParent = nullptr;
  actor->m_pNext = nullptr;
  return actor;
}

KIT_ACTOR* kit_actor_add(KIT_ACTOR* parent, KIT_ACTOR* child) {
  for (const KIT_ACTOR* a = parent; a; a = a->m_pParent)
    if (a == child) return nullptr;  // would make a loop
  // Comes after the loop check, so a refused call leaves the tree alone. Adding a child to its
  // present parent moves it to the end.
  kit_actor_remove(child);
  child->m_pParent = parent;
  child->m_pNext = nullptr;
  if (parent->m_pLastChild)
    parent->m_pLastChild->m_pNext = child;
  else
    parent->m_pFirstChild = child;
  parent->m_pLastChild = child;
  return child;
}

void kit_actor_free(KIT_ACTOR* actor) {
  if (!actor) return;
  kit_actor_remove(actor);
  // Depth first without a stack: free leaves, climbing back to the parent.
  KIT_ACTOR* a = actor;
  // Each actor freed below the root is its parent's first child, so unhooking it only advances
  // m_pFirstChild. For R with children A and B the order is A, B, R.
  for (;;) {
    while (a->m_pFirstChild) a = a->m_pFirstChild;
    KIT_ACTOR* parent = a == actor ? nullptr : a->m_pParent;
    if (parent) {
      parent->m_pFirstChild = a->m_pNext;
      if (parent->m_pLastChild == a) parent->m_pLastChild = nullptr;
    }
    light_forget(a);
    list_unlink(kit_state.m_pActors, a);
    release(a->m_pTypeData);
    release(a);
    if (!parent) return;
    a = parent;
  }
}

KIT_LIGHT* kit_actor_light(KIT_ACTOR* actor) {
  // The kind is checked first because m_pTypeData is untyped and may hold a camera.
  return actor && actor->m_Kind == KIT_ACTOR_LIGHT ? static_cast<KIT_LIGHT*>(actor->m_pTypeData) : nullptr;
}

KIT_CAMERA* kit_actor_camera(KIT_ACTOR* actor) {
  return actor && actor->m_Kind == KIT_ACTOR_CAMERA ? static_cast<KIT_CAMERA*>(actor->m_pTypeData) : nullptr;
}

int32_t kit_light_enable(KIT_ACTOR* light) {
  if (!kit_actor_light(light)) return 0;
  // A light is entered only once, so light_forget can stop at its first match.
  for (int32_t i = 0; i < kit_state.m_nLights; ++i)
    if (kit_state.m_pLights[i] == light) return 1;
  if (kit_state.m_nLights == KIT_MAX_LIGHTS) return 0;
  kit_state.m_pLights[kit_state.m_nLights++] = light;
  return 1;
}

void kit_light_disable(KIT_ACTOR* light) { light_forget(light); }

namespace ves::kit {

void light_forget(KIT_ACTOR* actor) {
  for (int32_t i = 0; i < kit_state.m_nLights; ++i) {
    if (kit_state.m_pLights[i] != actor) continue;
    // Later entries move down one place to keep the order of enabling: forgetting A in A, B, C
    // leaves B, C.
    for (int32_t j = i + 1; j < kit_state.m_nLights; ++j) kit_state.m_pLights[j - 1] = kit_state.m_pLights[j];
    kit_state.m_nLights--;
    return;
  }
}

}  // namespace ves::kit
