// The counts and shifts of a surface's pixel format, apart from the display
// so that the movie library can use it without the rest.
#include "engine/core/display.h"

namespace {

// Set bits of the mask among bits 0-30.
int32_t mask_bits(uint32_t mask) {
  int32_t n = 0;
  for (int bit = 0; bit < 31; ++bit) n += (mask >> bit) & 1;
  return n;
}

// Zero bits below the lowest set bit (0 for an empty mask).
int32_t mask_shift(uint32_t mask) {
  if (!mask) return 0;
  int32_t n = 0;
  while (!((mask >> n) & 1)) ++n;
  return n;
}

}  // namespace

PIXEL_FORMAT describe_pixel_format(const ves::dd::PIXEL_FORMAT& format) {
  PIXEL_FORMAT f;
  if (format.m_BitCount == 8) {
    f.m_TotalBits = 8;
    return f;
  }
  f.m_RedBits = mask_bits(format.m_RedMask);
  f.m_GreenBits = mask_bits(format.m_GreenMask);
  f.m_BlueBits = mask_bits(format.m_BlueMask);
  f.m_RedShift = mask_shift(format.m_RedMask);
  f.m_GreenShift = mask_shift(format.m_GreenMask);
  f.m_BlueShift = mask_shift(format.m_BlueMask);
  f.m_MaskUnion = format.m_RedMask | format.m_GreenMask | format.m_BlueMask;
  f.m_TotalBits = f.m_RedBits + f.m_GreenBits + f.m_BlueBits;
  return f;
}
