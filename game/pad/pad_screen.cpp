// The pad's life: the object, loading and unloading pad.iff with the opening
// and closing animations, the chime and the other sounds, the colour maps,
// and the forms and chunks found or the program ended naming them.
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "engine/sound/audio.h"
#include "engine/sound/sound.h"
#include "game/flow/chunk_loads.h"
#include "game/pad/pad.h"
#include "game/pad/pad_colours.h"
#include "platform/os/clock.h"

namespace {

using ves::make_id;

constexpr IFF_ID ID_BOOT = make_id("BOOT");
constexpr IFF_ID ID_FLIC = make_id("FLIC");
constexpr IFF_ID ID_FONT = make_id("FONT");
constexpr IFF_ID ID_STD = make_id("STD_");
constexpr IFF_ID ID_SHP1 = make_id("SHP1");
constexpr IFF_ID ID_SMP1 = make_id("SMP1");
constexpr IFF_ID FONT_CHUNKS[2] = {make_id("FNT1"), make_id("FNT2")};

// FLIC shapes: 0 the palette, 1-4 the display area's frames at (60, 23),
// 5-15 full screens (15 the base picture), 16-22 the ring corner's frames.
constexpr int32_t FLIC_PALETTE = 0;
// FLIC_AREA_CLOSED also serves as a count: the area frames are numbered from 1, so i < 4 walks
// shapes 1 to 4.
constexpr int32_t FLIC_AREA_FIRST = 1, FLIC_AREA_CLOSED = 4;
constexpr int32_t FLIC_SCREEN_FIRST = 5, FLIC_BASE = 15;
constexpr int32_t FLIC_CORNER_FIRST = 16, FLIC_CORNER_LAST = 22;
constexpr int32_t CORNER_X = 492, CORNER_Y = 309;
// One step for each corner frame, 16 to 22; it must change together with the corner range.
constexpr int32_t CORNER_STEPS = 7;
constexpr int32_t SCREEN_STEP_VBLANKS = 3, CORNER_STEP_VBLANKS = 5;
// The closing's bands: rows 20-390 in steps of 10, 11 rows each, x 60-600.
constexpr int32_t BAND_FIRST = 20, BAND_LAST = 390, BAND_STEP = 10, BAND_ROWS = 11;
constexpr int32_t BAND_LEFT = 60, BAND_RIGHT = 600;
constexpr int32_t OPEN_POINTER_X = 320, OPEN_POINTER_Y = 300;
constexpr int PAD_VOLUME = 127;
constexpr int PAN_LEFT = 0, PAN_RIGHT = 127;

bool pad_sounds_on() { return game_settings.m_GlobalSound && game_settings.m_BoothSfx; }

void present_screen() { present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }

// Only a running timer advances the ticks: audio may count as open without a
// wave output or a timer, and waiting then would never end.
void wait_one_tick() {
  const int32_t start = timer_ticks.load();
  while (audio_timer_running() && timer_ticks.load() == start) ves::os::sleep_ms(1);
}

// The bitmap holds its last column and row, not its width and height. The pixels belong to the pad
// until free_bitmap.
void alloc_bitmap(GFX_BITMAP* bitmap) {
  *bitmap = {static_cast<uint8_t*>(mem_alloc(size_t(FRAME_PIXELS))), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
}

void free_bitmap(GFX_BITMAP* bitmap) {
  mem_free(bitmap->m_pPixels);
  *bitmap = {};
}

// The caller must have entered the form whose SHP1 is wanted, and frees the returned set with
// mem_free.
SHAPE_FILE* load_form_set(PAD* pad) {
  pad_find_chunk(pad, ID_SHP1);
  return ves::load_lz_shape_set(&pad->m_File);
}

// The shape number alone decides the place: 4 goes to the display area, 16 to (492, 309), and what
// is left, such as 15, to the screen's origin.
void draw_flic(const CANVAS* canvas, const SHAPE_FILE* flic, int32_t n) {
  if (n >= FLIC_AREA_FIRST && n <= FLIC_AREA_CLOSED)
    draw_shape(canvas, flic, n, PAD_LEFT, PAD_TOP);
  else if (n >= FLIC_CORNER_FIRST)
    draw_shape(canvas, flic, n, CORNER_X, CORNER_Y);
  else
    draw_shape(canvas, flic, n, 0, 0);
}

void show(const SHAPE_FILE* flic, int32_t n, int32_t vblanks) {
  draw_flic(&screen_canvas, flic, n);
  present_screen();
  wait_vblanks(vblanks);
}

// The palette now in force gives the colour maps; the shadow map becomes
// the remap table.
void take_palette(PAD* pad) {
  // Three bytes a colour: entry 255 fills bytes 765 to 767.
  uint8_t palette[RGB_PALETTE_SIZE];
  for (int32_t i = 0; i < 256; ++i) gfx_get_color(i, palette + 3 * i);
  build_pad_colour_maps(pad, palette);
  set_remap_table(pad->m_ShadowMap);
}

// Both branches end alike: the base picture in the back buffer, and on the screen the base with
// area frame 4 and corner frame 22 over it. The back buffer must already be allocated.
void pad_open_animation(PAD* pad) {
  pad_enter_form(pad, ID_FLIC);
  SHAPE_FILE* flic = load_form_set(pad);
  fade_to_black(&screen_bitmap);
  if (game_settings.m_AnimTrans) {
    draw_flic(&screen_canvas, flic, FLIC_SCREEN_FIRST);
    draw_flic(&pad->m_BackCanvas, flic, FLIC_BASE);
    present_screen();
    fade_to_shape_palette(&screen_bitmap, flic, FLIC_PALETTE);
    // Comes after the fade, because the maps are built from the colours then in force.
    take_palette(pad);
    for (int32_t n = FLIC_SCREEN_FIRST; n <= FLIC_BASE; ++n) show(flic, n, SCREEN_STEP_VBLANKS);
    // Steps 0-3 pair area shapes 1-4 with corner shapes 16-19; steps 4-6 move the corner alone,
    // 20-22. The area frame is not presented by itself, so both parts change in one present.
    for (int32_t i = 0; i < CORNER_STEPS; ++i) {
      if (i < FLIC_AREA_CLOSED) draw_flic(&screen_canvas, flic, FLIC_AREA_FIRST + i);
      show(flic, FLIC_CORNER_FIRST + i, CORNER_STEP_VBLANKS);
    }
  } else {
    draw_flic(&screen_canvas, flic, FLIC_BASE);
    draw_flic(&pad->m_BackCanvas, flic, FLIC_BASE);
    draw_flic(&screen_canvas, flic, FLIC_AREA_CLOSED);
    draw_flic(&screen_canvas, flic, FLIC_CORNER_LAST);
    present_screen();
    fade_to_shape_palette(&screen_bitmap, flic, FLIC_PALETTE);
    take_palette(pad);
  }
  mem_free(flic);
  pad->m_File.iff_leave_form();
}

// Runs the opening backwards after wiping the page away. It still needs the open file and the back
// buffer, so unload_pad releases those afterwards.
void pad_close_animation(PAD* pad) {
  if (!game_settings.m_AnimTrans) return;
  pad_enter_form(pad, ID_FLIC);
  SHAPE_FILE* flic = load_form_set(pad);
  draw_flic(&pad->m_BackCanvas, flic, FLIC_AREA_CLOSED);
  // 38 bands from y 20 to 390. Each covers y to y + 10, sharing one row with the next, and the
  // last ends at row 400.
  for (int32_t y = BAND_FIRST; y <= BAND_LAST; y += BAND_STEP) {
    copy_bitmap_rect(&pad->m_BackBuffer, &screen_bitmap, BAND_LEFT, y, BAND_LEFT, y, BAND_RIGHT - BAND_LEFT,
                     BAND_ROWS - 1);
    // Bands from y 300 on copy over the corner's place at (492, 309), so its frame is put back
    // before each present.
    draw_flic(&screen_canvas, flic, FLIC_CORNER_LAST);
    present_screen();
  }
  // Steps 0-3 show area shapes 4 down to 1 with corner shapes 22 to 19. Step 4 lays the full base
  // picture over the area, and the corner goes on alone from 18 to 16.
  for (int32_t i = 0; i < CORNER_STEPS; ++i) {
    if (i < FLIC_AREA_CLOSED) draw_flic(&screen_canvas, flic, FLIC_AREA_CLOSED - i);
    if (i == FLIC_AREA_CLOSED) draw_flic(&screen_canvas, flic, FLIC_BASE);
    show(flic, FLIC_CORNER_LAST - i, CORNER_STEP_VBLANKS);
  }
  for (int32_t n = FLIC_BASE; n >= FLIC_SCREEN_FIRST; --n) show(flic, n, SCREEN_STEP_VBLANKS);
  mem_free(flic);
  pad->m_File.iff_leave_form();
}

// A chunk that does not make a font ends the program with the font's id and the file's path.
TEXT_FONT* load_pad_font(PAD* pad, IFF_ID id) {
  pad_find_chunk(pad, id);
  uint32_t size = 0;
  void* bytes = ves::load_lz_chunk(&pad->m_File, &size);
  TEXT_FONT* font = make_text_font(FONT_DATA{static_cast<uint8_t*>(bytes), size});
  if (!font) iff_fatal("Bad font %s in file: %s\n", iff_id_text(id).text, pad->m_File.m_Path);
  return font;
}

}  // namespace

// Leaves m_File and the colour maps alone; load_pad opens the one and fills the others.
void init_pad(PAD* pad) {
  for (int32_t i = 0; i < 2; ++i) {
    pad->m_pFontData[i] = nullptr;
    pad->m_pFont[i] = nullptr;
  }
  pad->m_pStandardShapes = pad->m_pFormShapes = nullptr;
  pad->m_Sounds = {};
  pad->m_BackBuffer = pad->m_PointerSave = {};
  pad->m_BackCanvas = pad->m_PadCanvas = {};
  pad->m_PointerX = pad->m_PointerY = 0;
  pad->m_Left = pad->m_Right = 0;
  pad->m_PointerFrame = pad->m_ButtonDown = pad->m_DoubleClick = pad->m_PollsSincePress = 0;
  pad->m_TextBuffer[0] = 0;
  pad->m_MessageIndex = 0;
  std::memset(pad->m_SaveNames, 0, sizeof pad->m_SaveNames);
  // Stays -1 until play_pad_chime stores a tick.
  pad->m_ChimeTick = -1;
  pad->m_SaveAllowed = 0;
}

// Closes the file only; buffers, fonts, shapes and sounds are released by unload_pad.
void destroy_pad(PAD* pad) { pad->m_File.iff_close(); }

// Each successful call is to be paired with iff_leave_form, or later searches start from the wrong
// form.
void pad_enter_form(PAD* pad, IFF_ID type) {
  if (!pad->m_File.iff_find_form(type, iff_form_from_start())) fatal_error("Pad IFF - form %s", iff_id_text(type).text);
}

void pad_find_chunk(PAD* pad, IFF_ID id) {
  if (!pad->m_File.iff_find_chunk(id, iff_chunk_from_start())) fatal_error("Pad IFF - chunk %s", iff_id_text(id).text);
}

// Loading again without pad_free_form_shapes in between would lose the earlier set.
void pad_load_form_shapes(PAD* pad) { pad->m_pFormShapes = load_form_set(pad); }

void pad_free_form_shapes(PAD* pad) {
  mem_free(pad->m_pFormShapes);
  pad->m_pFormShapes = nullptr;
}

// Returns the voice from play_sound, or -1 when either sound setting is off; unload_pad relies on
// that to skip its wait.
int pad_sound(const PAD* pad, int n, int loops, int pan) {
  if (!pad_sounds_on()) return -1;
  return play_sound(&pad->m_Sounds, n, PAD_VOLUME, loops, pan, no_pitch_shift());
}

void pad_click_sound(const PAD* pad) { pad_sound(pad, PAD_SOUND_CLICK); }

void play_pad_chime(PAD* pad) {
  // Loop count 0: the chime sounds until unload_pad stops every voice.
  pad_sound(pad, PAD_SOUND_CHIME, 0, PAN_LEFT);
  pad->m_ChimeTick = timer_ticks.load();
  // Puts the right-hand chime one timer tick behind the left-hand one.
  wait_one_tick();
  pad_sound(pad, PAD_SOUND_CHIME, 1, PAN_RIGHT);
}

void pad_load_fonts(PAD* pad) {
  pad_enter_form(pad, ID_FONT);
  for (int32_t i = 0; i < 2; ++i) {
    pad->m_pFont[i] = load_pad_font(pad, FONT_CHUNKS[i]);
    // Points into the font object itself, so it is not freed separately and is cleared together
    // with m_pFont.
    pad->m_pFontData[i] = &pad->m_pFont[i]->m_Font;
  }
  pad->m_File.iff_leave_form();
}

void pad_free_fonts(PAD* pad) {
  for (int32_t i = 1; i >= 0; --i) {
    free_text_font(pad->m_pFont[i]);
    pad->m_pFont[i] = nullptr;
    pad->m_pFontData[i] = nullptr;
  }
}

// The file stays open after this, since the pages and the closing animation read from it.
void load_pad(PAD* pad) {
  pad->m_File.iff_open_read("pad.iff");
  // BOOT is not left again: the other forms are entered and left while inside it.
  pad_enter_form(pad, ID_BOOT);
  // The buffers and canvases come first because the opening animation draws into the back canvas.
  alloc_bitmap(&pad->m_BackBuffer);
  alloc_bitmap(&pad->m_PointerSave);
  pad->m_BackCanvas = {&pad->m_BackBuffer, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  pad->m_PadCanvas = {&screen_bitmap, PAD_LEFT, PAD_TOP, PAD_RIGHT, PAD_BOTTOM};
  pad_open_animation(pad);

  pad_load_fonts(pad);

  pad_enter_form(pad, ID_STD);
  pad->m_pStandardShapes = load_form_set(pad);
  pad_find_chunk(pad, ID_SMP1);
  uint32_t size = 0;
  // The braces matter: their values are evaluated left to right, so size is read after
  // load_lz_chunk has set it.
  pad->m_Sounds = {static_cast<const uint8_t*>(ves::load_lz_chunk(&pad->m_File, &size)), size};
  pad->m_File.iff_leave_form();

  play_pad_chime(pad);
  mouse_warp(OPEN_POINTER_X, OPEN_POINTER_Y);
  pad->m_PointerFrame = 0;
}

void unload_pad(PAD* pad) {
  // A voice of -1 skips the wait, and a stopped timer ends it.
  const int voice = pad_sound(pad, PAD_SOUND_CLOSE);
  while (voice >= 0 && audio_timer_running() && voice_is_playing(voice)) ves::os::sleep_ms(1);
  // Ends the endless chime, and must come before the sample data is freed.
  stop_all_voices();
  // m_pData is a const view, but the pad owns the bytes, hence the cast.
  mem_free(const_cast<uint8_t*>(pad->m_Sounds.m_pData));
  pad->m_Sounds = {};
  mem_free(pad->m_pStandardShapes);
  pad->m_pStandardShapes = nullptr;
  pad_free_fonts(pad);
  free_bitmap(&pad->m_PointerSave);
  pad_close_animation(pad);
  free_bitmap(&pad->m_BackBuffer);
  // Both are cleared so that the back canvas does not keep pointing at the freed buffer.
  pad->m_BackCanvas = pad->m_PadCanvas = {};
  pad->m_File.iff_close();
}
