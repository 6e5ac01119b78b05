// The flight's loading screen, drawn while space.iff and the preloaded
// models load.
#include "engine/core/display.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/text/text.h"
#include "game/flow/texts/game_texts.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

SHAPE_FILE* space_shapes = nullptr;

void present_whole_frame() { present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }

// The picture is drawn and presented between the two fades, so it comes up complete with the
// palette of space_shapes. Without the shapes the frame has only the text, and the closing fade is
// left out.
void draw_loading_screen(SPACE_WORLD* world) {
  fade_to_black(&screen_bitmap);
  fill_canvas(&screen_canvas, 0);
  if (space_shapes) {
    draw_shape(&screen_canvas, space_shapes, 27, 20, 8);
    draw_shape(&screen_canvas, space_shapes, 29, 20, 21);
    draw_shape(&screen_canvas, space_shapes, 29, 627, 21);
    draw_shape(&screen_canvas, space_shapes, 28, 20, 456);
  }
  if (world->m_pFonts[0]) draw_text(&screen_canvas, 320, 5, world->m_pFonts[0], game_text(141), world->m_TextColours, ALIGN_CENTRE);
  present_whole_frame();
  if (space_shapes) fade_to_shape_palette(&screen_bitmap, space_shapes, 0);
}

// The world carries the state between calls: m_LoadLine is the number of the next text and
// m_LoadLineY its height. Both advance even when the font or shapes are missing; from y = 100 the
// third line lands at 140.
void add_loading_line(SPACE_WORLD* world) {
  if (world->m_LoadLine > LAST_LOADING_LINE) return;
  const int32_t y = world->m_LoadLineY;
  if (world->m_pFonts[0])
    draw_text(&screen_canvas, 160, y, world->m_pFonts[0], game_text(world->m_LoadLine), world->m_TextColours,
              ALIGN_LEFT);
  if (space_shapes) draw_shape(&screen_canvas, space_shapes, 211, 120, y + 4);
  present_whole_frame();
  ++world->m_LoadLine;
  world->m_LoadLineY += 20;
}
