// The booth screen object: one global BOOTH_TERMINAL, built before the
// program's main function, on which every booth screen draws, with the
// framework the screens share: the assets of booth.iff (standard shapes,
// booth texts, sounds, fonts), the saved panel and scratch buffers, the
// panel's hotspots and buttons, the per-frame input and button step, the
// animated cursor and the frame present with its frame limit and ambient
// sound, the text escapes, the text colour maps and the brightness tables.
//
// booth.iff is one FORM BOOT holding a form per screen (layout in
// game/booth/panel/panel_records.h and tools/writers/game/booth_writer.h). Chunks with
// shape sets, fonts, sound banks and text tables are LZ-packed; record
// chunks are lists of little-endian s32 values.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"
#include "engine/gfx/bitmap.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/text/text.h"
#include "engine/sound/sound_bank.h"

struct SHAPE_FILE;
struct OFFSET_TEXT_TABLE;

constexpr int32_t BOOTH_MAX_HOTSPOTS = 25;
constexpr int32_t BOOTH_MAX_BUTTONS = 25;
constexpr int32_t BOOTH_FONT_COUNT = 5;       // FT30, FT14, FT12, FT11, FT10
constexpr int32_t BOOTH_TEXT_FONT_SLOTS = 6;  // slot 4 is never set
constexpr int32_t BOOTH_EMPTY_FONT_SLOT = 4;
constexpr int32_t BOOTH_COLOUR_MAP_COUNT = 36;
constexpr int32_t BOOTH_REMAP_COUNT = 9;
constexpr int32_t BOOTH_STRING_COUNT = 24;
constexpr int32_t BOOTH_STRING_SIZE = 20;  // NUL included
constexpr int32_t BOOTH_TEXT_BUFFER_SIZE = 2050;
constexpr int32_t BOOTH_REPAIR_SYSTEMS = 7;
constexpr int32_t BOOTH_CURSOR_FRAMES = 10;
constexpr int32_t BOOTH_CURSOR_SQUARE = 81;  // the square saved under the cursor

// Text font slots.
enum BOOTH_FONT_SLOT : int32_t { FONT_FT30 = 0, FONT_FT14 = 1, FONT_FT12 = 2, FONT_FT11 = 3, FONT_FT10 = 5 };

// booth_remaps, by brightness.
enum BOOTH_REMAP : int32_t {
  REMAP_50 = 0,  // shadows
  REMAP_25 = 1,  // dimming
  REMAP_100 = 2, // 2-8: the cursor glow, 100 to 200 per cent
  REMAP_200 = 8,
};

// Colour maps the screens name.
enum BOOTH_COLOUR_MAP : int32_t {
  MAP_PLAIN = 0,
  MAP_WARNING = 16,
  MAP_SELECTED = 18,
  MAP_LOSS = 26,
  MAP_LABEL = 28,
  MAP_HIGHLIGHT = 33,
  MAP_CARD_TITLE = 34,
};

// Entries of the standard shapes (STD_ SHP1).
constexpr int32_t STD_BUTTON_SHADOW = 0;
constexpr int32_t STD_MENU_BACKGROUND = 2;  // 2-4
constexpr int32_t STD_CURSOR = 5;           // 5-14
constexpr int32_t STD_CURSOR_GLOW = 15;     // 15-24, pixel values 1-6
// Entries of the booth sound bank (STD_ SMP1).
constexpr int BOOTH_SOUND_HOVER = 0;
constexpr int BOOTH_SOUND_CLICK = 2;
constexpr int BOOTH_SOUND_AMBIENT = 5;  // 5-7
constexpr int BOOTH_AMBIENT_VARIANTS = 3;
// Every booth sound plays at volume 20, once, pan 63, its pitch unchanged.
constexpr int BOOTH_SOUND_VOLUME = 20;
constexpr int BOOTH_SOUND_PAN = 63;

// A hotspot: (x, y) lies inside when x0 < x < x1 and y0 < y < y1 (all
// bounds exclusive). link is the menu's only.
struct BOOTH_HOTSPOT {
  int32_t m_X0 = 0, m_Y0 = 0, m_X1 = 0, m_Y1 = 0;
  int32_t m_Id = 0;
  int32_t m_Link = -1;
};

// A button: set 0 draws from set A, any other value from set B. Button i
// belongs to the hotspot whose id is i.
struct BOOTH_BUTTON {
  int32_t m_X = 0, m_Y = 0;
  int32_t m_Set = 0;
  int32_t m_First = 0, m_Hover = 0, m_Click = 0;
  int32_t m_Current = 0;
  int32_t m_Shown = -1;  // -1: not drawn
};

struct BOOTH_INPUT {
  int16_t m_MouseX = 0, m_MouseY = 0;
  int16_t m_Left = 0, m_Right = 0;
  int16_t m_CursorFrame = 0;  // 0-9
  int16_t m_Pressed = 0;      // 1 while either button is down
};

// A 640x480 buffer with a canvas over all of it.
struct BOOTH_BUFFER {
  GFX_BITMAP m_Bitmap;
  CANVAS m_Canvas;
};

struct BOOTH_TERMINAL {
  BOOTH_TERMINAL();   // init_booth
  ~BOOTH_TERMINAL();  // destroy_booth
  BOOTH_TERMINAL(const BOOTH_TERMINAL&) = delete;
  BOOTH_TERMINAL& operator=(const BOOTH_TERMINAL&) = delete;

  FONT_DATA* m_pFontData[BOOTH_FONT_COUNT];  // FT30, FT14, FT12, FT11, FT10
  IFF_FILE m_BoothFile;                       // booth.iff
  SHAPE_FILE* m_pStandardShapes;              // STD_ SHP1
  OFFSET_TEXT_TABLE* m_pBoothTexts;           // STD_ TEXT: booth text n
  SHAPE_FILE* m_pSetA;                        // the current screen's shape sets
  SHAPE_FILE* m_pSetB;
  SOUND_BANK m_Sounds;                        // STD_ SMP1
  BOOTH_BUFFER m_SavedPanel;                  // the freshly drawn panel
  BOOTH_BUFFER m_Scratch;                     // the square under the cursor; a work canvas
  CANVAS m_Clip[2];
  BOOTH_HOTSPOT m_Hotspots[BOOTH_MAX_HOTSPOTS];
  int32_t m_nHotspots;
  BOOTH_BUTTON m_Buttons[BOOTH_MAX_BUTTONS];
  int32_t m_nButtons;
  BOOTH_INPUT m_Input;
  char m_TextBuffer[BOOTH_TEXT_BUFFER_SIZE];  // expand_booth_text's
  SHAPE_FILE* m_pDescription;                 // the bulletin board's, null when none
  int16_t m_Exit;
  int32_t m_RepairCosts[BOOTH_REPAIR_SYSTEMS];
  char m_Strings[BOOTH_STRING_COUNT][BOOTH_STRING_SIZE];  // STD_ TXT1, kept and not shown
  REMAP_TABLE m_BoothRemaps[BOOTH_REMAP_COUNT];          // 50, 25, 100, 105, 110, 130, 160, 180, 200 %
  uint8_t m_BoothColourMaps[BOOTH_COLOUR_MAP_COUNT][256];
  TEXT_FONT* m_pTextFonts[BOOTH_TEXT_FONT_SLOTS];
  int32_t m_AmbientOn;
  int32_t m_AmbientVoices[2];
  int32_t m_DescriptionHeight;
  int32_t m_DirectEntry;
  int32_t m_LastFrameTick;  // timer_ticks at the last presented booth frame
};

extern BOOTH_TERMINAL booth_terminal;

// Constructor and destructor of the global object: every pointer null, every
// count 0; the destructor closes the booth file.
void init_booth(BOOTH_TERMINAL* booth);
void destroy_booth(BOOTH_TERMINAL* booth);

// After form BOOT is entered: the standard shapes, sounds (and the two
// ambient loops when `booth sfx` and `global sound` are on), booth texts and
// strings of form STD_, the five fonts of form FONT, the two 640x480 buffers
// and the colour maps.
void booth_load_assets(BOOTH_TERMINAL* booth);
// Frees all booth_load_assets took, stops every voice and closes the file.
void release_booth_assets(BOOTH_TERMINAL* booth);

// A form of the current level entered, or the program ended with
// "Booth IFF - form XXXX"; a chunk of the current form found from its first
// chunk, or "Booth IFF - chunk XXXX".
void enter_booth_form(BOOTH_TERMINAL* booth, IFF_ID type);
void find_booth_chunk(BOOTH_TERMINAL* booth, IFF_ID id);
// The found chunk loaded as an LZ-packed shape set.
SHAPE_FILE* load_booth_shapes(BOOTH_TERMINAL* booth, IFF_ID id);

// Plays entry n of the booth bank; the voice, or -1.
int play_booth_sound(BOOTH_TERMINAL* booth, int n);

// Booth text n; empty when there is none.
const char* booth_text(const BOOTH_TERMINAL* booth, int32_t n);

// One frame of input: the mouse position (clamped to the screen) and
// buttons; pressed when either button is down.
void read_booth_input(BOOTH_TERMINAL* booth);
// The id of the first hotspot containing the mouse, or -1; steps every
// button toward its hover or click frame or back to its first frame.
int32_t update_booth_buttons(BOOTH_TERMINAL* booth);
// The index of the first hotspot containing the point, or -1.
int32_t find_hotspot_index(const BOOTH_TERMINAL* booth, int32_t x, int32_t y);
// Draws every button whose shown frame is not -1.
void draw_booth_buttons(BOOTH_TERMINAL* booth);

// The end of every booth frame: the cursor drawn, the frame presented, the
// square under the cursor put back.
void draw_booth_cursor(BOOTH_TERMINAL* booth);
// Presents the frame buffer, one frame per 2 timer ticks at most while the
// timer runs, and restarts an ambient loop that ended.
void present_booth_frame(BOOTH_TERMINAL* booth);

// Colour maps 0-35 for text drawing; brightness tables 0-8 of a palette
// (768 bytes of 6-bit colours).
void build_booth_colour_maps(BOOTH_TERMINAL* booth);
void build_booth_remaps(BOOTH_TERMINAL* booth, const uint8_t* palette);

// The screen canvas restored from the saved panel, whole or one rectangle
// (inclusive).
void restore_booth_screen(BOOTH_TERMINAL* booth);
void restore_booth_rect(BOOTH_TERMINAL* booth, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The screen copied into the saved panel.
void save_booth_screen(BOOTH_TERMINAL* booth);
