// vdata pad FILE PAGE OUT.png [--texts GAMEFLOW.IFF]: a pad page's background
// over the pad's base picture with the text lists of its chunk, drawn with
// the pad's fonts and colour maps on the headless display in the pad's
// palette; without game texts each text is drawn as its number.
// vdata pad FILE map K OUT.png [--texts GAMEFLOW.IFF] [--known all|none]:
// map K of TMAP as the area map shows it after its build-up.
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
#include "game/pad/pad_map.h"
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
constexpr IFF_ID ID_TMAP = make_id("TMAP");
// Entries of the shape set in FLIC: the palette, and the base picture drawn under everything else.
constexpr int32_t FLIC_PALETTE = 0, FLIC_BASE = 15;
// The SCRN background of pages 0-3.
constexpr int32_t PAGE_BACKGROUNDS[PAD_PAGE_COUNT] = {1, 2, 0, 3};

// The file is closed before the table is returned; the caller owns the table and releases it with
// free_text_table.
OFFSET_TEXT_TABLE* load_game_texts(const std::string& path) {
  IFF_FILE f;
  f.iff_open_read(path.c_str());
  if (!f.iff_find_form(make_id("INIT"), iff_form_from_start())) iff_fatal("Form INIT not found in file: %s\n", f.m_Path);
  ves::require_chunk(&f, make_id("TEXT"));
  OFFSET_TEXT_TABLE* texts = load_text_table(&f);
  f.iff_close();
  return texts;
}

// Without game texts the result points into *number, so the string must outlive its use and the
// next call with it replaces the text.
const char* text_or_number(const OFFSET_TEXT_TABLE* texts, int32_t n, std::string* number) {
  *number = "#" + std::to_string(n);
  return texts ? text_table_entry(texts, n) : number->c_str();
}

void draw_lists(const PAD* pad, const tools::Bytes& bytes, const OFFSET_TEXT_TABLE* texts) {
  std::string why;
  const auto lists = tools::read_pad_records(tools::PAD_CHUNK_KIND::TEXTS, bytes, &why);
  if (!lists) iff_fatal("Pad IFF - chunk %s (%s)\n", iff_id_text(pad->m_File.m_ChunkId).text, why.c_str());
  for (const auto& list : *lists)
    for (const tools::PadRecord& r : list) {
      std::string number;
      const char* text = text_or_number(texts, r[0], &number);
      // A record is text number, x, y, font, colour map and alignment. Any font value other than 0
      // selects the second font.
      draw_text(&screen_canvas, r[1], r[2], pad->m_pFont[r[3] == 0 ? 0 : 1], text, pad->m_ColourMaps[r[4]], r[5]);
    }
}

void draw_page(PAD* pad, int32_t page, const OFFSET_TEXT_TABLE* texts) {
  pad_enter_form(pad, ID_SCRN);
  pad_load_form_shapes(pad);
  draw_shape(&screen_canvas, pad->m_pFormShapes, PAGE_BACKGROUNDS[page], PAD_LEFT, PAD_TOP);
  pad_find_chunk(pad, ID_TXT1);
  // The pages' text chunks follow each other from TXT1: page 0 uses TXT1 itself and page 3 the
  // third chunk after it. The search comes after the shapes are loaded so that the count starts at
  // TXT1.
  for (int32_t i = 0; i < page; ++i) pad->m_File.iff_skip_chunk();
  // A negative size is clamped to 0, since converting it to size_t would ask for an enormous
  // buffer.
  tools::Bytes bytes(size_t(std::max(pad->m_File.m_ChunkSize, 0)));
  if (!bytes.empty()) pad->m_File.iff_read(bytes.data(), int32_t(bytes.size()));
  draw_lists(pad, bytes, texts);
}

// The map as its build-up leaves it, every place known or none.
void draw_map(PAD* pad, int32_t map, bool known, const OFFSET_TEXT_TABLE* texts) {
  constexpr int32_t PICTURE_LAST = 10, PICTURE_X = 152, PICTURE_Y = 91;
  // Titles are consecutive game texts, so map 3 has text 428, or shows "#428" without game texts.
  constexpr int32_t TITLE_TEXT = 425, TITLE_X = 320, TITLE_Y = 69;
  constexpr int32_t MAP_FRAME = 0, PLACE_MARK = 1;
  pad_enter_form(pad, ID_TMAP);
  pad_load_form_shapes(pad);
  MAP_PLACE places[MAP_MAX_PLACES];
  const int32_t count = pad_find_map(pad, map, places);
  // pad_find_map leaves the file at the map's picture, so this load has to follow it with no other
  // read of the file between.
  SHAPE_FILE* picture = ves::load_lz_shape_set(&pad->m_File);
  draw_shape(&screen_canvas, pad->m_pFormShapes, MAP_FRAME, PAD_LEFT, PAD_TOP);
  draw_shape(&screen_canvas, picture, PICTURE_LAST, PICTURE_X, PICTURE_Y);
  std::string number;
  draw_text(&screen_canvas, TITLE_X, TITLE_Y, pad->m_pFont[0], text_or_number(texts, TITLE_TEXT + map, &number),
            pad->m_ColourMaps[PAD_MAP_NORMAL], ALIGN_CENTRE);
  // With known false the loop never starts and only the frame, picture and title are drawn. The
  // number buffer can be reused because each text is drawn before the next call.
  for (int32_t i = 0; known && i < count; ++i)
    draw_map_place(pad, &screen_canvas, places[i], text_or_number(texts, places[i].m_Text, &number), PLACE_MARK);
  // Only the picture is freed here; the form's shapes stay with the pad until render_pad_page
  // frees them.
  mem_free(picture);
}

}  // namespace

// Digits only, so signs and spaces fail, while "007" is 7. The limit of three characters also
// keeps atoi in range. *map is untouched on failure.
bool parse_pad_map(const char* text, int32_t* map) {
  const size_t n = std::strlen(text);
  if (n == 0 || n > 3 || std::strspn(text, "0123456789") != n) return false;
  *map = std::atoi(text);
  return true;
}

// PAD_PAGE_COUNT also sizes PAGE_BACKGROUNDS, so an accepted page is a valid index into that
// table.
bool parse_pad_page(const char* text, int32_t* page) {
  if (std::strlen(text) != 1 || text[0] < '0' || text[0] >= char('0' + PAD_PAGE_COUNT)) return false;
  *page = text[0] - '0';
  return true;
}

int render_pad_page(const PAD_RENDER& how) {
  // Set before start_display, so that the display starts without a window.
  setenv("VESSARION_HEADLESS", "1", 1);
  start_display();
  // The bitmap and canvas take the last valid coordinates, not the sizes, hence the minus 1.
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  tools::data_memory();
  // Paths are made absolute before enter_dir_of changes the current directory; a relative output
  // name would otherwise land beside the texts or the pad file.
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
  // Two forms were entered and one is left, so BOOT stays current for the SCRN or TMAP form
  // entered later.
  pad->m_File.iff_leave_form();
  set_palette_from_shape(flic, FLIC_PALETTE);
  // The colour maps are computed from the palette's bytes inside the shape set, so this comes
  // before the set is freed, and before any text is drawn with them.
  if (const uint8_t* palette = shape_palette(flic, FLIC_PALETTE)) build_pad_colour_maps(pad.get(), palette);
  draw_shape(&screen_canvas, flic, FLIC_BASE, 0, 0);
  mem_free(flic);
  pad_load_fonts(pad.get());

  if (how.m_Map >= 0)
    draw_map(pad.get(), how.m_Map, how.m_Known, texts);
  else
    draw_page(pad.get(), how.m_Page, texts);
  // The result is kept until the end so that a failed write still releases everything before
  // returning 1.
  const bool written = write_screen_png(out, "pad");

  pad_free_form_shapes(pad.get());
  pad_free_fonts(pad.get());
  free_text_table(texts);
  destroy_pad(pad.get());
  return written ? 0 : 1;
}

}  // namespace ves::vdata
