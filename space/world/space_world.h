// The one flight world.
#pragma once

#include <cstdint>

struct SPACE_WORLD {
  // 0 normal flight; non-zero the attract demo's fly-by, which sets it back
  // to 0.
  int32_t m_Mode = 0;
};

// Built before the program's main function.
extern SPACE_WORLD space_world;
