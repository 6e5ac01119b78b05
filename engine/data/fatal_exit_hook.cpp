/*
 * Holds one process-wide switch and, while it is on, turns a reported fatal exit into a thrown
 * FATAL_EXIT.
 */
#include "engine/data/fatal_exit_hook.h"

#ifdef VES_FATAL_EXIT_HOOK

namespace ves {

namespace {
bool g_catching = false;
}  // namespace

void catch_fatal_exits(bool on) { g_catching = on; }

void fatal_exit_hook(int code, const char* message) {
  if (g_catching) throw FATAL_EXIT{code, message};
}

}  // namespace ves

#endif
