/*
 * Keeps one static copy of the name, so each call overwrites the text returned earlier.
 */
#include "engine/gfx/driver_name.h"

#include <cstdio>

namespace {
char driver_name[DRIVER_NAME_SIZE];
}

const char* copy_driver_name(DRIVER_NAME_ROUTINE routine) {
  const char* name = routine ? routine() : nullptr;
  std::snprintf(driver_name, sizeof driver_name, "%s", name ? name : "");
  return driver_name;
}
