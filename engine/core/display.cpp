#include "engine/core/display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/fatal_error.h"
#include "engine/core/program.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"

std::atomic<ves::dd::Device*> direct_draw{nullptr};
std::atomic<ves::dd::Device*> direct_draw2{nullptr};
std::atomic<ves::dd::Surface*> primary_surface{nullptr};
std::atomic<ves::dd::Surface*> back_buffer{nullptr};
PIXEL_FORMAT pixel_format;
uint8_t* FRAME_BUFFER = nullptr;
GFX_BITMAP screen_bitmap;
CANVAS screen_canvas;
PALETTE_COPIES PALETTE;
uint32_t COLOUR_TABLE[256];

namespace {

constexpr const char* DIRECTX_FAILED =
    "DirectX Failed to Start - Check that you have DirectX v3(or above) installed.";

// How long a present waits between tries while the surface is lost.
constexpr uint32_t LOST_RETRY_MS = 10;

// Locks the primary surface, restoring it while it is lost. False when there
// is no primary surface (or it was released meanwhile).
bool lock_primary(ves::dd::Surface*& surface, ves::dd::SURFACE_DESC& desc) {
  for (;;) {
    surface = primary_surface;
    if (!surface) return false;
    const ves::dd::RESULT r = surface->lock(desc);
    if (r == ves::dd::DD_OK) return true;
    if (r == ves::dd::DDERR_SURFACELOST) surface->restore();
    ves::os::sleep_ms(LOST_RETRY_MS);
  }
}

// presents: the rectangles presented under the lock.
void unlock_primary(ves::dd::Surface* surface, uint32_t presents = 1) {
  // Retried until it succeeds; "not locked" ends it too.
  for (;;) {
    const ves::dd::RESULT r = surface->unlock(presents);
    if (r == ves::dd::DD_OK || r == ves::dd::DDERR_NOTLOCKED) return;
  }
}

// Converts n pixels of a row into screen pixels through COLOUR_TABLE (whose
// high halves are 0), two a store as the whole-frame present does. Each pair
// is stored before the next is looked up, which keeps the compiler from
// packing the pairs through vector registers, a slower way here.
inline void convert_pair(const uint32_t* t, const uint8_t* src, uint8_t* out) {
  const uint32_t p = (t[src[1]] << 16) | t[src[0]];
  std::memcpy(out, &p, 4);
}

void convert_row(const uint8_t* src, uint8_t* out, int32_t n) {
  const uint32_t* t = COLOUR_TABLE;
  int32_t i = 0;
  for (; i + 2 <= n; i += 2) convert_pair(t, src + i, out + 2 * i);
  if (i < n) {
    const uint16_t v = static_cast<uint16_t>(t[src[i]]);
    std::memcpy(out + 2 * i, &v, 2);
  }
}

// Converts a group of eight pixels into one 16-byte store: each screen pixel
// looked up and put into its place of a vector register.
inline void convert_group(const uint32_t* t, const uint8_t* src, uint8_t* out) {
#if defined(__SSE2__)
  __m128i v = _mm_cvtsi32_si128(int(t[src[0]]));
  v = _mm_insert_epi16(v, int(t[src[1]]), 1);
  v = _mm_insert_epi16(v, int(t[src[2]]), 2);
  v = _mm_insert_epi16(v, int(t[src[3]]), 3);
  v = _mm_insert_epi16(v, int(t[src[4]]), 4);
  v = _mm_insert_epi16(v, int(t[src[5]]), 5);
  v = _mm_insert_epi16(v, int(t[src[6]]), 6);
  v = _mm_insert_epi16(v, int(t[src[7]]), 7);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
#else
  convert_pair(t, src, out);
  convert_pair(t, src + 2, out + 4);
  convert_pair(t, src + 4, out + 8);
  convert_pair(t, src + 6, out + 12);
#endif
}

// Converts rows of n pixels; a width of whole 8-pixel groups (a changed-cell
// run's always is) a group at a time with no remainder to look for. A short
// run of cells (eight rows, at most 32 pixels wide) goes group by group down
// its rows, which meets fewer loop ends; wider rectangles go row by row,
// which the processor streams.
void convert_rows(const uint8_t* src, size_t stride, uint8_t* out, size_t pitch, int32_t n, int32_t rows) {
  if (n % 8) {
    for (int32_t y = 0; y < rows; ++y, src += stride, out += pitch) convert_row(src, out, n);
    return;
  }
  const uint32_t* t = COLOUR_TABLE;
  if (rows == 8 && n <= 32) {
    for (int32_t i = 0; i < n; i += 8) {
      const uint8_t* s = src + i;
      uint8_t* o = out + 2 * i;
#pragma GCC unroll 8
      for (int32_t y = 0; y < 8; ++y, s += stride, o += pitch) convert_group(t, s, o);
    }
    return;
  }
  for (int32_t y = 0; y < rows; ++y, src += stride, out += pitch)
    for (int32_t i = 0; i < n; i += 8) convert_group(t, src + i, out + 2 * i);
}

// The lock held over a run of rectangle presents.
struct RECT_PRESENTS {
  bool m_fOpen = false;                   // between begin and end
  ves::dd::Surface* m_pSurface = nullptr;  // locked: the first present came
  uint8_t* m_pPixels = nullptr;            // the locked surface's pixels
  int32_t m_Pitch = 0;                     // and its row stride, even
  uint32_t m_nPresents = 0;                // rectangles converted under the lock
};
thread_local RECT_PRESENTS rect_presents;

}  // namespace

void read_pixel_format(const ves::dd::PIXEL_FORMAT& format) { pixel_format = describe_pixel_format(format); }

int32_t start_display() {
  ves::dd::Device* device = ves::dd::Device::create();
  direct_draw = device;
  if (!device) fatal_error("%s", DIRECTX_FAILED);
  if (device->set_cooperative_level(main_window, true) != ves::dd::DD_OK) fatal_error("%s", DIRECTX_FAILED);
  direct_draw2 = device;
  device->set_display_mode(SCREEN_WIDTH, SCREEN_HEIGHT, 16);  // the result does not matter
  ves::dd::Surface* primary = nullptr;
  if (device->create_primary_surface(1, &primary) != ves::dd::DD_OK) fatal_error("%s", DIRECTX_FAILED);
  primary_surface = primary;
  back_buffer = primary->attached_back_buffer();
  if (!back_buffer) fatal_error("%s", DIRECTX_FAILED);
  const ves::dd::PIXEL_FORMAT format = primary->pixel_format();
  read_pixel_format(format);
  // Presents write 16-bit pixels: any other screen would be overrun.
  if (format.m_BitCount != 16) fatal_error("%s", DIRECTX_FAILED);
  if (!FRAME_BUFFER) FRAME_BUFFER = static_cast<uint8_t*>(std::calloc(FRAME_BUFFER_SIZE, 1));
  return 0;
}

void stop_display() {
  // Each object is taken once, should a fatal error and the shutdown meet.
  back_buffer = nullptr;
  if (ves::dd::Surface* p = primary_surface.exchange(nullptr)) p->release();
  if (ves::dd::Device* d = direct_draw2.exchange(nullptr)) {
    d->restore_display_mode();
    ves::os::sleep_until_us(ves::os::now_us() + 100000);  // not a gate point: teardown
    d->release();
    direct_draw = nullptr;
  }
}

void clear_surface(ves::dd::Surface* surface) {
  if (surface) surface->color_fill(nullptr, 0);
}

void clear_front_surface() { clear_surface(primary_surface); }

void present_frame(const GFX_BITMAP* bitmap, int32_t, int32_t, int32_t, int32_t) {
  ves::os::gate_point();
  if (!bitmap || !bitmap->m_pPixels) return;
  if (bitmap->m_LastX < SCREEN_WIDTH - 1 || bitmap->m_LastY < SCREEN_HEIGHT - 1) return;  // too small a frame
  ves::dd::Surface* surface;
  ves::dd::SURFACE_DESC desc;
  if (!lock_primary(surface, desc)) return;
  const uint8_t* src = bitmap->m_pPixels;
  const int32_t src_stride = bitmap->m_LastX + 1;
  auto* dst = static_cast<uint8_t*>(desc.m_pPixels);
  const uint32_t* t = COLOUR_TABLE;
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(dst);
    for (int32_t x = 0; x < SCREEN_WIDTH; x += 4) {
      out[0] = (t[src[x + 1]] << 16) | t[src[x]];
      out[1] = (t[src[x + 3]] << 16) | t[src[x + 2]];
      out += 2;
    }
    src += src_stride;
    dst += desc.m_Pitch;
  }
  unlock_primary(surface);
}

namespace {

// Locks the primary surface for present_rect: its pixels and even row
// stride go into held. False when there is no surface.
[[gnu::noinline]] bool lock_for_rects(RECT_PRESENTS& held) {
  ves::dd::Surface* surface;
  ves::dd::SURFACE_DESC desc;
  if (!lock_primary(surface, desc)) return false;
  held.m_pSurface = surface;
  held.m_pPixels = static_cast<uint8_t*>(desc.m_pPixels);
  held.m_Pitch = desc.m_Pitch & ~1;
  return true;
}

}  // namespace

void present_rect(const CANVAS* canvas) {
  RECT_PRESENTS& held = rect_presents;
  if (!held.m_pSurface) ves::os::gate_point();  // never while the lock is held
  if (!canvas || !canvas->m_pBitmap || !canvas->m_pBitmap->m_pPixels) return;
  const GFX_BITMAP* bitmap = canvas->m_pBitmap;
  const int32_t stride = bitmap->m_LastX + 1;
  // The screen and the bitmap bound the rectangle; the bottom is exclusive.
  const int32_t left = std::max(canvas->m_Left, 0);
  const int32_t right = std::min({canvas->m_Right, SCREEN_WIDTH - 1, bitmap->m_LastX});
  const int32_t top = std::max(canvas->m_Top, 0);
  const int32_t bottom = std::min({canvas->m_Bottom, SCREEN_HEIGHT, bitmap->m_LastY + 1});
  if (left > right || top >= bottom) return;
  if (!held.m_pSurface && !lock_for_rects(held)) return;
  const size_t pitch = size_t(held.m_Pitch);
  const uint8_t* src = bitmap->m_pPixels + static_cast<size_t>(top) * stride + left;
  uint8_t* dst = held.m_pPixels + static_cast<size_t>(top) * pitch + size_t(left) * 2;
  convert_rows(src, size_t(stride), dst, pitch, right - left + 1, bottom - top);
  if (held.m_fOpen) {
    ++held.m_nPresents;
  } else {
    unlock_primary(held.m_pSurface);
    held.m_pSurface = nullptr;
  }
}

void begin_rect_presents() { rect_presents = RECT_PRESENTS{true}; }

void end_rect_presents() {
  RECT_PRESENTS& held = rect_presents;
  if (held.m_pSurface) unlock_primary(held.m_pSurface, held.m_nPresents);
  held = RECT_PRESENTS{};
}

void present_frame_vsync() {
  if (ves::dd::Device* device = direct_draw)
    device->wait_for_vertical_blank(ves::dd::WAITVB_BLOCKEND);
  else
    ves::os::wait_vblank();
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

void wait_vblank_start() {
  if (ves::dd::Device* device = direct_draw)
    device->wait_for_vertical_blank(ves::dd::WAITVB_BLOCKBEGIN);
  else
    ves::os::wait_vblank();
}

void set_palette_entry(int32_t index, const uint8_t* rgb) {
  if (index < 0 || index > 255 || !rgb) return;
  const uint8_t r8 = static_cast<uint8_t>(rgb[0] << 2);
  const uint8_t g8 = static_cast<uint8_t>(rgb[1] << 2);
  const uint8_t b8 = static_cast<uint8_t>(rgb[2] << 2);
  uint8_t* c8 = PALETTE.m_Colours8[index];
  c8[0] = r8;
  c8[1] = g8;
  c8[2] = b8;
  c8[3] = 0;
  std::memcpy(PALETTE.m_Colours6[index], rgb, 3);
  const PIXEL_FORMAT& f = pixel_format;
  auto part = [](uint8_t v, int32_t bits, int32_t shift) -> uint32_t {
    if (bits <= 0) return 0;
    return (static_cast<uint32_t>(v) >> (8 - std::min(bits, 8))) << shift;
  };
  COLOUR_TABLE[index] = (part(r8, f.m_RedBits, f.m_RedShift) | part(g8, f.m_GreenBits, f.m_GreenShift) |
                         part(b8, f.m_BlueBits, f.m_BlueShift)) & 0xFFFF;
}

void get_palette_entry(int32_t index, uint8_t* rgb) {
  if (index < 0 || index > 255 || !rgb) return;
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>(PALETTE.m_Colours8[index][i] >> 2);
}

void sync_palette_copy() {
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) PALETTE.m_Colours6[i][c] = static_cast<uint8_t>(PALETTE.m_Colours8[i][c] >> 2);
}

void commit_palette() {}

int32_t palette_size() { return 256; }
