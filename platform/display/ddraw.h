// A DirectDraw-like display: one device, a primary surface with one attached
// back buffer, and off-screen surfaces, all 16 bits a pixel; palette objects
// of 256 entries can be made and attached for code written for 8-bit screens.
//
// Surfaces are memory. Locking one gives its pixels and pitch and holds a
// real lock until the unlock (it waits, it never fails as "busy"). What is
// unlocked on the primary surface, or flipped to it, is what the screen
// shows: the SDL backend uploads it on the main thread, the headless backend
// counts it. A surface can be lost (when the program loses the screen, or by
// fault injection); it then refuses locks and blits until it is restored.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/os/thread.h"
#include "platform/os/window.h"

namespace ves::dd {

enum RESULT : int32_t {
  DD_OK = 0,
  DDERR_GENERIC = -1,
  DDERR_INVALIDPARAMS = -2,
  DDERR_SURFACELOST = -3,
  DDERR_NOTLOCKED = -4,
};

struct PIXEL_FORMAT {
  uint32_t m_BitCount = 16;
  uint32_t m_RedMask = 0xF800;
  uint32_t m_GreenMask = 0x07E0;
  uint32_t m_BlueMask = 0x001F;
};
constexpr PIXEL_FORMAT FORMAT_565{16, 0xF800, 0x07E0, 0x001F};
constexpr PIXEL_FORMAT FORMAT_555{16, 0x7C00, 0x03E0, 0x001F};

struct RECT {
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

struct SURFACE_DESC {
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_Pitch = 0;  // bytes from one row to the next
  void* m_pPixels = nullptr;
  PIXEL_FORMAT m_Format;
};

// Flags of wait_for_vertical_blank.
constexpr uint32_t WAITVB_BLOCKBEGIN = 1;
constexpr uint32_t WAITVB_BLOCKEND = 4;

// Flags of create_palette.
constexpr uint32_t DDPCAPS_8BIT = 0x4;
constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;

struct PALETTE_ENTRY {
  uint8_t m_Red, m_Green, m_Blue, m_Flags;
};

class Device;
enum class Fault;

// 256 colours. What the screen shows does not depend on it: the screen
// stays 16 bits a pixel.
class Palette {
 public:
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;

  RESULT set_entries(uint32_t first, uint32_t count, const PALETTE_ENTRY* entries);
  RESULT get_entries(uint32_t first, uint32_t count, PALETTE_ENTRY* out) const;
  void release();

 private:
  friend class Device;
  Palette() = default;
  mutable std::mutex m_Guard;
  PALETTE_ENTRY m_Entries[256] = {};
  bool m_fReleased = false;  // under the registry's lock
};

void inject_fault(Fault fault);

class Surface {
 public:
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Whole surface. Waits while another thread holds the lock.
  RESULT lock(SURFACE_DESC& out);
  // On the primary surface an unlock is a present. presents: how many the
  // lock stood for, when a program wrote several rectangles under one lock
  // (each counts, as if each had had a lock of its own).
  RESULT unlock(uint32_t presents = 1);
  RESULT get_desc(SURFACE_DESC& out) const;
  PIXEL_FORMAT pixel_format() const;

  // Fills a rectangle (null: the whole surface) with a 16-bit pixel value.
  RESULT color_fill(const RECT* rect, uint32_t pixel);
  // Copies src_rect of src (null: all of it) into dst_rect of this surface
  // (null: all of it), stretching with the nearest pixel.
  RESULT blit(const RECT* dst_rect, Surface* src, const RECT* src_rect);
  // Primary surface: shows the back buffer (the two swap their memory).
  RESULT flip();

  Surface* attached_back_buffer() const { return m_pBack; }
  bool is_primary() const { return m_fPrimary; }
  // DD_OK, or DDERR_SURFACELOST.
  RESULT is_lost() const;
  RESULT restore();

  // The attached palette (null detaches it).
  RESULT set_palette(Palette* palette);
  Palette* palette() const;

  // Releases the surface (a primary surface takes its back buffer along).
  void release();

  // The pixels as they are, rows packed, lost or not (shots and the screen).
  void snapshot(uint16_t* out) const;
  // The same into a copy taken before: only the rows that differ are
  // copied; first and last give their range (last < first: none).
  void snapshot_changes(uint16_t* copy, int32_t& first, int32_t& last) const;
  int32_t width() const { return m_Width; }
  int32_t height() const { return m_Height; }

 private:
  friend class Device;
  friend class Palette;
  friend void inject_fault(Fault fault);
  Surface(Device* device, int32_t width, int32_t height, bool primary);
  bool lose_state() const;
  void take_lock() const;
  void drop_lock() const;

  // Written under the registry's lock; atomic so that a lock or a present
  // reads them without taking it.
  std::atomic<Device*> m_pDevice;
  int32_t m_Width, m_Height, m_Pitch;
  std::unique_ptr<uint8_t[]> m_pMemory;
  bool m_fPrimary;
  Surface* m_pBack = nullptr;
  std::atomic<bool> m_fLost{false};
  Palette* m_pPalette = nullptr;
  // The surface lock: taken by one atomic exchange when it is free; threads
  // that find it held count themselves in m_nWaiters and wait on
  // m_Unlocked, which an unlock signals only while someone waits.
  mutable std::atomic<bool> m_fLocked{false};
  mutable std::atomic<int32_t> m_nWaiters{0};
  mutable os::Signal m_Unlocked;
};

class Device {
 public:
  // Creates the device; null when the display cannot start.
  static Device* create();
  ~Device();

  RESULT set_cooperative_level(os::WINDOW window, bool exclusive_full_screen);
  // The screen mode: only 640x480 at 16 bits exists; anything else fails.
  RESULT set_display_mode(int32_t width, int32_t height, int32_t bits);
  RESULT restore_display_mode();
  // The primary surface with back_buffers (0 or 1) attached.
  RESULT create_primary_surface(int back_buffers, Surface** out);
  RESULT create_surface(int32_t width, int32_t height, Surface** out);
  // A palette of 256 entries (flags must hold DDPCAPS_8BIT) from entries.
  RESULT create_palette(uint32_t flags, const PALETTE_ENTRY* entries, Palette** out);
  // Waits for the start or the end of the next 60 Hz vertical blank.
  RESULT wait_for_vertical_blank(uint32_t flags);
  void release();

  PIXEL_FORMAT pixel_format() const { return m_Format; }

 private:
  friend class Surface;
  Device() = default;
  PIXEL_FORMAT m_Format;
  Surface* m_pPrimary = nullptr;
  os::WINDOW m_Window = nullptr;
  bool m_fReleased = false;
};

// Tests only: the pixel format of devices created from now on.
void select_pixel_format(const PIXEL_FORMAT& format);

// What the headless backend counts.
struct DISPLAY_STATS {
  uint64_t presents;  // unlocks (as many as each stood for) and flips of the primary surface
  uint64_t vblanks;   // vertical-blank waits
  uint64_t shown;     // pictures drawn into the window (0 in headless mode)
};
DISPLAY_STATS display_stats();

// The picture the screen shows now, as 8-bit RGB (640x480x3 bytes); empty
// without a primary surface.
bool screen_rgb(uint8_t* out, int32_t& width, int32_t& height, size_t capacity);

}  // namespace ves::dd
