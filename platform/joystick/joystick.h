// The multimedia joystick calls the game uses: the device count and the
// extended position read, over the process's one input state (SDL's first
// joystick, or the input script's joy events in headless mode).
#pragma once

#include <cstdint>

constexpr uint32_t JOYERR_NOERROR = 0;
constexpr uint32_t JOYERR_PARMS = 165;
constexpr uint32_t JOYERR_UNPLUGGED = 167;

constexpr uint32_t JOYSTICKID1 = 0;

// What a position read fills in.
constexpr uint32_t JOY_RETURNX = 0x1;
constexpr uint32_t JOY_RETURNY = 0x2;
constexpr uint32_t JOY_RETURNZ = 0x4;
constexpr uint32_t JOY_RETURNR = 0x8;
constexpr uint32_t JOY_RETURNU = 0x10;
constexpr uint32_t JOY_RETURNV = 0x20;
constexpr uint32_t JOY_RETURNPOV = 0x40;
constexpr uint32_t JOY_RETURNBUTTONS = 0x80;
constexpr uint32_t JOY_RETURNRAWDATA = 0x100;
constexpr uint32_t JOY_RETURNALL = 0xFF;
constexpr uint32_t JOY_POVCENTERED = 0xFFFF;

struct JOYINFOEX {
  uint32_t dwSize;
  uint32_t dwFlags;
  uint32_t dwXpos;
  uint32_t dwYpos;
  uint32_t dwZpos;
  uint32_t dwRpos;
  uint32_t dwUpos;
  uint32_t dwVpos;
  uint32_t dwButtons;
  uint32_t dwButtonNumber;
  uint32_t dwPOV;
  uint32_t dwReserved1;
  uint32_t dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);

// The number of joysticks attached.
uint32_t joyGetNumDevs();

// Reads joystick `id` (JOYSTICKID1 is the only one served). Axes are raw
// positions 0-65535; JOYERR_PARMS for a wrong size, JOYERR_UNPLUGGED when
// the joystick is not there.
uint32_t joyGetPosEx(uint32_t id, JOYINFOEX* info);
