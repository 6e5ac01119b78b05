// Inside the platform: the input script of VESSARION_INPUT, one event a line,
// "MS EVENT ARGS", MS being virtual milliseconds since start (non-decreasing)
// and '#' starting a comment. A malformed line stops the program with a
// message naming the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ves::os {

struct SCRIPT_EVENT {
  enum class Kind {
    Close, FocusLost, FocusGained, Shot, Key, MouseMove, MouseButton, JoyAxis, JoyButton,
    FailRestoreFront, FailRestoreBack, FailDisplay, LoseSurfaces, Disc, FailWrite
  };
  int64_t ms = 0;
  Kind kind = Kind::Close;
  int32_t a = 0, b = 0;  // key code and down; dx and dy; button and down; axis and value; disc; errno
  std::string name;      // shot
  int line = 0;
};

// Parses a whole script. On a malformed line returns false with the message
// in error.
bool parse_input_script(const std::string& text, std::vector<SCRIPT_EVENT>& out, std::string& error);

// Reads VESSARION_INPUT once; a script that moves a joystick brings one.
// Stops the program on a malformed script.
void load_input_script();

// Loads VESSARION_INPUT once and starts it: events due at the current time are applied at
// once, the rest by a thread at their times. Stops the program on a malformed
// script.
void start_input_script();

// Applies one event now.
void apply_script_event(const SCRIPT_EVENT& e);

}  // namespace ves::os
