/*
 * Builds the two planet screen fonts from their packed chunks and fills the map that recolours
 * glyph pixels.
 */
#include "game/scenes/game_fonts.h"

#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "game/flow/chunk_loads.h"

TEXT_FONT* game_font_1 = nullptr;
TEXT_FONT* game_font_2 = nullptr;
uint8_t text_colour_map[256];

namespace {

TEXT_FONT* load_font(IFF_FILE* file, IFF_ID id) {
  ves::require_chunk(file, id);
  uint32_t size = 0;
  void* bytes = ves::load_lz_chunk(file, &size);
  TEXT_FONT* font = make_text_font(FONT_DATA{static_cast<uint8_t*>(bytes), size});
  // Ends the program instead of returning null, so both font pointers are set once load_game_fonts
  // returns.
  if (!font) iff_fatal("Bad font %s in file: %s\n", iff_id_text(id).text, file->m_Path);
  return font;
}

}  // namespace

void load_game_fonts(IFF_FILE* file) {
  game_font_1 = load_font(file, ves::make_id("FNT1"));
  // Entry 255 is left to the assignments below, which must follow the loop because they also
  // replace its entries 0 and 1.
  for (int i = 0; i < 255; ++i) text_colour_map[i] = uint8_t(i);
  text_colour_map[0] = TEXT_TRANSPARENT;
  text_colour_map[1] = 253;
  text_colour_map[255] = 0;
  game_font_2 = load_font(file, ves::make_id("FNT2"));
}

void free_game_fonts() {
  free_text_font(game_font_1);
  free_text_font(game_font_2);
  game_font_1 = nullptr;
  game_font_2 = nullptr;
}
