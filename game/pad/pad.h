// The pad: the player's hand-held screen (status, ship, cargo, options, save
// and load), also used for the area map and the message boxes. The PAD
// object and the framework every pad screen shares: loading with the opening
// and closing animations and sounds, the colour maps, the pointer
// (confinement, drawing, buttons, double clicks), the frame redraw, the tab
// and exit ring tests, the page wipes and the text lists.
//
// pad.iff is one FORM BOOT holding FLIC (opening and closing pictures, entry
// 0 the pad's palette), FONT (FNT1, FNT2), STD_ (SHP1 standard shapes, SMP1
// sounds), SCRN (SHP1 page backgrounds, TXT1 and the page text lists after
// it, TXT5 the ship page's labels), TMAP (the area map) and MESS (the
// message box). Shape sets, fonts and banks are LZ-packed; the record lists
// are in game/pad/pad_records.h, the source form in
// tools/writers/game/pad_writer.h.
//
// Pad coordinates are screen coordinates minus (60, 23): the pad's display
// area is the screen rectangle 60-591 by 23-397.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"
#include "engine/gfx/bitmap.h"
#include "engine/gfx/text/text.h"
#include "engine/sound/sound_bank.h"

struct SHAPE_FILE;

constexpr int32_t PAD_LEFT = 60, PAD_TOP = 23;  // pad point (0, 0) on the screen
constexpr int32_t PAD_RIGHT = 591, PAD_BOTTOM = 397;
constexpr int32_t PAD_MAP_COUNT = 5;
constexpr int32_t PAD_TEXT_BUFFER_SIZE = 2048;
constexpr int32_t PAD_SAVE_SLOTS = 10;
constexpr int32_t PAD_SAVE_NAME_SIZE = 30;
constexpr int32_t PAD_POINTER_SQUARE = 81;  // the square saved under the pointer
constexpr int32_t PAD_POINTER_FRAMES = 20;

// Pages, which are also the tabs.
enum PAD_PAGE : int32_t { PAGE_NONE = -1, PAGE_STATUS = 0, PAGE_SHIP = 1, PAGE_CARGO = 2, PAGE_OPTIONS = 3 };
constexpr int32_t PAD_PAGE_COUNT = 4;

// Colour maps.
enum PAD_COLOUR_MAP : int32_t { PAD_MAP_NORMAL = 0, PAD_MAP_DIM = 1, PAD_MAP_RED = 2, PAD_MAP_WARM = 3, PAD_MAP_BLUE = 4 };

// Entries of the standard shapes (STD_ SHP1).
constexpr int32_t STD_EXIT_PRESSED = 4;
constexpr int32_t STD_PUSH_BUTTON = 5;
constexpr int32_t STD_SWITCH_ON = 6, STD_SWITCH_OFF = 7;
constexpr int32_t STD_CORNER_TOP_LEFT = 9, STD_CORNER_TOP_RIGHT = 10, STD_CORNER_BOTTOM_LEFT = 11;
constexpr int32_t STD_LAMP = 12;     // 12-28
constexpr int32_t STD_POINTER = 29;  // 29-38
// Entries of the pad's sound bank (STD_ SMP1).
constexpr int PAD_SOUND_CHIME = 0, PAD_SOUND_PAGE = 1, PAD_SOUND_CLICK = 2, PAD_SOUND_OPEN = 4,
              PAD_SOUND_CLOSE = 5;

struct PAD {
  FONT_DATA* m_pFontData[2] = {};  // FNT1, FNT2
  TEXT_FONT* m_pFont[2] = {};      // made from them
  IFF_FILE m_File;                 // pad.iff while the pad is loaded
  SHAPE_FILE* m_pStandardShapes = nullptr;
  SHAPE_FILE* m_pFormShapes = nullptr;  // SHP1 of the form in use
  SOUND_BANK m_Sounds;
  GFX_BITMAP m_BackBuffer;  // 640 x 480: pages are drawn here and wiped on
  CANVAS m_BackCanvas;
  GFX_BITMAP m_PointerSave;  // 640 x 480, of which 81 x 81 hold the screen under the pointer
  CANVAS m_PadCanvas;        // over the screen's pad area: the pointer is drawn through it
  int16_t m_PointerX = 0, m_PointerY = 0;  // pad coordinates
  int16_t m_Left = 0, m_Right = 0;
  int16_t m_PointerFrame = 0;  // 0-19
  int16_t m_ButtonDown = 0;
  int16_t m_DoubleClick = 0;  // 1 for the poll that completes a double click
  int16_t m_PollsSincePress = 0;
  char m_TextBuffer[PAD_TEXT_BUFFER_SIZE] = {};
  uint8_t m_ShadowMap[256] = {};
  uint8_t m_ColourMaps[PAD_MAP_COUNT][256] = {};
  int32_t m_MessageIndex = 0;  // 0-4, the status page's next objective
  char m_SaveNames[PAD_SAVE_SLOTS][PAD_SAVE_NAME_SIZE] = {};
  int32_t m_ChimeTick = -1;  // tick of the last opening chime, -1 once repeated
  int32_t m_SaveAllowed = 0;
};

// The one global pad of the area map and the message boxes, built before the
// program's main function.
extern PAD global_pad;

// Construct: nothing loaded. Destroy: closes the file.
void init_pad(PAD* pad);
void destroy_pad(PAD* pad);
// Runs the pad screen until its exit ring is clicked.
void run_pad(PAD* pad);

// Opens pad.iff (form BOOT entered), loads the buffers, fonts, standard
// shapes and sounds, and plays the opening with its chime.
void load_pad(PAD* pad);
// The closing sound and animation, then frees all load_pad loaded and
// closes the file.
void unload_pad(PAD* pad);

// Once per pad frame: the repeat chime, the pointer confined to the pad
// (clamped, kept out of the exit ring's middle and the rounded corners),
// the buttons and the double click.
void poll_pad_input(PAD* pad);
// The pointer, corners and direction lamp drawn, one frame presented, the
// screen under the pointer put back.
void redraw_pad_frame(PAD* pad);
// 1 when the pointer is in the exit ring.
int32_t pad_exit_hit(const PAD* pad);
// The tab 0-3 under the pointer, or -1.
int32_t pad_tab_hit(const PAD* pad);

// The pointer's place for a mouse position in pad coordinates: clamped,
// moved out of the exit ring's middle and the rounded corners.
void confine_pad_pointer(int32_t* x, int32_t* y);
// The direction lamp's frame (0-16) for a pointer position.
int32_t pad_lamp_frame(int32_t x, int32_t y);
// The double click of one poll: button down or not, and the polls without a
// button since the last press, which it updates.
int16_t pad_double_click(int16_t down, int16_t* polls_since_press);

// The back buffer's pad area copied to the screen in bands of 10, with a pad
// frame after each band.
void wipe_pad_down(PAD* pad);
void wipe_pad_up(PAD* pad);
void wipe_pad_right(PAD* pad);
void wipe_pad_left(PAD* pad);

// Draws the text list at the file's position onto the canvas, up to and
// with its end record. A list whose end record lies outside its chunk, or a
// record with a colour map or an alignment out of range, ends the program
// with "Pad IFF - chunk XXXX".
void draw_pad_text_list(PAD* pad, const CANVAS* canvas);
// Draws the page 0-3 with its wipe.
void draw_pad_page(PAD* pad, int32_t page);

// A form of the current level entered, or "Pad IFF - form XXXX"; a chunk of
// the current form found from its first chunk, or "Pad IFF - chunk XXXX".
void pad_enter_form(PAD* pad, IFF_ID type);
void pad_find_chunk(PAD* pad, IFF_ID id);
// Form FONT's two fonts loaded (the second freed first when freeing).
void pad_load_fonts(PAD* pad);
void pad_free_fonts(PAD* pad);
// The current form's SHP1 loaded as the form shapes, and freed.
void pad_load_form_shapes(PAD* pad);
void pad_free_form_shapes(PAD* pad);

// Plays sound n when the global sound and booth sfx options are on: volume
// 127, no pitch shift, the loops and pan given. The voice, or -1.
int pad_sound(const PAD* pad, int n, int loops = 1, int pan = 63);
void pad_click_sound(const PAD* pad);
// The chime (when sounds are on): sound 0 looping on the left, one timer
// tick, sound 0 on the right; the chime tick set to when it began.
void play_pad_chime(PAD* pad);

// One pad frame: poll_pad_input, then redraw_pad_frame.
void pad_frame(PAD* pad);
// The exit ring's end: standard shape 4 drawn on the screen and one redraw.
void press_pad_exit(PAD* pad);
// The tests every page's input loop makes after a poll with a button down:
// -1 for the exit ring (pressed), a tab other than own, or own for nothing.
int32_t pad_page_click(PAD* pad, int32_t own);
// The input loop of a page on which only the exit ring and the other tabs
// act: the next page, or -1.
int32_t run_tabs_only_page(PAD* pad, int32_t own);
// A pad text on a canvas: the second font, left-aligned, in the map given.
void pad_text(const PAD* pad, const CANVAS* canvas, int32_t x, int32_t y, const char* text, int32_t map,
              int32_t align = 0);
void pad_number(const PAD* pad, const CANVAS* canvas, int32_t x, int32_t y, int32_t value, int32_t map,
                int32_t align = 0);
