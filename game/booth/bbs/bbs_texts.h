// A mission posting's offer text on its detail page: the mission's text 0
// with its escapes expanded against the posting's parameters.
#pragma once

#include <cstdint>

#include "engine/gfx/canvas.h"
#include "engine/gfx/text/text.h"
#include "game/universe/universe.h"

// Drawn wrapped (width, line height, at most max_lines lines); returns the
// lines drawn.
int32_t draw_mission_offer_text(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, const uint8_t* map,
                                const BBS_POSTING& posting, int32_t width, int32_t line_height, int32_t max_lines);
