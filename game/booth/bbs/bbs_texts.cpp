#include "game/booth/bbs/bbs_texts.h"

#include "engine/memory/memory.h"
#include "game/script/mission_script.h"

int32_t draw_mission_offer_text(const CANVAS* canvas, int32_t x, int32_t y, const TEXT_FONT* font, const uint8_t* map,
                                const BBS_POSTING& posting, int32_t width, int32_t line_height, int32_t max_lines) {
  // Board missions run in the random-mission slots, so their texts come
  // from the files chosen by the script number.
  char* text = get_mission_text(posting.m_Value, 0, 1);
  char expanded[4096];
  expand_mission_text(expanded, sizeof expanded, text, posting.m_Params);
  mem_free(text);
  return draw_wrapped_text(canvas, x, y, font, expanded, map, width, line_height, max_lines);
}
