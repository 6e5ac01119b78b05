// Placeholder of the options page until it is built: its background is
// wiped on, and only the exit ring and the other tabs act.
#include "engine/core/placeholder_log.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"

namespace {

constexpr int32_t OPTIONS_BACKGROUND = 3;  // SCRN shape

}  // namespace

void show_options_page(PAD* pad) {
  ves::placeholder_call("show_options_page");
  draw_shape(&pad->m_BackCanvas, pad->m_pFormShapes, OPTIONS_BACKGROUND, PAD_LEFT, PAD_TOP);
  wipe_pad_up(pad);
}

int32_t run_options_page(PAD* pad) { return run_tabs_only_page(pad, PAGE_OPTIONS); }
