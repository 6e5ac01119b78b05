/*
 * Shows full-screen pages drawn straight into the frame buffer, with the pointer laid over them
 * for one present and then taken off again. A page takes its buffer first, passes it to
 * present_with_pointer on each turn, and hands it to leave_screen at the end, which frees it. A
 * null buffer is accepted throughout: the pointer is still drawn, but what lies under it is not
 * put back.
 */
#include "space/screens/page_pointer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/display.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/text/text.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/space_resources.h"
#include "space/screens/screen_frame.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t POINTER_SIDE = 28, POINTER_MARGIN = 2;

// The saved square, clipped to the screen: each row of the buffer holds
// POINTER_SIDE bytes.
void copy_square(uint8_t* buffer, int32_t x, int32_t y, bool save) {
  // Clipping leaves gaps in the buffer rather than shifting it: for x = -2, y = -2 rows 0 and 1
  // are skipped and each later row uses bytes 2 to 27. A restore must therefore get the same x and
  // y as the save.
  for (int32_t row = 0; row < POINTER_SIDE; ++row) {
    const int32_t sy = y + row;
    if (sy < 0 || sy >= SCREEN_HEIGHT) continue;
    const int32_t x0 = std::max(x, 0), x1 = std::min(x + POINTER_SIDE, SCREEN_WIDTH);
    if (x0 >= x1) continue;
    uint8_t* screen = FRAME_BUFFER + size_t(sy) * SCREEN_WIDTH + size_t(x0);
    uint8_t* saved = buffer + size_t(row) * POINTER_SIDE + size_t(x0 - x);
    if (save) std::copy(screen, screen + (x1 - x0), saved);
    else std::copy(saved, saved + (x1 - x0), screen);
  }
}

}  // namespace

uint8_t* take_pointer_buffer(SPACE_WORLD* world, const char* failure) {
  if (render_heap) {
    free_model_memory(world, POINTER_BUFFER_SIZE);
    // A negative free size is raised to 0 first, since as a size_t it would look like a huge
    // amount of room.
    if (size_t(std::max(render_heap->m_FreeSize, 0)) >= mem_heap_need(POINTER_BUFFER_SIZE))
      if (void* p = mem_heap_alloc(render_heap, POINTER_BUFFER_SIZE)) return static_cast<uint8_t*>(p);
  }
  std::printf(failure, POINTER_BUFFER_SIZE);
  std::fflush(stdout);
  return nullptr;
}

void free_pointer_buffer(uint8_t* buffer) {
  if (buffer && render_heap) mem_heap_free(render_heap, buffer);
}

void draw_page_frame(SPACE_WORLD* world, int32_t title) {
  fill_canvas(&screen_canvas, 0);
  if (space_shapes) draw_screen_frame(world, title);
  else draw_screen_text(world, 320, 5, game_text(title), ALIGN_CENTRE);
}

void present_with_pointer(uint8_t* buffer, int32_t x, int32_t y) {
  const int32_t sx = x - POINTER_MARGIN, sy = y - POINTER_MARGIN;
  // The save must come before the pointer is drawn, or the restore below would paint the pointer
  // into the page.
  if (buffer) copy_square(buffer, sx, sy, true);
  if (space_shapes) draw_shape(&screen_canvas, space_shapes, SCREEN_POINTER_SHAPE, x, y);
  wait_vblanks(1);
  present_whole_frame();
  if (buffer) copy_square(buffer, sx, sy, false);
}

void leave_screen(uint8_t* buffer) {
  fill_canvas(&screen_canvas, 0);
  present_whole_frame();
  free_pointer_buffer(buffer);
  mouse_warp(320, 240);
}
