// Palette fades: the colours used by the image on screen move evenly to a
// target palette while a fixed number of frames is presented.
#include <algorithm>
#include <cstring>

#include "engine/core/display.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"

namespace {

// Working storage of a fade, per colour used by the bitmap and component.
struct FADE_COLOUR {
  uint8_t m_Index;
  uint8_t m_Value[3];      // working 6-bit value
  int8_t m_Direction[3];   // +1 or -1
  int32_t m_Magnitude[3];  // distance to the target
  int32_t m_Accumulator[3];
};

FADE_COLOUR fade_colours[256];

// The colours the bitmap uses, in index order. The pixels are marked in
// blocks without a test per pixel; the scan stops after the block in which
// the 256th colour turned up.
int32_t collect_colours(const GFX_BITMAP* bitmap) {
  if (bitmap == nullptr || bitmap->m_LastX < 0 || bitmap->m_LastY < 0) return 0;
  constexpr size_t BLOCK = 4096;
  uint8_t seen[256] = {};
  const size_t pixels = size_t(bitmap->m_LastX + 1) * size_t(bitmap->m_LastY + 1);
  const uint8_t* p = bitmap->m_pPixels;
  for (size_t at = 0; at < pixels; at += BLOCK) {
    const size_t end = std::min(pixels, at + BLOCK);
    for (size_t i = at; i < end; ++i) seen[p[i]] = 1;
    int32_t found = 0;
    for (uint8_t s : seen) found += s;
    if (found == 256) break;
  }
  int32_t count = 0;
  for (int32_t c = 0; c < 256; ++c)
    if (seen[c]) fade_colours[count++].m_Index = uint8_t(c);
  return count;
}

// The target becomes the 6-bit palette copy before the fade starts; the fade
// itself reads the current colours back from the 8-bit copy.
void record_target(const uint8_t* target) {
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) PALETTE.m_Colours6[i][k] = target[3 * i + k];
}

}  // namespace

void fade_palette_steps(const GFX_BITMAP* bitmap, const uint8_t* target, int32_t frames, void (*present)()) {
  const int32_t used = collect_colours(bitmap);
  int32_t steps = 0;
  for (int32_t c = 0; c < used; ++c) {
    FADE_COLOUR& f = fade_colours[c];
    get_palette_entry(f.m_Index, f.m_Value);
    for (int k = 0; k < 3; ++k) {
      const int32_t want = target[3 * f.m_Index + k];
      const int32_t have = f.m_Value[k];
      f.m_Direction[k] = have < want ? 1 : -1;
      f.m_Magnitude[k] = have < want ? want - have : have - want;
      if (f.m_Magnitude[k] > steps) steps = f.m_Magnitude[k];
    }
  }
  if (steps == 0) return;

  for (int32_t c = 0; c < used; ++c)
    for (int k = 0; k < 3; ++k) fade_colours[c].m_Accumulator[k] = steps / 2;
  const uint32_t frame_step = uint32_t(frames) * 65536u / uint32_t(steps);
  uint32_t frame_accumulator = 32768;

  for (int32_t step = 0; step < steps; ++step) {
    for (int32_t c = 0; c < used; ++c) {
      FADE_COLOUR& f = fade_colours[c];
      for (int k = 0; k < 3; ++k) {
        f.m_Accumulator[k] += f.m_Magnitude[k];
        if (f.m_Accumulator[k] >= steps) {
          f.m_Accumulator[k] -= steps;
          f.m_Value[k] = uint8_t(f.m_Value[k] + f.m_Direction[k]);
        }
      }
      set_palette_entry(f.m_Index, f.m_Value);
    }
    frame_accumulator += frame_step;
    for (uint32_t n = frame_accumulator >> 16; n > 0; --n) present();
    frame_accumulator &= 0xFFFF;
  }
}

void fade_palette_to(const GFX_BITMAP* bitmap, const uint8_t* target, int32_t frames) {
  fade_palette_steps(bitmap, target, frames, present_frame_vsync);
}

void fade_to_shape_palette(const GFX_BITMAP* bitmap, const SHAPE_FILE* shapes, int32_t n) {
  const uint8_t* target = shape_palette(shapes, n);
  if (target == nullptr) return;
  record_target(target);
  fade_palette_to(bitmap, target, FADE_FRAMES);
  set_palette_from_shape(shapes, n);
}

void fade_to_palette(const GFX_BITMAP* bitmap, uint8_t* palette) {
  for (size_t i = 0; i < RGB_PALETTE_SIZE; ++i) palette[i] &= 0x3F;
  record_target(palette);
  fade_palette_to(bitmap, palette, FADE_FRAMES);
  for (int i = 0; i < 256; ++i) set_palette_entry(i, palette + 3 * i);
  present_frame_vsync();
}

void fade_to_black(const GFX_BITMAP* bitmap) {
  static const RGB_PALETTE black = {};
  record_target(black);
  fade_palette_to(bitmap, black, FADE_FRAMES);
  for (int i = 0; i < 256; ++i) set_palette_entry(i, black + 3 * i);
  present_frame_vsync();
}

void fade_palette_out() {
  present_frame_vsync();
  RGB_PALETTE working;
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) working[3 * i + k] = PALETTE.m_Colours6[i][k] & 0x3F;
  for (;;) {
    bool lowered = false;
    for (size_t i = 0; i < RGB_PALETTE_SIZE; ++i) {
      if (working[i] > 0) {
        --working[i];
        lowered = true;
      }
    }
    for (int i = 0; i < 256; ++i) set_palette_entry(i, working + 3 * i);
    present_frame_vsync();
    if (!lowered) break;
  }
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) PALETTE.m_Colours6[i][k] = 0;
}
