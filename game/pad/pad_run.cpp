// The pad screen: opened with its chime and sound, a home screen that waits
// for a tab or the exit ring, then the pages, each drawn with its wipe and
// run until another tab or the ring is clicked.
#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"

namespace {

using ves::make_id;

constexpr IFF_ID ID_SCRN = make_id("SCRN");
constexpr IFF_ID ID_TXT1 = make_id("TXT1");

// The home screen: the chosen tab, or -1 when the ring was clicked.
int32_t run_home(PAD* pad) {
  for (;;) {
    poll_pad_input(pad);
    if (pad->m_ButtonDown) {
      if (pad_exit_hit(pad)) {
        press_pad_exit(pad);
        return PAGE_NONE;
      }
      pad->m_MessageIndex = 0;
      const int32_t tab = pad_tab_hit(pad);
      if (tab >= 0) return tab;
    }
    redraw_pad_frame(pad);
  }
}

int32_t run_page(PAD* pad, int32_t page) {
  switch (page) {
    case PAGE_STATUS:
      return run_status_page(pad);
    case PAGE_SHIP:
      return run_ship_page(pad);
    case PAGE_CARGO:
      return run_cargo_page(pad);
    default:
      return run_options_page(pad);
  }
}

}  // namespace

void draw_pad_page(PAD* pad, int32_t page) {
  pad_find_chunk(pad, ID_TXT1);
  for (int32_t i = 0; i < page; ++i) pad->m_File.iff_skip_chunk();
  switch (page) {
    case PAGE_STATUS:
      draw_status_page(pad);
      break;
    case PAGE_SHIP:
      draw_ship_page(pad);
      break;
    case PAGE_CARGO:
      draw_cargo_page(pad);
      break;
    default:
      show_options_page(pad);
  }
}

void run_pad(PAD* pad) {
  load_pad(pad);
  pad_enter_form(pad, ID_SCRN);
  pad_load_form_shapes(pad);
  pad_sound(pad, PAD_SOUND_OPEN);
  for (int32_t page = run_home(pad); page != PAGE_NONE;) {
    pad_sound(pad, PAD_SOUND_PAGE);
    draw_pad_page(pad, page);
    page = run_page(pad, page);
  }
  pad_free_form_shapes(pad);
  pad->m_File.iff_leave_form();
  unload_pad(pad);
}
