// The planet screens' two fonts and the colour map their text is drawn
// through, from the open GAMEFLOW.IFF form INIT.
#pragma once

#include <cstdint>

#include "engine/gfx/text/text.h"

class IFF_FILE;

extern TEXT_FONT* game_font_1;  // chunk FNT1: labels and prompts
extern TEXT_FONT* game_font_2;  // chunk FNT2
// Identity for 1-254 except glyph value 1, drawn as the scene's white 253;
// 0 transparent, 255 drawn as 0.
extern uint8_t text_colour_map[256];

// Loads FNT1 and FNT2 (LZ) from the form the file stands in and builds
// text_colour_map. A missing or malformed font chunk ends the program.
void load_game_fonts(IFF_FILE* file);
// Frees both fonts when held.
void free_game_fonts();
