// What the flight's full-screen screens share (the star map, the message
// and status screens): their frame, title and buttons in the space shapes
// and the flight font, the pointer drawn over a save-under buffer, and the
// present through the changed cells.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// A box in screen coordinates, bounds inclusive.
struct SCREEN_BOX {
  int32_t m_X0, m_Y0, m_X1, m_Y1;
};
inline bool in_box(const SCREEN_BOX& b, int32_t x, int32_t y) {
  return x >= b.m_X0 && x <= b.m_X1 && y >= b.m_Y0 && y <= b.m_Y1;
}

constexpr int32_t SCREEN_BUTTON_SHAPE = 211;
constexpr int32_t SCREEN_POINTER_SHAPE = 52;
constexpr int32_t LEAVE_TEXT = 389;
constexpr int32_t LEAVE_BUTTON_X = 580, LEAVE_BUTTON_Y = 433;
// The leave button under the pointer.
constexpr SCREEN_BOX LEAVE_BOX = {581, 434, 607, 447};
constexpr int32_t SCAN_ESCAPE = 1;

// The frame's shapes and the title text centred at the top.
void draw_screen_frame(const SPACE_WORLD* world, int32_t title_text);
// Text in the flight font; map null: the world's text colours.
void draw_screen_text(const SPACE_WORLD* world, int32_t x, int32_t y, const char* text, int32_t align,
                      const uint8_t* map = nullptr);
// A button at (x, y) with its label right-aligned 10 pixels to its left and
// 3 pixels higher.
void draw_screen_button(const SPACE_WORLD* world, int32_t x, int32_t y, const char* label);
// Clears the frame buffer and logs the whole screen as drawn.
void clear_whole_screen();
// Plays sound 1, the click.
void screen_click();

// The pointer's 28 x 28 save-under buffer, from the render memory after
// making room for it in the model cache.
class ScreenPointer {
 public:
  static constexpr int32_t SIZE = 28;
  static constexpr int32_t BYTES = SIZE * SIZE;  // 784

  explicit ScreenPointer(SPACE_WORLD* world);
  ~ScreenPointer();
  ScreenPointer(const ScreenPointer&) = delete;
  ScreenPointer& operator=(const ScreenPointer&) = delete;

  // False, with "E-Mail Screen: Cannot Allocate! 784" on the standard
  // output, when the buffer could not be had.
  bool taken() const { return m_pBuffer != nullptr; }
  // Saves what lies under the pointer at (x, y), draws it, presents the
  // changed cells (waiting for the vertical blank) and puts back what lay
  // under it.
  void show(int32_t x, int32_t y);

 private:
  SPACE_WORLD* m_pWorld;
  uint8_t* m_pBuffer = nullptr;
};

// The flight screens' present: the changed cells are presented, not
// cleared, after a vertical-blank wait; the dirty lists are emptied.
void present_screen_cells_kept();
// Leaving a screen: the screen cleared and logged whole, so that the next
// flight frame presents it all, and the mouse pointer in the middle.
void leave_flight_screen();
