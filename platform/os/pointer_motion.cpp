/*
 * Turns successive positions into motion, storing each one even when the motion returned is zero.
 */
#include "platform/os/pointer_motion.h"

namespace ves::os {

POINTER_MOTION::DELTA POINTER_MOTION::moved_to(int32_t x, int32_t y) {
  DELTA d{0, 0};
  if (m_Known && !m_Relative) d = {x - m_X, y - m_Y};
  m_Known = true;
  m_Relative = false;
  m_X = x;
  m_Y = y;
  return d;
}

}  // namespace ves::os
