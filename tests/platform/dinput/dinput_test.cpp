// The dinput library (loaded by name, as keymux loads it) over the input
// state: formats, acquisition, cooperative levels and the focus, the
// keyboard and mouse states; and the joystick calls.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dinput/dinput_api.h"
#include "platform/joystick/joystick.h"
#include "platform/os/input_state.h"

namespace {

namespace input = ves::os::input;

// Plays both the player's hands and the calling program: tests change the input state through
// input:: and read it back through DirectInput devices. SetUp loads the library and creates the
// root object, and device() takes a new device through format, level and acquisition in that
// order. The input state outlives a single test, so the fixture resets it before and after. The
// joystick test needs no library and reads the same state through joyGetPosEx.
int window_object;
// Only the address counts: SetCooperativeLevel refuses a null window, so the tests need some
// non-null handle.
HWND const WINDOW = &window_object;

class Dinput : public testing::Test {
 protected:
  void SetUp() override {
    input::reset();
    void* lib = dlopen((std::string(VES_OUT_DIR) + "/" + DINPUT_LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    auto create = reinterpret_cast<DIRECTINPUTCREATEA>(dlsym(lib, "DirectInputCreateA"));
    ASSERT_TRUE(create);
    ASSERT_EQ(create(nullptr, DIRECTINPUT_VERSION, &m_pInput, nullptr), DI_OK);
  }
  void TearDown() override {
    // Null when SetUp failed an assertion, since TearDown still runs then, or when the test
    // released the object itself.
    if (m_pInput) m_pInput->Release();
    input::reset();
  }

  // A device with its format set, at a level, acquired when asked.
  IDirectInputDeviceA* device(const GUID& guid, uint32_t level, bool acquire = true) {
    IDirectInputDeviceA* d = nullptr;
    EXPECT_EQ(m_pInput->CreateDevice(guid, &d, nullptr), DI_OK);
    // The format must fit the device, as a mouse refuses the keyboard format. EXPECT is used
    // because gtest's ASSERT works only in functions that return void.
    EXPECT_EQ(d->SetDataFormat(guid == GUID_SysMouse ? &c_dfDIMouse : &c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(d->SetCooperativeLevel(WINDOW, level), DI_OK);
    // Acquisition comes last: it needs a format, and an acquired device refuses a new format or
    // axis mode. Pass false to set properties first.
    if (acquire) {
      EXPECT_EQ(d->Acquire(), DI_OK);
    }
    return d;
  }

  IDirectInputA* m_pInput = nullptr;
};

constexpr uint32_t FOREGROUND = DISCL_EXCLUSIVE | DISCL_FOREGROUND;
constexpr uint32_t BACKGROUND = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;

// The state is indexed by scan code and a held key reads 0x80. Right Ctrl is left Ctrl's 0x1D plus
// 0x80, so 0x9D must be set while 0x1D stays 0.
TEST_F(Dinput, KeyboardStateBySet1Code) {
  IDirectInputDeviceA* keyboard = device(GUID_SysKeyboard, BACKGROUND);
  input::set_key(0x1E, true);
  input::set_key(0x9D, true);  // right Ctrl
  uint8_t state[256];
  ASSERT_EQ(keyboard->GetDeviceState(256, state), DI_OK);
  EXPECT_EQ(state[0x1E], 0x80);
  EXPECT_EQ(state[0x9D], 0x80);
  EXPECT_EQ(state[0x1D], 0);
  // The size has to match the format's 256 bytes; a shorter buffer is refused, not partly filled.
  EXPECT_EQ(keyboard->GetDeviceState(16, state), DIERR_INVALIDPARAM);
  keyboard->Release();
}

// Had the motion from before Acquire been kept, the first read would give 47 and 54 instead of -3
// and 4.
TEST_F(Dinput, MouseMotionSinceTheLastReadAndButtons) {
  input::add_mouse_motion(50, 50);  // before the device is acquired: not reported
  IDirectInputDeviceA* mouse = device(GUID_SysMouse, BACKGROUND);
  input::add_mouse_motion(-3, 4);
  input::add_mouse_wheel(2);
  input::set_mouse_button(1, true);
  DIMOUSESTATE s{};
  ASSERT_EQ(mouse->GetDeviceState(sizeof s, &s), DI_OK);
  EXPECT_EQ(s.lX, -3);
  EXPECT_EQ(s.lY, 4);
  EXPECT_EQ(s.lZ, 2);
  EXPECT_EQ(s.rgbButtons[0], 0);
  EXPECT_EQ(s.rgbButtons[1], 0x80);
  // Reading uses up the motion, so the axes return to 0, but a button reports its present state
  // and stays 0x80 while held.
  ASSERT_EQ(mouse->GetDeviceState(sizeof s, &s), DI_OK);
  EXPECT_EQ(s.lX, 0);
  EXPECT_EQ(s.rgbButtons[1], 0x80);
  mouse->Release();
}

TEST_F(Dinput, AbsoluteAxisModeAddsUp) {
  IDirectInputDeviceA* mouse = device(GUID_SysMouse, BACKGROUND, false);
  // DIPH_DEVICE with object 0 addresses the whole device rather than a single axis.
  DIPROPDWORD mode{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAXISMODE_ABS};
  ASSERT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &mode.diph), DI_OK);
  // Overwritten so that the check below passes only if GetProperty really writes the mode.
  mode.dwData = 99;
  ASSERT_EQ(mouse->GetProperty(DIPROP_AXISMODE, &mode.diph), DI_OK);
  EXPECT_EQ(mode.dwData, DIPROPAXISMODE_ABS);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &mode.diph), DIERR_ACQUIRED);
  DIMOUSESTATE s{};
  input::add_mouse_motion(5, 1);
  mouse->GetDeviceState(sizeof s, &s);
  input::add_mouse_motion(5, 1);
  mouse->GetDeviceState(sizeof s, &s);
  // 5 + 5 over two reads; in relative mode the second read would give just the last 5.
  EXPECT_EQ(s.lX, 10);
  EXPECT_EQ(s.lY, 2);
  mouse->Release();
}

TEST_F(Dinput, ReadsNeedAFormatAndAcquisition) {
  IDirectInputDeviceA* mouse = nullptr;
  ASSERT_EQ(m_pInput->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
  DIMOUSESTATE s{};
  EXPECT_EQ(mouse->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
  EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
  EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
  EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_NOTACQUIRED);
  EXPECT_EQ(mouse->Acquire(), DI_OK);
  // DI_PROPNOEFFECT is a success code, but not DI_OK: a caller comparing with DI_OK would take a
  // repeated Acquire for a failure.
  EXPECT_EQ(mouse->Acquire(), DI_PROPNOEFFECT);
  EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DIERR_ACQUIRED);
  EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DI_OK);
  EXPECT_EQ(mouse->Unacquire(), DI_OK);
  EXPECT_EQ(mouse->Unacquire(), DI_PROPNOEFFECT);
  EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_NOTACQUIRED);
  mouse->Release();
}

TEST_F(Dinput, CooperativeLevels) {
  IDirectInputDeviceA* keyboard = nullptr;
  ASSERT_EQ(m_pInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  // A valid level has exactly one bit of each pair and no others. These have neither, one pair
  // unset, both bits of a pair, or an extra bit.
  const uint32_t bad[] = {0, DISCL_EXCLUSIVE, DISCL_FOREGROUND, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND,
                          DISCL_EXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, FOREGROUND | 0x10};
  for (uint32_t level : bad) EXPECT_EQ(keyboard->SetCooperativeLevel(WINDOW, level), DIERR_INVALIDPARAM) << level;
  EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, BACKGROUND), DIERR_INVALIDPARAM);
  for (uint32_t level : {FOREGROUND, BACKGROUND, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DISCL_EXCLUSIVE | DISCL_BACKGROUND})
    EXPECT_EQ(keyboard->SetCooperativeLevel(WINDOW, level), DI_OK) << level;
  keyboard->Release();
}

// A foreground device loses its input with the focus: one "input lost",
// then "not acquired" until it is acquired again, which works only with the
// focus back. A background device reads on.
TEST_F(Dinput, TheFocusTakesForegroundDevicesOnly) {
  IDirectInputDeviceA* mouse = device(GUID_SysMouse, FOREGROUND);
  IDirectInputDeviceA* keyboard = device(GUID_SysKeyboard, BACKGROUND);
  DIMOUSESTATE s{};
  uint8_t keys[256];
  input::set_focus(false);
  input::add_mouse_motion(7, 7);
  EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_INPUTLOST);
  EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_NOTACQUIRED);
  EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
  EXPECT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
  input::set_focus(true);
  // Getting the focus back does not reacquire the device; the caller has to do it.
  EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_NOTACQUIRED);
  EXPECT_EQ(mouse->Acquire(), DI_OK);
  input::add_mouse_motion(1, 2);
  ASSERT_EQ(mouse->GetDeviceState(sizeof s, &s), DI_OK);
  // With the 7, 7 from the lost period kept, this read would give 8 and 9.
  EXPECT_EQ(s.lX, 1) << "motion from while the device was lost is dropped";
  EXPECT_EQ(s.lY, 2);
  // Focus lost and back between two reads still loses the device.
  input::set_focus(false);
  // The focus is back before the read, so looking at the present focus alone would miss the loss;
  // it has to be remembered until the device is read.
  input::set_focus(true);
  EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_INPUTLOST);
  mouse->Release();
  keyboard->Release();
}

TEST_F(Dinput, ObjectAndDevices) {
  void* out = nullptr;
  EXPECT_EQ(m_pInput->QueryInterface(IID_IDirectInputA, &out), DI_OK);
  EXPECT_EQ(out, m_pInput);
  // Drops the reference QueryInterface added. Left in place, it would make the Release near the
  // end answer 2, not 1.
  m_pInput->Release();
  EXPECT_EQ(m_pInput->QueryInterface(IID_IDirectInputDeviceA, &out), DIERR_NOINTERFACE);
  // A non-null pointer that is never followed, so the null check below proves that a failed
  // CreateDevice clears its output.
  IDirectInputDeviceA* d = reinterpret_cast<IDirectInputDeviceA*>(&out);
  EXPECT_EQ(m_pInput->CreateDevice(GUID_Joystick, &d, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(m_pInput->GetDeviceStatus(GUID_SysMouse), DI_OK);
  int seen = 0;
  // Captures nothing, so it converts to the plain function pointer the call takes; the counter
  // travels through the user pointer. Returning anything but DIENUM_CONTINUE would end the count
  // early.
  auto count = [](const DIDEVICEINSTANCEA*, void* n) {
    ++*static_cast<int*>(n);
    return DIENUM_CONTINUE;
  };
  EXPECT_EQ(m_pInput->EnumDevices(0, count, &seen, DIEDFL_ATTACHEDONLY), DI_OK);
  EXPECT_EQ(seen, 2);
  seen = 0;
  EXPECT_EQ(m_pInput->EnumDevices(DIDEVTYPE_KEYBOARD, count, &seen, 0), DI_OK);
  EXPECT_EQ(seen, 1);
  // A device keeps the object alive until both are released.
  IDirectInputDeviceA* mouse = device(GUID_SysMouse, BACKGROUND);
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  EXPECT_EQ(mouse->GetCapabilities(&caps), DI_OK);
  EXPECT_EQ(caps.dwDevType, DIDEVTYPE_MOUSE);
  EXPECT_EQ(caps.dwButtons, 4u);
  // The remaining reference is the one the mouse holds on the object.
  EXPECT_EQ(m_pInput->Release(), 1u);
  // Keeps TearDown from releasing the object a second time.
  m_pInput = nullptr;
  EXPECT_EQ(mouse->Release(), 0u);
}

TEST(Joystick, PositionOfJoystickOne) {
  input::reset();
  EXPECT_EQ(joyGetNumDevs(), 0u);
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL | JOY_RETURNRAWDATA;
  EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
  // Setting an axis or button is what plugs the joystick in: before this, the same call answered
  // JOYERR_UNPLUGGED.
  input::set_joy_axis(2, 1000);
  input::set_joy_button(3, true);
  input::set_joy_button(9, true);
  EXPECT_EQ(joyGetNumDevs(), 1u);
  ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_NOERROR);
  // The X axis was never set and rests at 32767, the middle of 0 to 65535.
  EXPECT_EQ(info.dwXpos, 32767u);
  EXPECT_EQ(info.dwZpos, 1000u);
  EXPECT_EQ(info.dwButtons, (1u << 3) | (1u << 9));
  // The number of buttons held, here 3 and 9, not the index of one.
  EXPECT_EQ(info.dwButtonNumber, 2u);
  EXPECT_EQ(info.dwPOV, JOY_POVCENTERED);
  // Ids count from 0, so 1 asks for a second joystick.
  EXPECT_EQ(joyGetPosEx(1, &info), JOYERR_UNPLUGGED);
  info.dwSize = 40;
  EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_PARMS);
  // Only what the flags ask for is filled in.
  JOYINFOEX only_x{};
  only_x.dwSize = sizeof only_x;
  only_x.dwFlags = JOY_RETURNX;
  // A marker: Z is not asked for, so the 5 must survive the call.
  only_x.dwZpos = 5;
  ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &only_x), JOYERR_NOERROR);
  EXPECT_EQ(only_x.dwXpos, 32767u);
  EXPECT_EQ(only_x.dwZpos, 5u);
  input::reset();
}

}  // namespace
