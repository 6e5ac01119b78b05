/*
 * Opens and closes the booth's panels: a sprite travels over a tiled, animated background, the
 * panel picture appears with its labels, hotspots and buttons, and an overlay plays across it.
 * Every screen runs through the same steps, driven by a row of values from booth_panel_values that
 * is meant to be the same for opening and closing. Shape file a supplies the moving parts, b the
 * picture and the palette. The finished panel is saved before any sprite lies on it, and later
 * frames are rebuilt from that copy. With m_DirectEntry set, fades replace the animation at both
 * ends.
 */
#include "game/booth/panel/booth_panel.h"

#include <cstring>

#include "engine/core/display.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/easing.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/booth/booth_drawing.h"
#include "game/booth/panel/panel_records.h"

namespace {

using ves::make_id;

constexpr int32_t SPRITE_OFFSET = 40;                 // the sprite's hot spot
constexpr int32_t ALT_OFFSET_X = 63, ALT_OFFSET_Y = 88;  // the alt sprite's
constexpr int32_t TRAVEL_FRAMES = 9;                  // background and sprite frames
constexpr int32_t OVERLAY_FRAMES = 8;
constexpr int32_t ALT_OPEN_FIRST = 28;   // 28-31: with the overlay, a frame every two
constexpr int32_t ALT_SECOND_FIRST = 36; // 36-39: the second alt animation
constexpr int32_t ALT_REST = 43;

constexpr IFF_ID ID_TXT1 = make_id("TXT1");
constexpr IFF_ID ID_HOT1 = make_id("HOT1");
constexpr IFF_ID ID_BUT1 = make_id("BUT1");
constexpr IFF_ID ID_SHIP = make_id("SHIP");

// One row a screen, in the order of BOOTH_PANEL.
constexpr BOOTH_PANEL_VALUES PANEL_VALUES[BOOTH_PANEL_COUNT] = {
    // name   form A            form B            x1   y1   x2   y2  pic bg ovl spr pal var alt
    {"NEWS", make_id("NEWS"), 0, 576, 240, 535, 285, 0, 2, 11, 19, 1, 0, 0},
    {"BBS_", make_id("BBS_"), 0, 192, 240, 321, 146, 0, 2, 11, 19, 1, 0, 0},
    {"COMM", make_id("COMM"), 0, 448, 240, 403, 298, 0, 2, 11, 19, 1, 0, 0},
    {"BUY_", ID_SHIP, make_id("BUY_"), 108, 240, 229, 204, 1, 0, 9, 17, 0, 0, 0},
    {"REPR", ID_SHIP, make_id("REPR"), 320, 240, 357, 127, 0, 0, 9, 17, 1, 0, 0},
    {"EQUP", ID_SHIP, make_id("EQUP"), 532, 240, 229, 204, 0, 0, 9, 17, 1, 0, 0},
    {"RECD", make_id("RECD"), 0, 80, 240, 525, 240, 0, 2, 11, 19, 1, 0, 1},
    {"SPEC", make_id("SPEC"), 0, 320, 415, 580, 400, 0, 2, 11, 19, 1, 0, 0},
};
constexpr int32_t RECORDS_X_STEP = 160;

// Closing runs i downward through the same curve, so the sprite returns along the path it came.
int32_t ease(int32_t from, int32_t to, int32_t i) { return cosine_ease(from, to, TRAVEL_FRAMES, i); }

// Background frame i tiled, the sprite's frame i on its path.
void travel_frame(BOOTH_TERMINAL* booth, const SHAPE_FILE* a, const BOOTH_PANEL_VALUES& v, int32_t i) {
  // The background goes first, as it covers the sprite's previous position.
  tile_booth_shape(a, v.m_Background + i);
  draw_shape(&screen_canvas, a, v.m_Sprite + i, ease(v.m_X1 - SPRITE_OFFSET, v.m_X2 - SPRITE_OFFSET, i),
             ease(v.m_Y1 - SPRITE_OFFSET, v.m_Y2 - SPRITE_OFFSET, i));
  present_booth_frame(booth);
}

void draw_alt_sprite(const SHAPE_FILE* a, const BOOTH_PANEL_VALUES& v, int32_t n) {
  draw_shape(&screen_canvas, a, n, v.m_X2 - ALT_OFFSET_X, v.m_Y2 - ALT_OFFSET_Y);
}

void draw_rest_sprite(const SHAPE_FILE* a, const BOOTH_PANEL_VALUES& v, int32_t n) {
  draw_shape(&screen_canvas, a, n, v.m_X2 - SPRITE_OFFSET, v.m_Y2 - SPRITE_OFFSET);
}

// The sprite as it rests once the panel is open.
void draw_final_sprite(const SHAPE_FILE* a, const BOOTH_PANEL_VALUES& v) {
  // Of the table's rows only RECD sets m_Alt; the others rest on the last travel frame, m_Sprite +
  // 8.
  if (v.m_Alt)
    draw_alt_sprite(a, v, ALT_REST);
  else
    draw_rest_sprite(a, v, v.m_Sprite + TRAVEL_FRAMES - 1);
}

// The panel picture, its labels (the variant's chunk), hotspots and buttons,
// then the screen kept as the saved panel.
void draw_panel(BOOTH_TERMINAL* booth, const SHAPE_FILE* b, const BOOTH_PANEL_VALUES& v) {
  draw_shape(&screen_canvas, b, v.m_Picture, 0, 0);
  find_booth_chunk(booth, ID_TXT1);
  // Starts from the chunk just found and moves on one chunk for each variant: 0 reads that chunk,
  // 1 the next.
  for (int32_t k = 0; k < v.m_Variant; ++k) booth->m_BoothFile.iff_skip_chunk();
  draw_panel_labels(booth);
  find_booth_chunk(booth, ID_HOT1);
  read_panel_hotspots(booth);
  find_booth_chunk(booth, ID_BUT1);
  read_panel_buttons(booth);
  // Taken before a sprite or overlay is drawn, so every restore brings back the bare panel.
  save_booth_screen(booth);
}

}  // namespace

BOOTH_PANEL_VALUES booth_panel_values(BOOTH_PANEL panel, int32_t variant) {
  // A copy, so the changes for RECD stay with the caller. Other panels ignore the variant argument
  // and keep the one in their row.
  BOOTH_PANEL_VALUES v = PANEL_VALUES[int32_t(panel)];
  if (panel == BOOTH_PANEL::RECD) {
    v.m_Variant = variant;
    // Variant 2 starts the sprite at 80 + 2 * 160 = 400; its end point stays the same.
    v.m_X1 += RECORDS_X_STEP * variant;
  }
  return v;
}

// The name must match in full, trailing underscore included, as in "BBS_". When none does, *panel
// is left untouched.
bool find_booth_panel(const char* name, BOOTH_PANEL* panel) {
  for (int32_t i = 0; i < BOOTH_PANEL_COUNT; ++i)
    if (!std::strcmp(PANEL_VALUES[i].m_Name, name)) {
      *panel = BOOTH_PANEL(i);
      return true;
    }
  return false;
}

void open_booth_panel(BOOTH_TERMINAL* booth, const SHAPE_FILE* a, const SHAPE_FILE* b, const BOOTH_PANEL_VALUES& v) {
  if (booth->m_DirectEntry) {
    show_booth_panel(booth, a, b, v);
    return;
  }
  booth->m_Input.m_CursorFrame = 0;
  // The palette and the remaps built from it come before the first travel frame, so the animation
  // already runs in the panel's colours.
  set_palette_from_shape(b, v.m_Palette);
  build_booth_remaps(booth, shape_palette(b, v.m_Palette));
  for (int32_t i = 0; i < TRAVEL_FRAMES; ++i) travel_frame(booth, a, v, i);
  draw_panel(booth, b, v);
  for (int32_t j = 0; j < OVERLAY_FRAMES; ++j) {
    // Each frame starts again from the saved panel, or the overlay frames would pile up. With j /
    // 2 the alt sprite shows shapes 28 to 31 for two frames each.
    restore_booth_screen(booth);
    tile_booth_shape(a, v.m_Overlay + j);
    if (v.m_Alt)
      draw_alt_sprite(a, v, ALT_OPEN_FIRST + j / 2);
    else
      draw_rest_sprite(a, v, v.m_Sprite + TRAVEL_FRAMES - 1);
    present_booth_frame(booth);
  }
  if (v.m_Alt)
    for (int32_t j = 0; j < OVERLAY_FRAMES; ++j) {
      // The overlay has finished; shapes 36 to 39 now play over the bare panel, again two frames
      // each.
      restore_booth_screen(booth);
      draw_alt_sprite(a, v, ALT_SECOND_FIRST + j / 2);
      present_booth_frame(booth);
    }
  // Leaves the panel on screen with the resting sprite and no overlay. The sprite is not part of
  // the saved panel.
  restore_booth_screen(booth);
  draw_final_sprite(a, v);
  present_booth_frame(booth);
}

void show_booth_panel(BOOTH_TERMINAL* booth, const SHAPE_FILE* a, const SHAPE_FILE* b, const BOOTH_PANEL_VALUES& v) {
  // The palette stays black until the last line, so the panel is drawn and presented unseen and
  // then fades in complete.
  fade_to_black(&screen_bitmap);
  fill_canvas(&screen_canvas, 0);
  booth->m_Input.m_CursorFrame = 0;
  build_booth_remaps(booth, shape_palette(b, v.m_Palette));
  draw_panel(booth, b, v);
  draw_final_sprite(a, v);
  present_booth_frame(booth);
  fade_to_shape_palette(&screen_bitmap, b, v.m_Palette);
}

void close_booth_panel(BOOTH_TERMINAL* booth, const SHAPE_FILE* a, const SHAPE_FILE*, const BOOTH_PANEL_VALUES& v) {
  // Matches show_booth_panel: no travel was played on the way in, so none is played on the way
  // out.
  if (booth->m_DirectEntry) {
    fade_to_black(&screen_bitmap);
    fill_canvas(&screen_canvas, 0);
    return;
  }
  if (v.m_Alt)
    for (int32_t n = 2 * (OVERLAY_FRAMES - 1); n >= 0; n -= 2) {
      // n takes the even numbers from 14 to 0, which gives shapes 43 down to 36, one frame each,
      // beginning with the resting shape.
      restore_booth_screen(booth);
      draw_alt_sprite(a, v, ALT_SECOND_FIRST + n / 2);
      present_booth_frame(booth);
    }
  // The overlay closes over what the screen shows, without the saved panel.
  for (int32_t n = OVERLAY_FRAMES - 1; n >= 0; --n) {
    // n / 2 takes the alt sprite back from shape 31 to 28, two frames each.
    tile_booth_shape(a, v.m_Overlay + n);
    if (v.m_Alt)
      draw_alt_sprite(a, v, ALT_OPEN_FIRST + n / 2);
    else
      draw_rest_sprite(a, v, v.m_Sprite + OVERLAY_FRAMES - 1);
    present_booth_frame(booth);
  }
  // Frames 8 down to 0 bring the sprite back to its starting point, m_X1 and m_Y1.
  for (int32_t n = TRAVEL_FRAMES - 1; n >= 0; --n) travel_frame(booth, a, v, n);
}
