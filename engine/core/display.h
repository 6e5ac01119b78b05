// The display: a 640x480 screen at 16 bits a pixel, the one 8-bit frame
// buffer everything is drawn into, the software palette, and the present
// that turns the frame buffer (whole or one rectangle) into screen pixels
// through COLOUR_TABLE. There is no page flipping: presents write into the
// locked primary surface; the back buffer exists and is cleared but never
// shown.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/gfx/bitmap.h"
#include "platform/display/ddraw.h"

constexpr int32_t SCREEN_WIDTH = 640;
constexpr int32_t SCREEN_HEIGHT = 480;
constexpr int32_t FRAME_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
// Room after the pixels, so that a full-screen LZ picture unpacks in place.
constexpr int32_t FRAME_SPARE = 10240;
constexpr int32_t FRAME_BUFFER_SIZE = FRAME_PIXELS + FRAME_SPARE;

// The display objects. The second device interface is the same device here;
// it is kept apart because the mode restore goes through it. Atomic: a fatal
// error on the game thread takes them down while the main thread reads them
// (released objects stay allocated, so a pointer read before that is safe).
extern std::atomic<ves::dd::Device*> direct_draw;
extern std::atomic<ves::dd::Device*> direct_draw2;
extern std::atomic<ves::dd::Surface*> primary_surface;
extern std::atomic<ves::dd::Surface*> back_buffer;

// The primary surface's pixel format as the colour table needs it.
struct PIXEL_FORMAT {
  int32_t m_RedBits = 0, m_GreenBits = 0, m_BlueBits = 0;
  int32_t m_RedShift = 0, m_GreenShift = 0, m_BlueShift = 0;
  uint32_t m_MaskUnion = 0;
  int32_t m_TotalBits = 0;  // 8 on a palette display
};
extern PIXEL_FORMAT pixel_format;

// 640 x 480 palette indices, row stride 640, then FRAME_SPARE spare bytes;
// zero-filled at start and kept for the program's life.
extern uint8_t* FRAME_BUFFER;

// The bitmap over FRAME_BUFFER; the game thread sets it up at its start and
// it is empty until then.
extern GFX_BITMAP screen_bitmap;
// The full-screen canvas over screen_bitmap, set up with it.
extern CANVAS screen_canvas;

// The two copies of the display palette.
struct PALETTE_COPIES {
  uint8_t m_Colours8[256][4];  // {r, g, b, 0}, each 6-bit value times 4
  uint8_t m_Colours6[256][3];  // {r, g, b}, 0-63
};
extern PALETTE_COPIES PALETTE;

// Entry i: the display pixel of palette entry i in the low 16 bits.
extern uint32_t COLOUR_TABLE[256];

// Starts the display on main_window; any failure is fatal. Returns 0.
int32_t start_display();
// Releases the primary surface, restores the display mode and releases the
// device.
void stop_display();

// Colour-fills the whole surface with 0; nothing when there is no surface.
void clear_surface(ves::dd::Surface* surface);
void clear_front_surface();

// Converts the whole 640x480 frame of the bitmap into the primary surface
// (every caller passes the screen bitmap and 0, 0, 639, 479). While the
// surface is lost it is restored, with a short sleep between tries. A gate
// point.
void present_frame(const GFX_BITMAP* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Converts the canvas's clip rectangle of its bitmap: columns left to right,
// rows top to bottom - 1 (the bottom row is not converted), clamped to the
// screen and the bitmap. A gate point.
void present_rect(const CANVAS* canvas);
// Between these two, present_rect calls of this thread share one lock of the
// primary surface, as a program that writes many rectangles of a frame
// locks the surface once: the first takes it (after its gate point), the
// others neither lock nor stop at the gate, and the end unlocks it, which
// counts a present for each of them. Nothing is locked when no present_rect
// came between.
void begin_rect_presents();
void end_rect_presents();
// Waits for the end of the vertical blank, then presents the screen bitmap.
void present_frame_vsync();
// Waits for the start of the vertical blank.
void wait_vblank_start();

// Sets palette entry index from three 6-bit values r, g, b: both copies and
// the COLOUR_TABLE entry.
void set_palette_entry(int32_t index, const uint8_t* rgb);
// The entry as 6-bit values (the 8-bit copy divided by 4).
void get_palette_entry(int32_t index, uint8_t* rgb);
// Rebuilds the whole 6-bit copy from the 8-bit copy.
void sync_palette_copy();
// Called after a run of set_palette_entry calls; does nothing.
void commit_palette();
// 256.
int32_t palette_size();

// The counts and shifts of a surface's pixel format.
PIXEL_FORMAT describe_pixel_format(const ves::dd::PIXEL_FORMAT& format);
// Reads the pixel format of a surface into pixel_format (start_display does).
void read_pixel_format(const ves::dd::PIXEL_FORMAT& format);
