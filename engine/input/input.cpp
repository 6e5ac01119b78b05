// Keyboard, mouse and joystick input.
#include "engine/input/input.h"

#include "platform/dinput/dinput_api.h"
#include "platform/joystick/joystick.h"
#include "platform/os/thread.h"
#include "platform/os/window.h"

// The polling thread and the asking thread share these tables without a lock. Each byte is its own
// relaxed atomic, so no byte is ever torn, but a query made during a poll can find some keys
// updated and others not yet.
KEY_STATE key_state{};
uint32_t joystick_count = 0;

// clang-format off
const uint8_t scan_char_table[256] = {
    0,   0,   '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '_', 0,   0,   0,     // 0x00
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0,   0,   0,   0,   'A', 'S',   // 0x10
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', 0,   0,   0,   's', 'Z', 'X', 'C', 'V',   // 0x20
    'B', 'N', 'M', 0,   '.', '\\', 0,  0,   0,   ' ',                                // 0x30
};
// clang-format on

namespace {

// Scan codes of the modifiers (the left and right Shift, the left Ctrl and Alt).
constexpr int LEFT_SHIFT = 42;
constexpr int RIGHT_SHIFT = 54;
constexpr int LEFT_CTRL = 29;
constexpr int LEFT_ALT = 56;

IDirectInputA* direct_input = nullptr;
IDirectInputDeviceA* keyboard = nullptr;
IDirectInputDeviceA* mouse = nullptr;

// The last mouse state read well and the accumulated position (game thread
// only).
DIMOUSESTATE mouse_state{};
int32_t mouse_x = 320;
int32_t mouse_y = 240;

bool down(int scan) { return key_state.m_Current[scan].load(std::memory_order_relaxed) != 0; }

}  // namespace

// Stops at the first missing piece: both device pointers stay null without DirectInput, and the
// poll functions then return early. The data format has to be set before Acquire, which fails on a
// device that has none.
void start_input(void* instance) {
  HWND window = ves::os::main_platform_window();  // the program's main_window
  DirectInputCreateA(instance, DIRECTINPUT_VERSION, &direct_input, nullptr);
  if (!direct_input) return;
  direct_input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr);
  direct_input->CreateDevice(GUID_SysMouse, &mouse, nullptr);
  if (mouse) {
    mouse->SetDataFormat(&c_dfDIMouse);
    // In relative axis mode lX and lY hold the movement since the previous read, which is what
    // poll_mouse adds to its position.
    DIPROPDWORD relative{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAXISMODE_REL};
    mouse->SetProperty(DIPROP_AXISMODE, &relative.diph);
    // Background access keeps the mouse readable while another window is in front; non-exclusive
    // access leaves it to other programs as well.
    mouse->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    mouse->Acquire();
  }
  if (keyboard) {
    keyboard->SetDataFormat(&c_dfDIKeyboard);
    keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    keyboard->Acquire();
  }
}

// Devices go before the DirectInput object that made them. Nulling the pointers makes a second
// call do nothing and lets later polls return early.
void stop_input() {
  if (keyboard) {
    keyboard->Unacquire();
    keyboard->Release();
    keyboard = nullptr;
  }
  if (mouse) {
    mouse->Unacquire();
    mouse->Release();
    mouse = nullptr;
  }
  if (direct_input) {
    direct_input->Release();
    direct_input = nullptr;
  }
}

void poll_keyboard() {
  if (!keyboard) return;
  uint8_t state[256];
  HRESULT r = keyboard->GetDeviceState(sizeof state, state);
  if (r == DI_OK) {
    for (int i = 0; i < 256; ++i) key_state.m_Current[i].store(state[i], std::memory_order_relaxed);
  } else if (r == DIERR_INPUTLOST) {
    // Only reacquires: the table keeps the last good state, so the loop below sees no change and
    // the next poll reads the keyboard again.
    keyboard->Acquire();
  }
  for (int i = 0; i < 256; ++i) {
    uint8_t now = key_state.m_Current[i].load(std::memory_order_relaxed);
    uint8_t before = key_state.m_Previous[i].load(std::memory_order_relaxed);
    // Works on changes only. A key going from 0 to 0x80 sets the latch once; while it stays down a
    // latch already taken is not set again; going back to 0 drops a latch nobody took.
    if (now && !before) key_state.m_Pressed[i].store(1, std::memory_order_relaxed);
    if (!now && before) key_state.m_Pressed[i].store(0, std::memory_order_relaxed);
    key_state.m_Previous[i].store(now, std::memory_order_relaxed);
  }
}

// With m_Previous cleared too, a key still held at the next poll counts as a new press and sets
// its latch again.
void clear_keys() {
  for (int i = 0; i < 256; ++i) {
    key_state.m_Current[i].store(0, std::memory_order_relaxed);
    key_state.m_Previous[i].store(0, std::memory_order_relaxed);
    key_state.m_Pressed[i].store(0, std::memory_order_relaxed);
  }
}

int32_t any_key_pending() {
  for (auto& latch : key_state.m_Pressed)
    if (latch.load(std::memory_order_relaxed)) return 1;
  return 0;
}

int32_t take_key_char() {
  // The loop runs through all codes without stopping, so every latch is emptied and the last one
  // found wins. With codes 16 and 30 latched the result is 'A', from 30, and the press of 16 is
  // gone.
  int highest = -1;
  for (int i = 0; i < 256; ++i)
    if (key_state.m_Pressed[i].exchange(0, std::memory_order_relaxed)) highest = i;
  return highest < 0 ? 0 : scan_char_table[highest];
}

int32_t first_key_pressed() {
  // Unlike take_key_char, stops at the first latch and leaves higher ones for later calls. Code 0
  // is left out because 0 means no key.
  for (int scan = 1; scan <= 82; ++scan)
    if (key_state.m_Pressed[scan].exchange(0, std::memory_order_relaxed)) return scan;
  return 0;
}

bool key_pressed(int32_t scan, int32_t modifiers, int32_t mode) {
  // Keeps the low 8 bits, so any scan value indexes inside the 256-entry tables: 0x11E is looked
  // up as 0x1E.
  uint8_t code = uint8_t(scan);
  bool result = mode == KEY_EDGE ? key_state.m_Pressed[code].exchange(0, std::memory_order_relaxed) != 0
                                 : down(code);
  // Only the left Ctrl and Alt count; the right ones have codes of their own.
  if (modifiers & KEY_SHIFT) result = result && (down(LEFT_SHIFT) || down(RIGHT_SHIFT));
  if (modifiers & KEY_CTRL) result = result && down(LEFT_CTRL);
  if (modifiers & KEY_ALT) result = result && down(LEFT_ALT);
  return result;
}

void poll_mouse(int16_t* x, int16_t* y, int16_t* left, int16_t* right) {
  // Comes before the test for a mouse, so the gate point is passed even when there is none to
  // read.
  ves::os::gate_point();
  if (!mouse) return;
  DIMOUSESTATE read{};
  HRESULT r = mouse->GetDeviceState(sizeof read, &read);
  if (r != DI_OK) {
    // Nothing of a failed read is used, not even data a retry left behind.
    if (r == DIERR_INPUTLOST) mouse->Acquire();
    return;
  }
  mouse_state = read;
  *left = mouse_state.rgbButtons[0] ? 1 : 0;
  *right = mouse_state.rgbButtons[1] ? 1 : 0;
  // Adding as unsigned makes a long run of movement wrap around, where signed overflow would be
  // undefined. Callers get the low 16 bits, so a position of 32768 goes out as -32768.
  mouse_x = int32_t(uint32_t(mouse_x) + uint32_t(mouse_state.lX));
  mouse_y = int32_t(uint32_t(mouse_y) + uint32_t(mouse_state.lY));
  *x = int16_t(mouse_x);
  *y = int16_t(mouse_y);
}

void mouse_last_read(int16_t* x, int16_t* y, int16_t* left, int16_t* right) {
  *x = int16_t(mouse_x);
  *y = int16_t(mouse_y);
  *left = mouse_state.rgbButtons[0] ? 1 : 0;
  *right = mouse_state.rgbButtons[1] ? 1 : 0;
}

// Later movement is added to this value, so the next poll reports it plus whatever the mouse moved
// since the previous read.
void set_mouse_position(int16_t x, int16_t y) {
  mouse_x = x;
  mouse_y = y;
}

int32_t joystick_present() { return joystick_count ? 5 : 0; }

void read_joystick(uint32_t* x, uint32_t* y, uint32_t* z, uint8_t* buttons) {
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL | JOY_RETURNRAWDATA;
  // Starts as all zeros through its member defaults, and a failed joyGetPosEx leaves it so.
  JOYSTICK_READING reading;
  if (joyGetPosEx(JOYSTICKID1, &info) == JOYERR_NOERROR)
    reading = {info.dwXpos, info.dwYpos, info.dwZpos, uint8_t(info.dwButtons)};
  *x = reading.m_X;
  *y = reading.m_Y;
  *z = reading.m_Z;
  *buttons = reading.m_Buttons;
}

void player_event_hook() {}
