// The joystick calls over the input state.
#include "platform/joystick/joystick.h"

#include <bit>

#include "platform/os/input_state.h"

uint32_t joyGetNumDevs() { return uint32_t(ves::os::input::joystick_count()); }

uint32_t joyGetPosEx(uint32_t id, JOYINFOEX* info) {
  // The caller has to fill in dwSize before the call. This check comes first, so a bad record is
  // reported even when no joystick is attached.
  if (!info || info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
  ves::os::input::JoyRead read{};
  if (id != JOYSTICKID1 || !ves::os::input::read_joystick(read)) return JOYERR_UNPLUGGED;
  // Fields whose flag is clear keep what the caller had in them.
  uint32_t flags = info->dwFlags;
  if (flags & JOY_RETURNX) info->dwXpos = read.x;
  if (flags & JOY_RETURNY) info->dwYpos = read.y;
  if (flags & JOY_RETURNZ) info->dwZpos = read.z;
  if (flags & JOY_RETURNR) info->dwRpos = 0;
  if (flags & JOY_RETURNU) info->dwUpos = 0;
  if (flags & JOY_RETURNV) info->dwVpos = 0;
  if (flags & JOY_RETURNPOV) info->dwPOV = JOY_POVCENTERED;
  if (flags & JOY_RETURNBUTTONS) {
    info->dwButtons = read.buttons;
    // This is a count of the buttons held, not an index: a mask of 0x5 gives 2.
    info->dwButtonNumber = uint32_t(std::popcount(read.buttons));
  }
  return JOYERR_NOERROR;
}
