/*
 * Formats the message, cutting it to 255 characters, flushes stdout before writing stderr, then
 * exits with status 1.
 */
#include "engine/fatal_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void fatal_error(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fflush(stdout);
  std::fprintf(stderr, "Vessarion 2 - The Gloamfall.: %s\n", text);
  std::fflush(stderr);
  std::exit(1);
}
