// The flight screens' frame, buttons, pointer and present.
#include "space/screens/screen_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/vblank.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/input/mouse.h"
#include "game/flow/texts/game_texts.h"
#include "space/cockpit/cockpit.h"
#include "space/render/changed_cells.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t ANY_POOL_CLASS = 0x80;
constexpr int32_t CLICK_SOUND = 1;

// A shape of the frame and where it goes.
struct FRAME_PIECE {
  int32_t m_Shape, m_X, m_Y;
};
// Drawn in this order, so a later piece covers an earlier one where they overlap.
constexpr FRAME_PIECE FRAME_PIECES[] = {{27, 20, 8}, {29, 20, 21}, {29, 627, 21}, {28, 20, 456}};
constexpr int32_t TITLE_X = 320, TITLE_Y = 5;
constexpr int32_t LABEL_GAP = 10, LABEL_RISE = 3;
// The save-under area starts this far above and left of the pointer.
constexpr int32_t POINTER_MARGIN = 2;

}  // namespace

void draw_screen_frame(const SPACE_WORLD* world, int32_t title_text) {
  for (const FRAME_PIECE& p : FRAME_PIECES) draw_shape(&screen_canvas, space_shapes, p.m_Shape, p.m_X, p.m_Y);
  draw_screen_text(world, TITLE_X, TITLE_Y, game_text(title_text), ALIGN_CENTRE);
}

void draw_screen_text(const SPACE_WORLD* world, int32_t x, int32_t y, const char* text, int32_t align,
                      const uint8_t* map) {
  // Without font 0 the text is silently left out.
  if (const TEXT_FONT* f = world->m_pFonts[0]) draw_text(&screen_canvas, x, y, f, text, map ? map : world->m_TextColours, align);
}

void draw_screen_button(const SPACE_WORLD* world, int32_t x, int32_t y, const char* label) {
  draw_shape(&screen_canvas, space_shapes, SCREEN_BUTTON_SHAPE, x, y);
  draw_screen_text(world, x - LABEL_GAP, y - LABEL_RISE, label, ALIGN_RIGHT);
}

void clear_whole_screen() {
  // This writes the pixels directly, so the rectangle has to be logged by hand for the change to
  // count as drawn.
  std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  add_dirty_rect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void screen_click() { play_cockpit_sound(CLICK_SOUND); }

ScreenPointer::ScreenPointer(SPACE_WORLD* world) : m_pWorld(world) {
  free_model_memory(world, BYTES);
  // The heap would stop the program on a request it cannot serve.
  if (mem_heap_largest_free(render_heap) >= BYTES)
    m_pBuffer = static_cast<uint8_t*>(render_pool_allocate(BYTES, ANY_POOL_CLASS));
  // Null here means either that no free block was large enough or that the pool refused the
  // request; the object still exists, and taken() tells the two outcomes of construction apart.
  if (!m_pBuffer) {
    std::printf("E-Mail Screen: Cannot Allocate! %d\n", BYTES);
    std::fflush(stdout);
  }
}

ScreenPointer::~ScreenPointer() {
  if (m_pBuffer) render_pool_free(m_pBuffer);
}

// Call this only when taken() is true, because the rows are copied through m_pBuffer without a
// test.
void ScreenPointer::show(int32_t x, int32_t y) {
  // The area kept is cut to the screen.
  const int32_t x0 = std::max(0, x - POINTER_MARGIN), y0 = std::max(0, y - POINTER_MARGIN);
  // On a screen 640 wide, a pointer at x = 630 gives x0 = 628 and x1 = 640, so 12 bytes of each
  // row are kept.
  const int32_t x1 = std::min(SCREEN_WIDTH, x - POINTER_MARGIN + SIZE);
  const int32_t y1 = std::min(SCREEN_HEIGHT, y - POINTER_MARGIN + SIZE);
  // A pointer wholly past the right edge would make the width negative, which memcpy would take as
  // an enormous size.
  const int32_t w = std::max(0, x1 - x0);
  // Unlike copy_square, the clipped area is packed against the start of the buffer: the first
  // visible row goes to row 0 and the first visible column to byte 0. The restore below works
  // because it uses the same x0, y0 and w.
  for (int32_t r = y0; r < y1; ++r) std::memcpy(m_pBuffer + (r - y0) * SIZE, FRAME_BUFFER + r * SCREEN_WIDTH + x0, size_t(w));
  draw_shape(&screen_canvas, space_shapes, SCREEN_POINTER_SHAPE, x, y);
  // The present has to fall between drawing the pointer and restoring the pixels, or the pointer
  // would never reach the display.
  present_screen_cells_kept();
  for (int32_t r = y0; r < y1; ++r) std::memcpy(FRAME_BUFFER + r * SCREEN_WIDTH + x0, m_pBuffer + (r - y0) * SIZE, size_t(w));
}

// Cells are marked before they are presented, and the dirty lists are emptied only at the end, so
// the next turn starts its own record of changes.
void present_screen_cells_kept() {
  wait_vblanks(1);
  mark_screen_cells();
  present_screen_cells();
  keep_screen_cells();
  reset_dirty_lists();
}

// Unlike leave_screen, this presents nothing and frees no buffer; a ScreenPointer gives its buffer
// back in its destructor.
void leave_flight_screen() {
  clear_whole_screen();
  mouse_warp(320, 240);
}
