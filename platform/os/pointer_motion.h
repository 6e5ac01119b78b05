// Relative pointer motion where the pointing device reports only where the
// pointer is (VNC, virtual machines, tablets, a test's pointer moves): the
// motion is derived from successive positions. A device that reports
// relative motion keeps its own, which the game reads unaccelerated and
// unconfined.
#pragma once

#include <cstdint>

namespace ves::os {

class POINTER_MOTION {
 public:
  struct DELTA {
    int32_t dx, dy;
  };
  // The device reported relative motion; the position it leads to follows.
  void relative_seen() { m_Relative = true; }
  // The pointer is at (x, y): the motion to add for it. None for the first
  // position known, or where relative motion led here.
  DELTA moved_to(int32_t x, int32_t y);
  // Positions from now on are not comparable with the last one (the window's
  // picture moved or changed size).
  void forget() { m_Known = false; }

 private:
  bool m_Known = false;
  bool m_Relative = false;
  int32_t m_X = 0, m_Y = 0;
};

}  // namespace ves::os
