/*
 * Plays the logo, opening and closing animations by drawing shapes straight to the screen canvas
 * and presenting a booth frame after each, so the frame limit in present_booth_frame sets their
 * speed. Form BOOT must be entered first, because each function enters its LOG form from there and
 * leaves it again. Shape sets live only for the length of one function. The opening and closing do
 * not test the animation setting themselves; that is left to the caller.
 */
#include "game/booth/booth_transitions.h"

#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_drawing.h"
#include "game/booth/booth_text.h"

namespace {

using ves::make_id;

constexpr IFF_ID ID_LOG1 = make_id("LOG1");
constexpr IFF_ID ID_LOG2 = make_id("LOG2");
constexpr IFF_ID ID_SHP1 = make_id("SHP1");
constexpr IFF_ID ID_TXT1 = make_id("TXT1");

// LOG1 SHP1.
constexpr int32_t LOGO_PALETTE = 0, LOGO_BACKGROUND = 1;
constexpr int32_t LOGO_FIRST = 2, LOGO_LAST = 32;
constexpr int32_t CLOSING_FIRST = 33, CLOSING_LAST = 63;
constexpr int32_t LOGO_X = 40, LOGO_Y = 25;
// Booth texts of the opening and closing.
constexpr int32_t TITLE_TEXT = 122, TYPED_TEXT = 121;
constexpr int32_t TEXT_X = 320, TITLE_Y = 400, TYPED_Y = 430;
// LOG2 SHP1: the tiles fold in from frame 7 to 0, then open from 9 to 16.
constexpr int32_t TILES_FOLD_FROM = 7, TILES_OPEN_FROM = 9, TILES_OPEN_TO = 16;

bool animated() { return game_settings.m_AnimTrans != 0; }

// The form is left again before returning, so forms can be loaded one after another from the same
// level. The caller frees the set.
SHAPE_FILE* load_form_shapes(BOOTH_TERMINAL* booth, IFF_ID form) {
  enter_booth_form(booth, form);
  SHAPE_FILE* set = load_booth_shapes(booth, ID_SHP1);
  booth->m_BoothFile.iff_leave_form();
  return set;
}

void draw_title(BOOTH_TERMINAL* booth) {
  draw_text(&screen_canvas, TEXT_X, TITLE_Y, booth->m_pTextFonts[FONT_FT12], booth_text(booth, TITLE_TEXT),
            booth->m_BoothColourMaps[MAP_LABEL], ALIGN_CENTRE);
}

void tile_frame(BOOTH_TERMINAL* booth, const SHAPE_FILE* set, int32_t n) {
  tile_booth_shape(set, n);
  present_booth_frame(booth);
}

// Both ends are drawn: 33 to 63 gives 31 frames.
void logo_frames(BOOTH_TERMINAL* booth, const SHAPE_FILE* set, int32_t first, int32_t last) {
  for (int32_t n = first; n <= last; ++n) {
    draw_shape(&screen_canvas, set, n, LOGO_X, LOGO_Y);
    present_booth_frame(booth);
  }
}

}  // namespace

void booth_logo(BOOTH_TERMINAL* booth) {
  SHAPE_FILE* set = load_form_shapes(booth, ID_LOG1);
  // The old screen goes black before the background is drawn, so the background is not seen in the
  // old palette; it then fades in with its own.
  fade_to_black(&screen_bitmap);
  draw_shape(&screen_canvas, set, LOGO_BACKGROUND, 0, 0);
  present_booth_frame(booth);
  fade_to_shape_palette(&screen_bitmap, set, LOGO_PALETTE);
  // The palette lies inside the set, so the tables have to be built before the set is freed.
  build_booth_remaps(booth, shape_palette(set, LOGO_PALETTE));
  if (animated()) logo_frames(booth, set, LOGO_FIRST, LOGO_LAST);
  mem_free(set);
}

void booth_open_anim(BOOTH_TERMINAL* booth) {
  enter_booth_form(booth, ID_LOG2);
  find_booth_chunk(booth, ID_TXT1);  // required, not read
  draw_title(booth);
  draw_typed_text(booth, &screen_canvas, TEXT_X, TYPED_Y, booth->m_pTextFonts[FONT_FT12],
                  booth_text(booth, TYPED_TEXT), booth->m_BoothColourMaps[MAP_PLAIN], ALIGN_CENTRE);
  present_booth_frame(booth);
  SHAPE_FILE* tiles = load_booth_shapes(booth, ID_SHP1);
  if (!booth->m_DirectEntry) {
    // Frames 7 to 0 are followed by 9, then 9 to 16. Frame 9 is thus presented twice and 8 not at
    // all, 17 frames in total.
    for (int32_t n = TILES_FOLD_FROM; n >= 0; --n) tile_frame(booth, tiles, n);
    tile_frame(booth, tiles, TILES_OPEN_FROM);
    for (int32_t n = TILES_OPEN_FROM; n <= TILES_OPEN_TO; ++n) tile_frame(booth, tiles, n);
  }
  mem_free(tiles);
  booth->m_BoothFile.iff_leave_form();
}

void booth_close_anim(BOOTH_TERMINAL* booth) {
  booth->m_pSetA = load_form_shapes(booth, ID_LOG1);
  booth->m_pSetB = load_form_shapes(booth, ID_LOG2);
  const SHAPE_FILE* logo = booth->m_pSetA;
  // Normally the palette is set before anything is drawn. On direct entry the first picture is
  // drawn and presented under the current palette, and the fade below brings in the logo's.
  if (!booth->m_DirectEntry) set_palette_from_shape(logo, LOGO_PALETTE);
  draw_shape(&screen_canvas, logo, LOGO_BACKGROUND, 0, 0);
  draw_shape(&screen_canvas, logo, CLOSING_FIRST, LOGO_X, LOGO_Y);
  draw_title(booth);
  present_booth_frame(booth);
  if (booth->m_DirectEntry) fade_to_shape_palette(&screen_bitmap, logo, LOGO_PALETTE);
  logo_frames(booth, logo, CLOSING_FIRST, CLOSING_LAST);
  mem_free(booth->m_pSetA);
  mem_free(booth->m_pSetB);
  // The members are cleared so that no later screen finds pointers to freed sets.
  booth->m_pSetA = booth->m_pSetB = nullptr;
}
