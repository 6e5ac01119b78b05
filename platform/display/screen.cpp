/*
 * Carries changes of the primary surface to the window. A change raises a generation counter and
 * wakes the main thread, where refresh compares the counter with the one it last saw, copies the
 * rows that differ into its own picture and passes their range to the SDL backend. The same
 * surface can also be read out as 8-bit RGB, which is what a shot stores as a PNG.
 */
#include "platform/display/screen.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <string>
#include <vector>

#include "platform/display/faults.h"
#include "platform/os/clock.h"
#include "platform/os/sdl_video.h"

namespace ves::dd {
namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;
constexpr size_t PIXELS = size_t{WIDTH} * HEIGHT;

std::mutex g_mutex;  // the primary pointer
Surface* g_primary = nullptr;
std::atomic<uint64_t> g_generation{0};
// Main thread: the generation last looked at and the picture shown.
uint64_t g_seen = 0;
std::vector<uint16_t> g_shown(PIXELS, 0);
std::atomic<uint64_t> g_frames_shown{0};

Surface* primary_ref() {
  std::lock_guard lock(g_mutex);
  return g_primary;
}

// Shows a changed picture, uploading the rows that changed; with repaint,
// draws the last picture again (main thread, after the events were taken in).
void refresh(bool repaint) {
  // Read before the pixels are copied: a change that lands during the copy raises the counter past
  // this value, so the next refresh looks again.
  const uint64_t gen = g_generation.load();
  int32_t first = HEIGHT, last = -1;
  if (gen != g_seen) {
    g_seen = gen;
    Surface* p = primary_ref();
    if (p && p->width() == WIDTH && p->height() == HEIGHT) {
      p->snapshot_changes(g_shown.data(), first, last);
    } else if (std::any_of(g_shown.begin(), g_shown.end(), [](uint16_t v) { return v != 0; })) {
      // No screen: black.
      std::fill(g_shown.begin(), g_shown.end(), 0);
      first = 0;
      last = HEIGHT - 1;
    }
  }
  if (repaint) {
    first = 0;
    last = HEIGHT - 1;
  }
  if (last < 0) return;  // the same picture again
  sdl_screen_show(g_shown.data(), first, last);
  g_frames_shown.fetch_add(1);
}

// Widens one colour channel to 8 bits. With mask 0xF800 the value 0x8000 gives c = 16 and bits =
// 5; two rounds make out = 16 * 32 + 16 = 528 with 10 bits, and dropping the low 2 leaves 132.
uint8_t expand(uint32_t v, uint32_t mask) {
  // An empty mask has no set bit for the loop below to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while ((mask >> (shift + bits)) & 1) ++bits;
  uint32_t c = (v & mask) >> shift;
  // Repeat the top bits into the low ones, so full scale is 255.
  uint32_t out = 0;
  int have = 0;
  while (have < 8) {
    out = (out << bits) | c;
    have += bits;
  }
  return static_cast<uint8_t>(out >> (have - 8));
}

bool write_png(const std::string& path, const uint8_t* rgb, int32_t w, int32_t h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failure in the calls below also
  // ends in this cleanup.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(rgb + static_cast<size_t>(y) * w * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffered bytes, so a full disk may show up only here.
  return std::fclose(f) == 0;
}

}  // namespace

bool screen_open(os::WINDOW, const PIXEL_FORMAT& format) {
  // Without SDL video there is nothing to prepare, which counts as success.
  if (!os::sdl::video_started()) return true;
  os::sdl::set_refresh(refresh);
  return sdl_screen_open(format);
}

void screen_set_primary(Surface* primary) {
  {
    std::lock_guard lock(g_mutex);
    g_primary = primary;
  }
  // Comes after the pointer is stored, so a refresh that sees the new generation finds the new
  // surface.
  screen_changed();
}

void screen_changed() {
  g_generation.fetch_add(1);
  os::sdl::wake_for_frame();
}

uint64_t frames_shown() { return g_frames_shown.load(); }

bool screen_rgb(uint8_t* out, int32_t& width, int32_t& height, size_t capacity) {
  width = 640;
  height = 480;
  if (capacity < 640 * 480 * 3) return false;
  std::vector<uint16_t> pixels(640 * 480, 0);
  PIXEL_FORMAT format = FORMAT_565;
  Surface* p = primary_ref();
  if (p && p->width() == 640 && p->height() == 480) {
    p->snapshot(pixels.data());
    format = p->pixel_format();
  }
  for (size_t i = 0; i < pixels.size(); ++i) {
    out[i * 3] = expand(pixels[i], format.m_RedMask);
    out[i * 3 + 1] = expand(pixels[i], format.m_GreenMask);
    out[i * 3 + 2] = expand(pixels[i], format.m_BlueMask);
  }
  return p != nullptr;
}

void write_shot(const std::string& name) {
  const char* dir = std::getenv("VESSARION_SHOTS");
  if (!dir || !*dir) return;
  std::vector<uint8_t> rgb(640 * 480 * 3);
  int32_t w, h;
  screen_rgb(rgb.data(), w, h, rgb.size());
  const std::string path = std::string(dir) + "/" + name + ".png";
  const std::string temp = path + ".part";
  // The file gets its final name only once it is complete, so that name never holds half a
  // picture.
  if (!write_png(temp, rgb.data(), w, h) || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "vessarion: cannot write the shot %s\n", path.c_str());
    std::remove(temp.c_str());
  }
}

}  // namespace ves::dd
