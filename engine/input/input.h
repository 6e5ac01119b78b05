// Keyboard, mouse and joystick input. The keyboard and the mouse are read
// through DirectInput (keymux's DirectInputCreateA), the joystick through the
// multimedia joystick calls.
//
// The main thread polls the keyboard every 20 ms into KEY_STATE; the game
// thread asks for keys by scan code, as held now or as pressed since last
// asked. The mouse is read in relative mode by the game thread and
// accumulated into a position that starts at the screen's centre.
#pragma once

#include <atomic>
#include <cstdint>

// Three tables of 256 bytes by DirectInput scan code. The main thread writes
// all three; the game thread reads `current` and reads and clears `pressed`.
struct KEY_STATE {
  std::atomic<uint8_t> m_Current[256];   // non-zero while the key is down
  std::atomic<uint8_t> m_Previous[256];  // current as it was after the last poll
  std::atomic<uint8_t> m_Pressed[256];   // 1 from the poll that sees the key go down until taken or released
};
extern KEY_STATE key_state;

// Modifier bits of a key query. KEY_PLAIN is accepted and ignored.
constexpr int32_t KEY_SHIFT = 1;  // scan 42 or 54 down
constexpr int32_t KEY_CTRL = 2;   // scan 29 down
constexpr int32_t KEY_ALT = 4;    // scan 56 down
constexpr int32_t KEY_PLAIN = 8;
// Query mode: read (and take) the pressed latch; any other mode reads the
// current state.
constexpr int32_t KEY_EDGE = 16;

// Scan code to character, 0 where a key has none.
extern const uint8_t scan_char_table[256];

// The joystick count taken at start-up, for joystick_present.
extern uint32_t joystick_count;

struct JOYSTICK_READING {
  uint32_t m_X = 0;
  uint32_t m_Y = 0;
  uint32_t m_Z = 0;
  uint8_t m_Buttons = 0;  // the low 8 button bits
};

// Creates DirectInput and the keyboard and mouse devices, sets them up and
// acquires them. Results are not checked; a device that could not be made is
// simply not read.
void start_input(void* instance);
// Unacquires and releases the keyboard and the mouse, then DirectInput.
void stop_input();
// Main thread, every 20 ms: reads the keyboard and updates the latches.
void poll_keyboard();
// Zeroes all three tables.
void clear_keys();
// 1 when any pressed latch is set, else 0.
int32_t any_key_pending();
// Clears every set latch and returns the character of the highest latched
// scan code, 0 when none is latched or that key has none.
int32_t take_key_char();
// The first scan code 1-82 whose pressed latch is set, taking that latch;
// 0 when none is.
int32_t first_key_pressed();
// The key query: held now, or with KEY_EDGE pressed since last asked (the
// latch is taken whether or not the modifiers match); modifiers that are asked
// for must be held too, others are not tested.
bool key_pressed(int32_t scan, int32_t modifiers, int32_t mode);
// Reads the mouse: the accumulated position (low 16 bits) and the left and
// right buttons (1 down, 0 up). A read that fails leaves the outputs and the
// position as they were. A gate point.
void poll_mouse(int16_t* x, int16_t* y, int16_t* left, int16_t* right);
// What poll_mouse gave last (the accumulated position and the buttons of the
// last good read), without reading the mouse.
void mouse_last_read(int16_t* x, int16_t* y, int16_t* left, int16_t* right);
// Sets the accumulated position (sign-extended).
void set_mouse_position(int16_t x, int16_t y);
// 5 (joysticks 1 and 2) when a joystick was counted at start-up, else 0.
int32_t joystick_present();
// Reads joystick 1: raw x, y, z and the low 8 button bits; zeros on failure.
void read_joystick(uint32_t* x, uint32_t* y, uint32_t* z, uint8_t* buttons);
// Called by the flight when the player's ship fires, is hit or destroyed.
// Does nothing.
void player_event_hook();
