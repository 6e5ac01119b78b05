// vdata pad FILE PAGE OUT.png [--texts GAMEFLOW.IFF]: a pad page's background
// over the pad's base picture with the text lists of its chunk, drawn with
// the pad's fonts and colour maps on the headless display in the pad's
// palette; without game texts each text is drawn as its number.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/display.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/text_table.h"
#include "game/pad/pad.h"
#include "game/pad/pad_colours.h"
#include "game/flow/chunk_loads.h"
#include "tools/common/png_image.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/pictures/screen_png.h"
#include "tools/vdata/pictures/vdata_pad.h"
#include "tools/writers/game/pad_writer.h"

namespace ves::vdata {

namespace {

constexpr IFF_ID ID_BOOT = make_id("BOOT");
constexpr IFF_ID ID_FLIC = make_id("FLIC");
constexpr IFF_ID ID_SCRN = make_id("SCRN");
constexpr IFF_ID ID_SHP1 = make_id("SHP1");
constexpr IFF_ID ID_TXT1 = make_id("TXT1");
constexpr int32_t FLIC_PALETTE = 0, FLIC_BASE = 15;
// The SCRN background of pages 0-3.
constexpr int32_t PAGE_BACKGROUNDS[PAD_PAGE_COUNT] = {1, 2, 0, 3};

OFFSET_TEXT_TABLE* load_game_texts(const std::string& path) {
  IFF_FILE f;
  f.iff_open_read(path.c_str());
  if (!f.iff_find_form(make_id("INIT"), iff_form_from_start())) iff_fatal("Form INIT not found in file: %s\n", f.m_Path);
  ves::require_chunk(&f, make_id("TEXT"));
  OFFSET_TEXT_TABLE* texts = load_text_table(&f);
  f.iff_close();
  return texts;
}


void draw_lists(const PAD* pad, const tools::Bytes& bytes, const OFFSET_TEXT_TABLE* texts) {
  std::string why;
  const auto lists = tools::read_pad_records(tools::PAD_CHUNK_KIND::TEXTS, bytes, &why);
  if (!lists) iff_fatal("Pad IFF - chunk %s (%s)\n", iff_id_text(pad->m_File.m_ChunkId).text, why.c_str());
  for (const auto& list : *lists)
    for (const tools::PadRecord& r : list) {
      const std::string number = "#" + std::to_string(r[0]);
      const char* text = texts ? text_table_entry(texts, r[0]) : number.c_str();
      draw_text(&screen_canvas, r[1], r[2], pad->m_pFont[r[3] == 0 ? 0 : 1], text, pad->m_ColourMaps[r[4]], r[5]);
    }
}

}  // namespace

bool parse_pad_page(const char* text, int32_t* page) {
  if (std::strlen(text) != 1 || text[0] < '0' || text[0] >= char('0' + PAD_PAGE_COUNT)) return false;
  *page = text[0] - '0';
  return true;
}

int render_pad_page(const PAD_RENDER& how) {
  setenv("VESSARION_HEADLESS", "1", 1);
  start_display();
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  tools::data_memory();
  const std::string out = std::filesystem::absolute(how.m_Out).string();
  const std::string pad_path = std::filesystem::absolute(how.m_File).string();
  OFFSET_TEXT_TABLE* texts = nullptr;
  if (!how.m_Texts.empty()) {
    texts = load_game_texts(tools::enter_dir_of(std::filesystem::absolute(how.m_Texts).string()));
  }

  auto pad = std::make_unique<PAD>();
  init_pad(pad.get());
  const std::string file = tools::enter_dir_of(pad_path);
  pad->m_File.iff_open_read(file.c_str());
  pad_enter_form(pad.get(), ID_BOOT);
  pad_enter_form(pad.get(), ID_FLIC);
  pad_find_chunk(pad.get(), ID_SHP1);
  SHAPE_FILE* flic = ves::load_lz_shape_set(&pad->m_File);
  pad->m_File.iff_leave_form();
  set_palette_from_shape(flic, FLIC_PALETTE);
  if (const uint8_t* palette = shape_palette(flic, FLIC_PALETTE)) build_pad_colour_maps(pad.get(), palette);
  draw_shape(&screen_canvas, flic, FLIC_BASE, 0, 0);
  mem_free(flic);
  pad_load_fonts(pad.get());

  pad_enter_form(pad.get(), ID_SCRN);
  pad_load_form_shapes(pad.get());
  draw_shape(&screen_canvas, pad->m_pFormShapes, PAGE_BACKGROUNDS[how.m_Page], PAD_LEFT, PAD_TOP);
  pad_find_chunk(pad.get(), ID_TXT1);
  for (int32_t i = 0; i < how.m_Page; ++i) pad->m_File.iff_skip_chunk();
  tools::Bytes bytes(size_t(std::max(pad->m_File.m_ChunkSize, 0)));
  if (!bytes.empty()) pad->m_File.iff_read(bytes.data(), int32_t(bytes.size()));
  draw_lists(pad.get(), bytes, texts);
  const bool written = write_screen_png(out, "pad");

  pad_free_form_shapes(pad.get());
  pad_free_fonts(pad.get());
  free_text_table(texts);
  destroy_pad(pad.get());
  return written ? 0 : 1;
}

}  // namespace ves::vdata
