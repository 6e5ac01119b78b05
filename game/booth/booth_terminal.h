// The booth screen object that every booth draws on; one instance, built
// before the program's main function.
#pragma once

#include <cstdint>

struct BOOTH_TERMINAL {
  int32_t m_Open = 0;
};

extern BOOTH_TERMINAL booth_terminal;
