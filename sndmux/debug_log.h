// The log sndmux appends to debug.txt in the game's current directory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sndmux {

// Builds one log line into out (bounded by size, always terminated):
// "THREAD = %08X [%08d %+6dms] %s\n" with the thread, the log clock, the
// milliseconds since it and the message.
void format_log_line(char* out, size_t size, uint32_t thread, int32_t clock, int32_t elapsed,
                     const char* message);

// Formats the message (bounded), builds its line from the calling thread and
// the tick count, moves the log clock on and appends the line to debug.txt;
// the line is dropped when the file cannot be opened.
void log_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sndmux
