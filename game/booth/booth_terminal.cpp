// The booth object's life and its assets: what every booth entry loads after
// entering form BOOT of booth.iff and releases before it returns.
#include "game/booth/booth_terminal.h"

#include <cstring>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/booth/panel/panel_records.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/texts/text_table.h"

namespace {

using ves::make_id;

constexpr IFF_ID ID_STD = make_id("STD_");
constexpr IFF_ID ID_FONT = make_id("FONT");
constexpr IFF_ID ID_SMP1 = make_id("SMP1");
constexpr IFF_ID ID_SHP1 = make_id("SHP1");
constexpr IFF_ID ID_TEXT = make_id("TEXT");
constexpr IFF_ID ID_TXT1 = make_id("TXT1");

// The font chunks in the order of m_pFontData, and the text font slot each
// one fills.
struct FONT_CHUNK {
  IFF_ID id;
  int32_t slot;
};
// The order is that of m_pFontData; the slot numbers are independent of it, so both arrays are
// filled and released through this table.
constexpr FONT_CHUNK FONT_CHUNKS[BOOTH_FONT_COUNT] = {
    {make_id("FT30"), FONT_FT30}, {make_id("FT14"), FONT_FT14}, {make_id("FT12"), FONT_FT12},
    {make_id("FT11"), FONT_FT11}, {make_id("FT10"), FONT_FT10},
};

// A font that cannot be built is fatal, so callers get a usable pointer and need no check.
TEXT_FONT* load_booth_font(IFF_FILE* file) {
  uint32_t size = 0;
  void* bytes = ves::load_lz_chunk(file, &size);
  TEXT_FONT* font = make_text_font(FONT_DATA{static_cast<uint8_t*>(bytes), size});
  if (!font) iff_fatal("Bad font %s in file: %s\n", iff_id_text(file->m_ChunkId).text, file->m_Path);
  return font;
}

// The booth texts: an offset text table, LZ-packed.
OFFSET_TEXT_TABLE* load_booth_texts(IFF_FILE* file) {
  uint32_t size = 0;
  void* bytes = ves::load_lz_chunk(file, &size);
  // The unpacked bytes are checked before the cast, because later lookups by booth_text treat them
  // as a table. The result stays allocated until release_booth_assets frees it.
  const std::string problem = text_table_problem(static_cast<const uint8_t*>(bytes), size);
  if (!problem.empty())
    iff_fatal("Bad text table %s in file: %s (%s)\n", iff_id_text(file->m_ChunkId).text, file->m_Path,
              problem.c_str());
  return static_cast<OFFSET_TEXT_TABLE*>(bytes);
}

void alloc_buffer(BOOTH_BUFFER* buffer) {
  buffer->m_Bitmap = {static_cast<uint8_t*>(mem_alloc(size_t(FRAME_PIXELS))), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  // The canvas points at the bitmap inside the same BOOTH_BUFFER, so an allocated buffer must not
  // be copied or moved: the copy's canvas would still refer to the old place.
  buffer->m_Canvas = {&buffer->m_Bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
}

void free_buffer(BOOTH_BUFFER* buffer) {
  mem_free(buffer->m_Bitmap.m_pPixels);
  *buffer = {};
}

bool booth_sound_on() { return game_settings.m_BoothSfx && game_settings.m_GlobalSound; }

}  // namespace

// Sets every pointer to null without freeing anything, so it must not run while assets are loaded.
// It touches no file and loads nothing; that is left to booth_load_assets.
void init_booth(BOOTH_TERMINAL* booth) {
  std::memset(booth->m_pFontData, 0, sizeof booth->m_pFontData);
  booth->m_pStandardShapes = nullptr;
  booth->m_pBoothTexts = nullptr;
  booth->m_pSetA = booth->m_pSetB = nullptr;
  booth->m_Sounds = {};
  booth->m_SavedPanel = {};
  booth->m_Scratch = {};
  booth->m_Clip[0] = booth->m_Clip[1] = {};
  booth->m_nHotspots = booth->m_nButtons = 0;
  booth->m_Input = {};
  booth->m_TextBuffer[0] = 0;
  booth->m_pDescription = nullptr;
  booth->m_Exit = 0;
  std::memset(booth->m_RepairCosts, 0, sizeof booth->m_RepairCosts);
  std::memset(booth->m_Strings, 0, sizeof booth->m_Strings);
  std::memset(booth->m_BoothRemaps, 0, sizeof booth->m_BoothRemaps);
  std::memset(booth->m_BoothColourMaps, 0, sizeof booth->m_BoothColourMaps);
  std::memset(booth->m_pTextFonts, 0, sizeof booth->m_pTextFonts);
  booth->m_AmbientOn = 0;
  // -1 marks a voice slot that holds no sound.
  booth->m_AmbientVoices[0] = booth->m_AmbientVoices[1] = -1;
  booth->m_DescriptionHeight = 0;
  booth->m_DirectEntry = 0;
  booth->m_LastFrameTick = 0;
}

// Closes only the file. The shapes, fonts, sounds and buffers are freed by release_booth_assets,
// which has to run before the object goes away.
void destroy_booth(BOOTH_TERMINAL* booth) { booth->m_BoothFile.iff_close(); }

BOOTH_TERMINAL::BOOTH_TERMINAL() { init_booth(this); }
BOOTH_TERMINAL::~BOOTH_TERMINAL() { destroy_booth(this); }

// A missing form ends in fatal_error, so callers go on without a check. Each successful call needs
// a matching iff_leave_form before a form beside it can be entered, unless the file is closed.
void enter_booth_form(BOOTH_TERMINAL* booth, IFF_ID type) {
  if (!booth->m_BoothFile.iff_find_form(type, iff_form_from_start()))
    fatal_error("Booth IFF - form %s", iff_id_text(type).text);
}

// Searches the current form from its start, so chunks can be requested in any order and more than
// once. The file is then positioned for the loader that follows.
void find_booth_chunk(BOOTH_TERMINAL* booth, IFF_ID id) {
  if (!booth->m_BoothFile.iff_find_chunk(id, iff_chunk_from_start()))
    fatal_error("Booth IFF - chunk %s", iff_id_text(id).text);
}

// The caller owns the returned set and frees it with mem_free.
SHAPE_FILE* load_booth_shapes(BOOTH_TERMINAL* booth, IFF_ID id) {
  find_booth_chunk(booth, id);
  return ves::load_lz_shape_set(&booth->m_BoothFile);
}

int play_booth_sound(BOOTH_TERMINAL* booth, int n) {
  return play_sound(&booth->m_Sounds, n, BOOTH_SOUND_VOLUME, 1, BOOTH_SOUND_PAN, no_pitch_shift());
}

const char* booth_text(const BOOTH_TERMINAL* booth, int32_t n) { return text_table_entry(booth->m_pBoothTexts, n); }

// Expects form BOOT to be entered already. STD_ and FONT are entered and left in turn, so that
// BOOT is the current form again when this returns.
void booth_load_assets(BOOTH_TERMINAL* booth) {
  IFF_FILE* file = &booth->m_BoothFile;
  enter_booth_form(booth, ID_STD);
  find_booth_chunk(booth, ID_SMP1);
  uint32_t size = 0;
  booth->m_Sounds = {static_cast<const uint8_t*>(ves::load_lz_chunk(file, &size)), size};
  // The sounds must be loaded before this. With either setting off, m_AmbientOn stays as the
  // caller left it, which is 0 in run_booth_entry.
  if (booth_sound_on()) {
    booth->m_AmbientOn = 1;
    // Both voices start with the first ambient variant; present_booth_frame later replaces a
    // finished one with a random variant.
    for (int32_t& voice : booth->m_AmbientVoices)
      voice = play_booth_sound(booth, BOOTH_SOUND_AMBIENT);
  }
  booth->m_pStandardShapes = load_booth_shapes(booth, ID_SHP1);
  find_booth_chunk(booth, ID_TEXT);
  booth->m_pBoothTexts = load_booth_texts(file);
  find_booth_chunk(booth, ID_TXT1);
  size_t bytes = 0;
  uint8_t* strings = load_rest_of_chunk(file, &bytes);
  parse_booth_strings(strings, bytes, booth->m_Strings);
  // The raw chunk is only a working buffer, no longer needed once m_Strings has been filled from
  // it.
  mem_free(strings);
  file->iff_leave_form();

  enter_booth_form(booth, ID_FONT);
  for (int32_t i = 0; i < BOOTH_FONT_COUNT; ++i) {
    find_booth_chunk(booth, FONT_CHUNKS[i].id);
    TEXT_FONT* font = load_booth_font(file);
    booth->m_pTextFonts[FONT_CHUNKS[i].slot] = font;
    // m_pFontData points into the font held by m_pTextFonts, so it owns nothing and becomes
    // invalid when that font is freed.
    booth->m_pFontData[i] = &font->m_Font;
  }
  file->iff_leave_form();

  alloc_buffer(&booth->m_SavedPanel);
  alloc_buffer(&booth->m_Scratch);
  build_booth_colour_maps(booth);
  booth->m_Input.m_CursorFrame = 0;
  booth->m_LastFrameTick = 0;
}

// Undoes booth_load_assets and resets each pointer, so the same booth object can be entered again.
// Menu and screen shapes are not covered; their loaders free them.
void release_booth_assets(BOOTH_TERMINAL* booth) {
  free_buffer(&booth->m_Scratch);
  free_buffer(&booth->m_SavedPanel);
  for (int32_t i = BOOTH_FONT_COUNT - 1; i >= 0; --i) {
    free_text_font(booth->m_pTextFonts[FONT_CHUNKS[i].slot]);
    booth->m_pTextFonts[FONT_CHUNKS[i].slot] = nullptr;
    booth->m_pFontData[i] = nullptr;
  }
  free_text_table(booth->m_pBoothTexts);
  booth->m_pBoothTexts = nullptr;
  // Playing voices may still read the sample data, so they are stopped before it is freed below.
  stop_all_voices();
  booth->m_AmbientOn = 0;
  booth->m_AmbientVoices[0] = booth->m_AmbientVoices[1] = -1;
  mem_free(const_cast<uint8_t*>(booth->m_Sounds.m_pData));
  booth->m_Sounds = {};
  mem_free(booth->m_pStandardShapes);
  booth->m_pStandardShapes = nullptr;
  // Closing the file also ends form BOOT, which run_booth_entry entered and did not leave.
  booth->m_BoothFile.iff_close();
}

void restore_booth_screen(BOOTH_TERMINAL* booth) {
  blit_canvas(&booth->m_SavedPanel.m_Canvas, 0, 0, &screen_canvas, 0, 0, -1);
}

void restore_booth_rect(BOOTH_TERMINAL* booth, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // x1 and y1 are inclusive, and the copy takes the offsets of the last column and row: 10 to 19
  // passes 9 and copies ten columns.
  copy_bitmap_rect(&booth->m_SavedPanel.m_Bitmap, &screen_bitmap, x0, y0, x0, y0, x1 - x0, y1 - y0);
}

// The counterpart of restore_booth_screen. It overwrites the one saved panel, so an earlier
// background is lost.
void save_booth_screen(BOOTH_TERMINAL* booth) {
  blit_canvas(&screen_canvas, 0, 0, &booth->m_SavedPanel.m_Canvas, 0, 0, -1);
}
