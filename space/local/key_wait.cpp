// The debug screen's wait for a key.
#include "engine/input/input.h"
#include "platform/os/clock.h"
#include "space/local/flight_events.h"

namespace {

constexpr int32_t LAST_WAIT_KEY = 82;
constexpr int32_t SCAN_LEFT_SHIFT = 42, SCAN_RIGHT_SHIFT = 54;

}  // namespace

int32_t wait_key_press() {
  for (;;) {
    // With several latches set the lowest scan code wins; the others stay set for a later call.
    for (int32_t scan = 1; scan <= LAST_WAIT_KEY; ++scan) {
      if (scan == SCAN_LEFT_SHIFT || scan == SCAN_RIGHT_SHIFT) continue;
      if (key_pressed(scan, 0, KEY_EDGE)) return scan;
    }
    // Yields the processor between sweeps while no key is down.
    ves::os::sleep_ms(1);
  }
}
