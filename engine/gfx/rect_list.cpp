// Rectangle lists: rectangles of bitmaps, each visible or covered by another
// entry of the same bitmap.
#include <new>

#include "engine/gfx/canvas.h"

RECT_LIST* rect_list_create(int32_t n) {
  if (n < 1) return nullptr;
  auto* list = new (std::nothrow) RECT_LIST;
  if (list == nullptr) return nullptr;
  list->m_pEntries = new (std::nothrow) CANVAS[size_t(n)];
  list->m_pStates = new (std::nothrow) int32_t[size_t(n)]();
  // Both pointers are set before this test, so rect_list_free can release whichever array was
  // allocated; deleting the null one does nothing.
  if (list->m_pEntries == nullptr || list->m_pStates == nullptr) {
    rect_list_free(list);
    return nullptr;
  }
  list->m_Count = n;
  return list;
}

void rect_list_free(RECT_LIST* list) {
  if (list == nullptr) return;
  delete[] list->m_pEntries;
  delete[] list->m_pStates;
  delete list;
}

void rect_list_clear(RECT_LIST* list) {
  for (int32_t i = 0; i < list->m_Count; ++i) list->m_pStates[i] = RECT_FREE;
}

// Edges may touch, so equal rectangles of one bitmap are inside each other. That is why covered
// must leave out the slot it tests.
int32_t rect_inside(const CANVAS* a, const CANVAS* b) {
  return a->m_pBitmap == b->m_pBitmap && b->m_Left <= a->m_Left && a->m_Right <= b->m_Right &&
         b->m_Top <= a->m_Top && a->m_Bottom <= b->m_Bottom;
}

namespace {

// Whether a used entry other than `slot` contains entry `slot`.
bool covered(const RECT_LIST* list, int32_t slot) {
  for (int32_t i = 0; i < list->m_Count; ++i) {
    if (i != slot && list->m_pStates[i] != RECT_FREE && rect_inside(&list->m_pEntries[slot], &list->m_pEntries[i]))
      return true;
  }
  return false;
}

}  // namespace

int32_t rect_list_add_rect(RECT_LIST* list, const CANVAS* rect) {
  // The lowest free slot is taken and entries never move, so an index stays valid until it is
  // removed, after which it may be reused.
  for (int32_t slot = 0; slot < list->m_Count; ++slot) {
    if (list->m_pStates[slot] != RECT_FREE) continue;
    list->m_pEntries[slot] = *rect;
    // The entry is stored first because covered reads it from the list. A duplicate of a visible
    // entry becomes covered, and turns visible once the first is removed.
    list->m_pStates[slot] = covered(list, slot) ? RECT_COVERED : RECT_VISIBLE;
    return slot;
  }
  return -1;
}

int32_t rect_list_add(RECT_LIST* list, GFX_BITMAP* bitmap, int32_t left, int32_t top, int32_t right,
                      int32_t bottom) {
  const CANVAS rect{bitmap, left, top, right, bottom};
  return rect_list_add_rect(list, &rect);
}

int32_t rect_list_remove(RECT_LIST* list, int32_t slot) {
  if (slot < 0 || slot >= list->m_Count || list->m_pStates[slot] == RECT_FREE) return slot;
  // Freed before the loop so that covered no longer counts it; its rectangle stays readable.
  list->m_pStates[slot] = RECT_FREE;
  const CANVAS& removed = list->m_pEntries[slot];
  for (int32_t i = 0; i < list->m_Count; ++i) {
    // Only entries inside the removed rectangle can lose their cover, and one that a third entry
    // also contains stays covered.
    if (list->m_pStates[i] != RECT_FREE && rect_inside(&list->m_pEntries[i], &removed) && !covered(list, i))
      list->m_pStates[i] = RECT_VISIBLE;
  }
  return slot;
}
