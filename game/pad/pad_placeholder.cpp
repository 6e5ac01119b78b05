// Placeholders of the pad until it is built: the calls are logged and the
// pad closes at once.
#include "engine/core/placeholder_log.h"
#include "game/pad/pad.h"

void init_pad(PAD* pad) {
  ves::placeholder_call("init_pad");
  pad->m_Open = 1;
}

void run_pad(PAD*) { ves::placeholder_call("run_pad"); }

void destroy_pad(PAD* pad) {
  ves::placeholder_call("destroy_pad");
  pad->m_Open = 0;
}
