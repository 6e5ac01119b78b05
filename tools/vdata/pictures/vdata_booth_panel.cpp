// vdata booth FILE PANEL OUT.png [--variant N] [--location N] [--hotspots]:
// a booth panel as open_booth_panel leaves it, or a menu page as the menu
// shows it, drawn by the game's own code on the headless display, in the
// palette then in force.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <array>
#include <filesystem>
#include <memory>

#include "engine/core/display.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/booth/booth_menu.h"
#include "game/booth/panel/booth_panel.h"
#include "game/state/game_state.h"
#include "tools/common/png_image.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/pictures/screen_png.h"
#include "tools/vdata/pictures/vdata_booth.h"

namespace ves::vdata {

namespace {

constexpr IFF_ID ID_BOOT = make_id("BOOT");
constexpr IFF_ID ID_SHP1 = make_id("SHP1");
constexpr IFF_ID ID_LOG1 = make_id("LOG1");
constexpr IFF_ID ID_MENU = make_id("MENU");
// Used both for the colours on screen and for the remap tables, which must come from the same
// palette to match.
constexpr int32_t LOGO_PALETTE = 0;
constexpr int32_t LOCATION_LAST = 35;

// Menu page forms, pages 12-14.
constexpr const char* MENU_PAGES[] = {"MEN0", "MEN1", "MEN2"};

// Pages count up from MENU_PAGE_MAIN, so MEN2 gives MENU_PAGE_MAIN + 2. A result of -1 makes
// render_booth_panel look the name up as a panel instead.
int32_t menu_page_of(const std::string& name) {
  for (int32_t k = 0; k < 3; ++k)
    if (name == MENU_PAGES[k]) return MENU_PAGE_MAIN + k;
  return -1;
}

// The menu draws in the palette the logo left, its shadows through the
// remap table built from it.
void draw_menu(BOOTH_TERMINAL* booth, int32_t page) {
  enter_booth_form(booth, ID_LOG1);
  SHAPE_FILE* logo = load_booth_shapes(booth, ID_SHP1);
  booth->m_BoothFile.iff_leave_form();
  // The logo is loaded for its palette alone, and both uses of that palette must come before the
  // logo is freed.
  set_palette_from_shape(logo, LOGO_PALETTE);
  build_booth_remaps(booth, shape_palette(logo, LOGO_PALETTE));
  mem_free(logo);
  // Must be in place before draw_menu_page, which draws the shadows.
  set_remap_table(booth->m_BoothRemaps[REMAP_50]);
  enter_booth_form(booth, ID_MENU);
  SHAPE_FILE* shapes = load_booth_shapes(booth, ID_SHP1);
  draw_menu_page(booth, shapes, page);
  mem_free(shapes);
  booth->m_BoothFile.iff_leave_form();
}
constexpr int32_t ID_LEFT = 3, ID_TOP = 2;  // where a hotspot's id is written inside it

// The brightest colour of the palette in force.
uint8_t brightest() {
  // Brightness is the plain sum of the three components. Starting from -1 lets entry 1 win in an
  // all-black palette, and a tie keeps the lower entry. Entries 0 and 255 are not considered.
  int best = 0, best_sum = -1;
  for (int i = 1; i < 255; ++i) {
    uint8_t rgb[3];
    get_palette_entry(i, rgb);
    if (rgb[0] + rgb[1] + rgb[2] > best_sum) best_sum = rgb[0] + rgb[1] + rgb[2], best = i;
  }
  return uint8_t(best);
}

// Each hotspot's bounds (which lie outside it) outlined, its id inside.
void mark_hotspots(const BOOTH_TERMINAL* booth) {
  // Taken from the palette in force, so the panel or page must have been drawn and its palette set
  // before this is called.
  const uint8_t colour = brightest();
  uint8_t map[256];
  // Gives the digits the outline's colour whatever colours the font uses, except for colour 0,
  // which stays transparent.
  std::memset(map, colour, sizeof map);
  map[0] = TEXT_TRANSPARENT;
  for (int32_t i = 0; i < booth->m_nHotspots; ++i) {
    const BOOTH_HOTSPOT& h = booth->m_Hotspots[i];
    // Top, bottom, left and right edge, each as a canvas one pixel thick: the bounds are
    // inclusive, so equal x0 and x1 make one column.
    for (const auto& [x0, y0, x1, y1] : {std::array<int32_t, 4>{h.m_X0, h.m_Y0, h.m_X1, h.m_Y0},
                                         {h.m_X0, h.m_Y1, h.m_X1, h.m_Y1},
                                         {h.m_X0, h.m_Y0, h.m_X0, h.m_Y1},
                                         {h.m_X1, h.m_Y0, h.m_X1, h.m_Y1}}) {
      const CANVAS line{&screen_bitmap, x0, y0, x1, y1};
      fill_canvas(&line, colour);
    }
    // A hotspot whose corner is at 10, 20 has its id written at 13, 22.
    draw_number(&screen_canvas, h.m_X0 + ID_LEFT, h.m_Y0 + ID_TOP, booth->m_pTextFonts[FONT_FT10], h.m_Id, map,
                ALIGN_LEFT);
  }
}


}  // namespace

bool parse_variant(const char* text, int32_t* variant) {
  // Exactly one character is allowed, so an empty text, "10" and "-1" are refused, and variant is
  // then left as it was.
  if (std::strlen(text) != 1 || text[0] < '0' || text[0] > '3') return false;
  *variant = text[0] - '0';
  return true;
}

bool parse_location(const char* text, int32_t* location) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // Refuses a text with no number, one with something after it such as "12x", and a number outside
  // 0 to 35. The range is tested on the long, before it is narrowed.
  if (end == text || *end || n < 0 || n > LOCATION_LAST) return false;
  *location = int32_t(n);
  return true;
}

// Draws either a menu page or a panel after a shared start: display, memory, booth file and
// assets. Returns 2 for an unknown name, 1 when the picture cannot be written and 0 otherwise.
int render_booth_panel(const BOOTH_RENDER& how) {
  BOOTH_PANEL panel;
  const int32_t page = menu_page_of(how.m_Panel);
  if (page == -1 && !find_booth_panel(how.m_Panel.c_str(), &panel)) {
    std::fprintf(stderr, "vdata booth: no panel %s (NEWS, BBS_, COMM, BUY_, REPR, EQUP, RECD, SPEC, MEN0-MEN2)\n",
                 how.m_Panel.c_str());
    return 2;
  }
  // Set before start_display, so that it is there when the display starts.
  setenv("VESSARION_HEADLESS", "1", 1);
  start_display();
  // The bounds name the last pixel, not the size, hence the - 1.
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  tools::data_memory();
  // Made absolute before enter_dir_of, so that a relative output path does not depend on the
  // directory entered there.
  const std::string out = std::filesystem::absolute(how.m_Out).string();

  auto booth = std::make_unique<BOOTH_TERMINAL>();
  const std::string file = tools::enter_dir_of(how.m_File);
  booth->m_BoothFile.iff_open_read(file.c_str());
  enter_booth_form(booth.get(), ID_BOOT);
  booth_load_assets(booth.get());
  if (page != -1) {
    // The location has to be in player_state before the page is drawn, as draw_menu is not given
    // it.
    player_state.m_Location = how.m_Location;
    draw_menu(booth.get(), page);
    if (how.m_Hotspots) mark_hotspots(booth.get());
    const bool written = write_screen_png(out, "booth");
    release_booth_assets(booth.get());
    return written ? 0 : 1;
  }
  const BOOTH_PANEL_VALUES v = booth_panel_values(panel, how.m_Variant);
  enter_booth_form(booth.get(), v.m_FormA);
  // Both sets start as the same one; a panel with a second form replaces only m_pSetB.
  booth->m_pSetA = booth->m_pSetB = load_booth_shapes(booth.get(), ID_SHP1);
  if (v.m_FormB) {
    enter_booth_form(booth.get(), v.m_FormB);
    booth->m_pSetB = load_booth_shapes(booth.get(), ID_SHP1);
  }
  open_booth_panel(booth.get(), booth->m_pSetA, booth->m_pSetB, v);
  if (how.m_Hotspots) mark_hotspots(booth.get());
  const bool written = write_screen_png(out, "booth");

  // Without a second form both pointers are the same set, which must be freed once only.
  if (booth->m_pSetB != booth->m_pSetA) mem_free(booth->m_pSetB);
  mem_free(booth->m_pSetA);
  // Cleared so that no pointer to a freed set remains when the assets are released.
  booth->m_pSetA = booth->m_pSetB = nullptr;
  release_booth_assets(booth.get());
  return written ? 0 : 1;
}

}  // namespace ves::vdata
