#include "engine/core/fatal_error.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine/sound/audio.h"
#include "engine/core/display.h"
#include "engine/core/program.h"
#include "engine/data/fatal_exit_hook.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"

void fatal_error(const char* format, ...) {
  char text[256];  // a longer message is cut to 255 characters
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
#ifdef VES_FATAL_EXIT_HOOK
  ves::fatal_exit_hook(1, text);
#endif
  // One fatal exit at a time: a second caller waits for the process to end.
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    ves::os::Signal never;
    for (;;) never.wait_us(-1);
  }
  // The game thread parks at its next gate point while the display goes.
  ves::os::close_gate();
  if (digital_output_open()) audio_close();
  stop_display();
  ves::os::message_box(text, GAME_CAPTION);
  ves::os::exit_process(1);
}
