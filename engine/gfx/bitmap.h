// The two core records of the 2D drawing library.
#pragma once

#include <cstdint>

// An 8-bit pixel buffer (or the flight's 16-bit depth buffer): rows follow
// each other with no gap. Negative extents mean the bitmap is empty.
struct GFX_BITMAP {
  uint8_t* m_pPixels = nullptr;
  int32_t m_LastX = -1;  // width - 1
  int32_t m_LastY = -1;  // height - 1
};

// A drawing target: a bitmap and a clip rectangle, inclusive on all sides.
struct CANVAS {
  GFX_BITMAP* m_pBitmap = nullptr;
  int32_t m_Left = 0;
  int32_t m_Top = 0;
  int32_t m_Right = -1;
  int32_t m_Bottom = -1;
};
