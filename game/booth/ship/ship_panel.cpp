// The panel steps the three ship screens share: loading their two shape
// sets, closing the panel with what the screen holds beside it, and the
// lists' scroll step.
#include <algorithm>

#include "engine/memory/memory.h"
#include "game/booth/panel/booth_panel.h"
#include "game/booth/ship/ship_screens.h"

namespace {

constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");

}  // namespace

void load_ship_panel_sets(BOOTH_TERMINAL* booth, const BOOTH_PANEL_VALUES& v, SHAPE_FILE** set_a,
                          SHAPE_FILE** set_b) {
  enter_booth_form(booth, v.m_FormA);
  *set_a = booth->m_pSetA = load_booth_shapes(booth, ID_SHP1);
  enter_booth_form(booth, v.m_FormB);
  *set_b = booth->m_pSetB = load_booth_shapes(booth, ID_SHP1);
}

void close_ship_panel(BOOTH_TERMINAL* booth, const BOOTH_PANEL_VALUES& v, SHAPE_FILE* set_a, SHAPE_FILE* set_b,
                      SHAPE_FILE* picture, uint8_t* scratch) {
  close_booth_panel(booth, set_a, set_b, v);
  mem_free(picture);
  mem_free(scratch);
  mem_free(set_b);
  booth->m_BoothFile.iff_leave_form();
  mem_free(set_a);
  booth->m_BoothFile.iff_leave_form();
  booth->m_pSetA = booth->m_pSetB = nullptr;
}

void step_list_scroll(int32_t* scroll, int32_t* frames, int32_t step, int32_t limit) {
  if (*frames <= 0) return;
  const int32_t next = *scroll + step;
  if (std::max(0, next) > limit) {
    *scroll = limit;
    *frames = 0;
    return;
  }
  *scroll = std::max(0, next);
  *frames = next < 0 ? 0 : *frames - 1;
}
