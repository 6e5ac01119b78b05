/*
 * Keeps 16-bit drawing surfaces in ordinary memory and tells the screen module when the primary
 * one has changed. A Device makes a primary surface, with at most one back buffer, and off-screen
 * surfaces; callers draw through lock() and unlock(), color_fill() or blit(), and flip() swaps the
 * primary's memory with the back buffer's. Each surface has its own lock for its pixels, while
 * g_registry guards the lists, the links between objects and the fault flags. Released objects
 * move to lists that keep them allocated, and a null m_pDevice marks a released surface.
 */
#include "platform/display/ddraw.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/display/faults.h"
#include "platform/display/screen.h"
#include "platform/os/clock.h"

namespace ves::dd {
namespace {

constexpr int32_t MODE_WIDTH = 640;
constexpr int32_t MODE_HEIGHT = 480;

// Not recursive: a function that holds it must not call one that takes it, which is why the
// release functions below call each other before locking or between two locks.
std::mutex g_registry;  // the surfaces, the primary, the faults
std::vector<Surface*> g_surfaces;
// Released surfaces and devices stay allocated: a thread that still holds a
// pointer finds a released object, never freed memory.
std::vector<std::unique_ptr<Surface>> g_released_surfaces;
std::vector<std::unique_ptr<Device>> g_released_devices;
std::vector<std::unique_ptr<Palette>> g_released_palettes;
PIXEL_FORMAT g_next_format = FORMAT_565;
bool g_fault_display = false;
bool g_fault_front = false;
bool g_fault_back = false;
std::atomic<uint64_t> g_presents{0};
std::atomic<uint64_t> g_vblanks{0};

// Rounds the row up to a multiple of 64 bytes and adds 64 more. A width of 640 gives 1280 + 64 =
// 1344 bytes, and a width of 1 gives 128.
int32_t pitch_for(int32_t width) {
  // Wider than the row, like a real display's memory, so code that ignores
  // the pitch shows it.
  return (width * 2 + 63) / 64 * 64 + 64;
}

// Cuts r in place to a w by h area and returns false when nothing is left. Right and bottom are
// exclusive: {-10, 0, 650, 480} in 640 by 480 becomes {0, 0, 640, 480}.
bool clip(RECT& r, int32_t w, int32_t h) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, w);
  r.bottom = std::min(r.bottom, h);
  return r.left < r.right && r.top < r.bottom;
}

}  // namespace

// Surface ---------------------------------------------------------------------

Surface::Surface(Device* device, int32_t width, int32_t height, bool primary)
    : m_pDevice(device), m_Width(width), m_Height(height), m_Pitch(pitch_for(width)),
      m_pMemory(new uint8_t[static_cast<size_t>(pitch_for(width)) * height]()), m_fPrimary(primary) {}

Surface::~Surface() = default;

// True for a lost surface, which restore() can bring back, and for a released one, which it
// cannot. Callers then look at m_pDevice to choose between DDERR_SURFACELOST and DDERR_GENERIC.
bool Surface::lose_state() const { return m_fLost.load() || !m_pDevice.load(); }

// The lock is a flag with no owner, so it can be held from lock() to unlock() across calls. It
// does not nest: a thread that takes it twice waits for its own unlock.
void Surface::take_lock() const {
  bool free = false;
  if (m_fLocked.compare_exchange_strong(free, true)) return;
  m_nWaiters.fetch_add(1);
  for (;;) {
    free = false;
    if (m_fLocked.compare_exchange_strong(free, true)) break;
    // Waking up does not hand over the lock; the loop tries the flag again, since another thread
    // may have taken it first.
    m_Unlocked.wait_us(os::headless() ? -1 : 2000);
  }
  m_nWaiters.fetch_sub(1);
}

void Surface::drop_lock() const {
  // A waiter counts itself before it tries the lock again, so that either it
  // finds the lock free or this sees it waiting.
  m_fLocked.store(false);
  if (m_nWaiters.load() > 0) m_Unlocked.notify();
}

RESULT Surface::lock(SURFACE_DESC& out) {
  if (lose_state()) return m_pDevice ? DDERR_SURFACELOST : DDERR_GENERIC;
  take_lock();
  // The surface may have been lost or released while this thread waited, so the state is checked
  // again under the lock. On DD_OK the lock stays held until unlock().
  if (lose_state()) {
    drop_lock();
    return m_pDevice ? DDERR_SURFACELOST : DDERR_GENERIC;
  }
  get_desc(out);
  return DD_OK;
}

// Copies the rows without their padding, so out needs room for m_Width * m_Height pixels.
void Surface::snapshot(uint16_t* out) const {
  take_lock();
  for (int32_t y = 0; y < m_Height; ++y)
    std::memcpy(out + static_cast<size_t>(y) * m_Width, m_pMemory.get() + static_cast<size_t>(y) * m_Pitch,
                static_cast<size_t>(m_Width) * 2);
  drop_lock();
}

// Brings copy, the caller's packed image from an earlier call, up to date and reports the span of
// rows that differed. Changes in rows 3 and 7 give first 3 and last 7, though the rows between are
// unchanged; with no change first is m_Height and last is -1.
void Surface::snapshot_changes(uint16_t* copy, int32_t& first, int32_t& last) const {
  first = m_Height;
  last = -1;
  const size_t row_bytes = static_cast<size_t>(m_Width) * 2;
  take_lock();
  for (int32_t y = 0; y < m_Height; ++y) {
    uint16_t* to = copy + static_cast<size_t>(y) * m_Width;
    const uint8_t* from = m_pMemory.get() + static_cast<size_t>(y) * m_Pitch;
    if (std::memcmp(to, from, row_bytes) == 0) continue;
    std::memcpy(to, from, row_bytes);
    first = std::min(first, y);
    last = y;
  }
  drop_lock();
}

RESULT Surface::unlock(uint32_t presents) {
  // The lost state is not checked, so a surface lost while locked can still be unlocked.
  if (!m_fLocked.load()) return DDERR_NOTLOCKED;
  if (m_fPrimary) {
    g_presents.fetch_add(presents);
    screen_changed();
  }
  drop_lock();
  return DD_OK;
}

RESULT Surface::get_desc(SURFACE_DESC& out) const {
  out.m_Width = m_Width;
  out.m_Height = m_Height;
  out.m_Pitch = m_Pitch;
  // The pointer is good only while the surface is locked, because flip() exchanges the memory of
  // the two surfaces.
  out.m_pPixels = m_pMemory.get();
  out.m_Format = pixel_format();
  return DD_OK;
}

PIXEL_FORMAT Surface::pixel_format() const {
  // Loaded once, so a release on another thread cannot make it null between the test and the use.
  // The device itself stays allocated after its release.
  const Device* device = m_pDevice.load();
  return device ? device->m_Format : PIXEL_FORMAT{};
}

RESULT Surface::color_fill(const RECT* rect, uint32_t pixel) {
  RECT r = rect ? *rect : RECT{0, 0, m_Width, m_Height};
  if (lose_state()) return m_pDevice ? DDERR_SURFACELOST : DDERR_GENERIC;
  // A rectangle wholly outside the surface is not an error; nothing is drawn.
  if (!clip(r, m_Width, m_Height)) return DD_OK;
  take_lock();
  const uint16_t v = static_cast<uint16_t>(pixel);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(m_pMemory.get() + static_cast<size_t>(y) * m_Pitch);
    std::fill(row + r.left, row + r.right, v);
  }
  drop_lock();
  if (m_fPrimary) screen_changed();
  return DD_OK;
}

RESULT Surface::blit(const RECT* dst_rect, Surface* src, const RECT* src_rect) {
  if (!src) return DDERR_INVALIDPARAMS;
  if (lose_state() || src->lose_state()) return m_pDevice && src->m_pDevice ? DDERR_SURFACELOST : DDERR_GENERIC;
  RECT d = dst_rect ? *dst_rect : RECT{0, 0, m_Width, m_Height};
  RECT s = src_rect ? *src_rect : RECT{0, 0, src->m_Width, src->m_Height};
  const int32_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return DDERR_INVALIDPARAMS;
  // The source rectangle must lie inside its surface, as its pixels are read unclipped; the
  // destination may hang over the edges and is clipped later.
  if (s.left < 0 || s.top < 0 || s.right > src->m_Width || s.bottom > src->m_Height) return DDERR_INVALIDPARAMS;
  // Copy the source first so a blit within one surface reads what was there.
  std::vector<uint16_t> copy(static_cast<size_t>(sw) * sh);
  src->take_lock();
  for (int32_t y = 0; y < sh; ++y)
    std::memcpy(&copy[static_cast<size_t>(y) * sw],
                src->m_pMemory.get() + static_cast<size_t>(s.top + y) * src->m_Pitch + s.left * 2,
                static_cast<size_t>(sw) * 2);
  // The source is unlocked before the destination is locked. A blit within one surface would
  // otherwise wait for itself, and two blits in opposite directions could block each other.
  src->drop_lock();
  RECT c = d;
  if (!clip(c, m_Width, m_Height)) return DD_OK;
  take_lock();
  for (int32_t y = c.top; y < c.bottom; ++y) {
    // Scales by picking the nearest source row at or before the exact position. Offsets count from
    // the unclipped d, so clipping does not shift the picture: with 2 rows stretched to 4 and
    // d.top at -2, row 0 has offset 2 and reads source row 1.
    const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y - d.top) * sh / dh);
    auto* row = reinterpret_cast<uint16_t*>(m_pMemory.get() + static_cast<size_t>(y) * m_Pitch);
    for (int32_t x = c.left; x < c.right; ++x) {
      const int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x - d.left) * sw / dw);
      row[x] = copy[static_cast<size_t>(sy) * sw + sx];
    }
  }
  drop_lock();
  if (m_fPrimary) {
    g_presents.fetch_add(1);
    screen_changed();
  }
  return DD_OK;
}

RESULT Surface::flip() {
  if (!m_fPrimary || !m_pBack) return DDERR_INVALIDPARAMS;
  if (lose_state() || m_pBack->lose_state()) return m_pDevice ? DDERR_SURFACELOST : DDERR_GENERIC;
  // Both locks are held for the swap, so no thread is drawing through a pointer into either
  // memory. No pixels are copied: the back buffer ends up with the picture that was on the front.
  take_lock();
  m_pBack->take_lock();
  std::swap(m_pMemory, m_pBack->m_pMemory);
  m_pBack->drop_lock();
  drop_lock();
  g_presents.fetch_add(1);
  screen_changed();
  return DD_OK;
}

RESULT Surface::is_lost() const { return lose_state() && m_pDevice ? DDERR_SURFACELOST : DD_OK; }

RESULT Surface::restore() {
  std::lock_guard lock(g_registry);
  const Device* device = m_pDevice.load();
  if (!device) return DDERR_GENERIC;
  if (!m_fLost) return DD_OK;
  // A back buffer has no mark of its own; it is recognised by the primary that points at it.
  const bool back = device->m_pPrimary && device->m_pPrimary->m_pBack == this;
  if ((m_fPrimary && g_fault_front) || (back && g_fault_back)) return DDERR_GENERIC;
  // Only the flag is cleared. The memory was kept all along, so the pixels are those from before
  // the loss.
  m_fLost = false;
  return DD_OK;
}

RESULT Surface::set_palette(Palette* palette) {
  std::lock_guard lock(g_registry);
  if (!m_pDevice) return DDERR_GENERIC;
  m_pPalette = palette;
  return DD_OK;
}

Palette* Surface::palette() const {
  std::lock_guard lock(g_registry);
  return m_pPalette;
}

void Surface::release() {
  // Done before taking g_registry, because the nested call takes it too.
  if (m_pBack) m_pBack->release();
  std::lock_guard lock(g_registry);
  Device* device = m_pDevice.load();
  // A second release ends here, so the surface is not put on the released list twice.
  if (!device) return;
  if (device->m_pPrimary == this) {
    device->m_pPrimary = nullptr;
    screen_set_primary(nullptr);
  }
  m_pDevice = nullptr;
  m_pBack = nullptr;
  m_pPalette = nullptr;
  auto it = std::find(g_surfaces.begin(), g_surfaces.end(), this);
  if (it != g_surfaces.end()) g_surfaces.erase(it);
  g_released_surfaces.emplace_back(this);
}

// Palette ---------------------------------------------------------------------

RESULT Palette::set_entries(uint32_t first, uint32_t count, const PALETTE_ENTRY* entries) {
  // Comparing with 256 - first avoids a sum that could wrap for a huge count. From entry 250, a
  // count of 6 passes and 7 fails; first 256 passes only with count 0.
  if (!entries || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
  std::lock_guard lock(m_Guard);
  std::copy(entries, entries + count, m_Entries + first);
  return DD_OK;
}

RESULT Palette::get_entries(uint32_t first, uint32_t count, PALETTE_ENTRY* out) const {
  if (!out || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
  std::lock_guard lock(m_Guard);
  std::copy(m_Entries + first, m_Entries + first + count, out);
  return DD_OK;
}

void Palette::release() {
  // Surfaces that still name it let go first; the memory stays for threads
  // that hold the pointer.
  std::lock_guard lock(g_registry);
  // A repeated release must stop here, or two owning pointers would name the same palette.
  if (m_fReleased) return;
  m_fReleased = true;
  for (Surface* s : g_surfaces)
    if (s->m_pPalette == this) s->m_pPalette = nullptr;
  g_released_palettes.emplace_back(this);
}

// Device ----------------------------------------------------------------------

Device* Device::create() {
  std::lock_guard lock(g_registry);
  if (g_fault_display) return nullptr;
  auto* d = new Device;
  // The format is fixed when the device is made; select_pixel_format() affects only devices
  // created afterwards.
  d->m_Format = g_next_format;
  return d;
}

Device::~Device() = default;

RESULT Device::set_cooperative_level(os::WINDOW window, bool) {
  m_Window = window;
  return DD_OK;
}

RESULT Device::set_display_mode(int32_t width, int32_t height, int32_t bits) {
  // Checks the request and changes nothing: 640 by 480 at 16 bits is the one mode accepted.
  return width == MODE_WIDTH && height == MODE_HEIGHT && bits == 16 ? DD_OK : DDERR_GENERIC;
}

RESULT Device::restore_display_mode() { return DD_OK; }

RESULT Device::create_primary_surface(int back_buffers, Surface** out) {
  if (!out || back_buffers < 0 || back_buffers > 1) return DDERR_INVALIDPARAMS;
  {
    std::lock_guard lock(g_registry);
    if (m_pPrimary) return DDERR_GENERIC;
  }
  // Uses the window that set_cooperative_level() stored, so that call comes first.
  if (!screen_open(m_Window, m_Format)) return DDERR_GENERIC;
  auto* primary = new Surface(this, MODE_WIDTH, MODE_HEIGHT, true);
  if (back_buffers) primary->m_pBack = new Surface(this, MODE_WIDTH, MODE_HEIGHT, false);
  {
    std::lock_guard lock(g_registry);
    g_surfaces.push_back(primary);
    // The back buffer is listed as well, so that injected losses and palette releases reach it.
    if (primary->m_pBack) g_surfaces.push_back(primary->m_pBack);
    m_pPrimary = primary;
  }
  screen_set_primary(primary);
  *out = primary;
  return DD_OK;
}

RESULT Device::create_surface(int32_t width, int32_t height, Surface** out) {
  // The limit bounds the memory: 4096 by 4096 has a pitch of 8256 and takes 33816576 bytes.
  if (!out || width <= 0 || height <= 0 || width > 4096 || height > 4096) return DDERR_INVALIDPARAMS;
  auto* s = new Surface(this, width, height, false);
  std::lock_guard lock(g_registry);
  g_surfaces.push_back(s);
  *out = s;
  return DD_OK;
}

RESULT Device::create_palette(uint32_t flags, const PALETTE_ENTRY* entries, Palette** out) {
  // There is no count to check, so entries must point at 256 records.
  if (!out || !entries || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
  auto* p = new Palette;
  std::copy(entries, entries + 256, p->m_Entries);
  *out = p;
  return DD_OK;
}

RESULT Device::wait_for_vertical_blank(uint32_t) {
  g_vblanks.fetch_add(1);
  os::wait_vblank();
  return DD_OK;
}

void Device::release() {
  Surface* primary;
  {
    std::lock_guard lock(g_registry);
    if (m_fReleased) return;
    m_fReleased = true;
    primary = m_pPrimary;
  }
  // Called between the two locks, since Surface::release() takes g_registry itself. The back
  // buffer goes with the primary; off-screen surfaces are left alone and still point at this
  // device.
  if (primary) primary->release();
  std::lock_guard lock(g_registry);
  g_released_devices.emplace_back(this);
}

// Test and fault hooks ----------------------------------------------------------

void select_pixel_format(const PIXEL_FORMAT& format) {
  std::lock_guard lock(g_registry);
  g_next_format = format;
}

DISPLAY_STATS display_stats() { return DISPLAY_STATS{g_presents.load(), g_vblanks.load(), frames_shown()}; }

void inject_fault(Fault fault) {
  std::lock_guard lock(g_registry);
  switch (fault) {
    case Fault::Display: g_fault_display = true; break;
    case Fault::RestoreFront: g_fault_front = true; break;
    case Fault::RestoreBack: g_fault_back = true; break;
    case Fault::LoseSurfaces:
      // A single event, not a lasting flag: it marks the surfaces that exist now, and each can be
      // restored. The other faults stay set once injected.
      for (Surface* s : g_surfaces) s->m_fLost = true;
      break;
  }
}

bool fault_set(Fault fault) {
  std::lock_guard lock(g_registry);
  switch (fault) {
    case Fault::Display: return g_fault_display;
    case Fault::RestoreFront: return g_fault_front;
    case Fault::RestoreBack: return g_fault_back;
    case Fault::LoseSurfaces: return false;
  }
  return false;
}

}  // namespace ves::dd
