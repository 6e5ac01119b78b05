// Drawing steps the booth screens share: tiled full-screen animation frames,
// a blanked screen, the menu's sliding marker, and the developer's screen
// grab.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

struct SHAPE_FILE;

// Shape n of the set drawn at the 16 points x = 0, 160, 320, 480 and
// y = 0, 120, 240, 360 of the screen.
void tile_booth_shape(const SHAPE_FILE* set, int32_t n);
// A fade to black, then the screen filled with colour 0.
void blank_booth_screen(BOOTH_TERMINAL* booth);
// Shape 9 of the set moved along y = 240 from x = a to x = b in 8 presented
// frames on a half-cosine path, the saved panel restored under it each frame.
void slide_booth_marker(BOOTH_TERMINAL* booth, const SHAPE_FILE* set, int32_t a, int32_t b);
// Writes the screen as grabbed.bmp (8 bits a pixel, the current palette) in
// the current directory, through a temporary file renamed over it. 1 when
// written.
int32_t grab_screen();
