/*
 * Appends timed lines to debug.txt: log_message() formats the caller's text, format_log_line()
 * frames it, and log_clock carries the tick count from one line to the next. The clock printed is
 * thus the previous line's, and the milliseconds are counted from it.
 */
#include "sndmux/debug_log.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

namespace sndmux {

namespace {

// The tick count of the last line written; -1 before the first.
int64_t log_clock = -1;

uint32_t thread_id() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

}  // namespace

void format_log_line(char* out, size_t size, uint32_t thread, int32_t clock, int32_t elapsed,
                     const char* message) {
  if (size == 0) return;
  const int n = std::snprintf(out, size, "THREAD = %08X [%08d %+6dms] %s\n", thread, clock, elapsed,
                              message);
  // A line cut to the buffer still ends the line.
  if (n >= static_cast<int>(size) && size >= 2) out[size - 2] = '\n';
}

void log_message(const char* format, ...) {
  if (log_clock == -1) log_clock = ves::os::tick_count();
  const uint32_t now = ves::os::tick_count();

  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);

  char line[512];
  // The subtraction is unsigned, so the elapsed time stays right when the 32-bit tick count wraps:
  // from 0xFFFFFFF0 to 0x10 gives 32 ms.
  format_log_line(line, sizeof line, thread_id(), static_cast<int32_t>(log_clock),
                  static_cast<int32_t>(now - static_cast<uint32_t>(log_clock)), message);
  log_clock = now;

  if (std::FILE* f = ves::files::open("debug.txt", "a")) {
    std::fputs(line, f);
    std::fclose(f);
  }
}

}  // namespace sndmux
