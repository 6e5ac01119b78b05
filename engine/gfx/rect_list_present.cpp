// Kept apart from the other list operations so that only programs that
// present a list need the display.
#include "engine/gfx/canvas.h"
#include "engine/core/display.h"

void rect_list_present(const RECT_LIST* list) {
  for (int32_t i = 0; i < list->m_Count; ++i) {
    if (list->m_pStates[i] == RECT_VISIBLE) present_rect(&list->m_pEntries[i]);
  }
}
