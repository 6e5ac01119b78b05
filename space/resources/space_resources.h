// The space resources: the model and texture archives open for the whole
// run, the space shapes of space.iff, and the flight's loading screen.
#pragma once

#include <cstdint>

#include "engine/gfx/shapes.h"

struct SPACE_WORLD;

// Once at game start, from the screen-buffer set-up; closed at shutdown.
void open_space_resources();
void close_space_resources();

// The space shapes of the open space.iff (null outside a flight); entry 0
// holds the space palette.
extern SHAPE_FILE* space_shapes;

// Loading-screen lines: game texts 142-153, one under the other.
constexpr int32_t FIRST_LOADING_LINE = 142;
constexpr int32_t LAST_LOADING_LINE = 153;
constexpr int32_t LOADING_LINE_TOP = 110;

// Fades to black, clears the screen, draws the loading screen's frame and
// title and fades to the space palette.
void draw_loading_screen(SPACE_WORLD* world);
// Draws the next loading line and its bullet and presents the frame, while
// lines are left.
void add_loading_line(SPACE_WORLD* world);
// Presents the whole frame buffer.
void present_whole_frame();
