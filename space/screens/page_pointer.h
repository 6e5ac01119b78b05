// The pointer of the flight's option and help pages, drawn over a 28 x 28
// save-under buffer taken from the flight's render memory, with the page
// presented whole each turn.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

constexpr int32_t POINTER_BUFFER_SIZE = 28 * 28;  // 784

// The pointer buffer, after making room for it in the render memory; on
// failure the message (a format with one %d, the size) goes to standard
// output and the answer is null.
uint8_t* take_pointer_buffer(SPACE_WORLD* world, const char* failure);
void free_pointer_buffer(uint8_t* buffer);

// The screen cleared and the frame drawn with the title's game text.
void draw_page_frame(SPACE_WORLD* world, int32_t title);

// One turn of a page: the pointer drawn at (x, y) over what the buffer saves,
// the whole screen presented after a vertical blank, and the screen under
// the pointer put back.
void present_with_pointer(uint8_t* buffer, int32_t x, int32_t y);

// On leaving a page: the screen cleared and presented whole, the buffer
// freed, the pointer moved to the middle of the screen.
void leave_screen(uint8_t* buffer);
